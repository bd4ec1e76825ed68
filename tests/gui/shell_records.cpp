// The message records: appends, grouping, capacity, the filtered load, and what the
// message windows show.
#include <cstring>
#include <string>

#include "messages/records.h"
#include "program_fixture.h"

using namespace ZIFFRA_NS;

namespace {

using RecordTest = ProgramTest;

// Reads up to the first zero, so it depends on the record being closed by one.
std::string Plain() { return plaintext; }
std::string Cipher() { return ciphertext; }

TEST_F(RecordTest, KeyedAppendGroupsByTheRunningCount) {
  for (int i = 0; i < 5; ++i) AppendKeyed('A', 'Z');
  EXPECT_EQ(Plain(), "AAAAA ");
  EXPECT_EQ(Cipher(), "ZZZZZ ");
  // The title counts letters, not the space that follows a full group.
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 5 ]");
  EXPECT_EQ(testing_seam::TextOf(hwndCipher), "Message Out [ 5 ]");
  EXPECT_EQ(testing_seam::TextOf(hwndEditPlain), "AAAAA ");

  AppendKeyed('B', 'Y');
  AppendKeyed('B', 'Y');
  // Seven letters are counted so far. The next is the eighth, and 8 divides by 4, so the group
  // closes after just three letters, "BBC". The twelfth closes "DDDD".
  tgroup = group = 4;  // a change of length groups only what follows, by the running count
  AppendKeyed('C', 'X');
  EXPECT_EQ(Plain(), "AAAAA BBC ");
  for (int i = 0; i < 4; ++i) AppendKeyed('D', 'W');
  EXPECT_EQ(Plain(), "AAAAA BBC DDDD ");
  EXPECT_EQ(Cipher(), "ZZZZZ YYX WWWW ");
  EXPECT_EQ(plainindex, cipherindex);
}

TEST_F(RecordTest, MarkCountsAsALetter) {
  for (int i = 0; i < 4; ++i) AppendKeyed('A', 'B');
  // The mark goes into both records and is the fifth letter, so it closes the group.
  AppendMark(1);
  EXPECT_EQ(Plain(), "AAAA- ");
  EXPECT_EQ(Cipher(), "BBBB- ");
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 5 ]");
  for (int i = 0; i < 5; ++i) AppendMark(0);  // without group spaces, still counted
  EXPECT_EQ(Plain(), "AAAA- -----");
  EXPECT_EQ(plaintab, 10);
}

TEST_F(RecordTest, FullRecordRefusesMoreAndKeepsItsCount) {
  while (plainindex < kRecordLimit) AppendKeyed('A', 'B');
  EXPECT_EQ(plainindex, kRecordLimit);
  // Count and title are kept from the full record, to show that refused letters and marks change
  // neither.
  const short count = plaintab;
  const std::string title = testing_seam::TextOf(hwndPlain);
  AppendKeyed('C', 'D');
  AppendMark(1);
  EXPECT_EQ(plainindex, kRecordLimit);
  EXPECT_EQ(cipherindex, kRecordLimit);
  EXPECT_EQ(plaintab, count);
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), title);
  // The rest of the array must stay zero, as it closes the text for everything that reads it as a
  // string.
  for (int i = kRecordLimit; i < kRecordSize; ++i) ASSERT_EQ(plaintext[i], 0) << i;
}

TEST_F(RecordTest, ClearShowsTheTitleWithoutCountUntilTheNextRefresh) {
  AppendKeyed('A', 'B');
  ClearPlainText();
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In");
  EXPECT_EQ(plainindex, 0);
  EXPECT_EQ(plaintab, 0);
  // Clearing sets the bare title; the next painting writes the count again, now 0.
  InvalidateRect(hwndPlain, nullptr, 1);
  Run();
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 0 ]");
}

TEST_F(RecordTest, MinimisedWindowKeepsWhatItShowed) {
  AppendKeyed('A', 'B');
  ShowWindow(hwndPlain, SW_MINIMIZE);
  Run();
  // The record takes the letter, but the minimised window is not refreshed and goes on showing the
  // first one.
  AppendKeyed('C', 'D');
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 1 ]");
  EXPECT_EQ(testing_seam::TextOf(hwndEditPlain), "A");
  ShowWindow(hwndPlain, SW_RESTORE);
  // Painting after the restore brings in what was appended in between.
  InvalidateRect(hwndPlain, nullptr, 1);
  Run();
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 2 ]");
  EXPECT_EQ(testing_seam::TextOf(hwndEditPlain), "AC");
}

// A refresh adds only what is new, but a window always ends up showing its whole record,
// whatever changed it, with the caret behind the last character.
TEST_F(RecordTest, AWindowShowsItsWholeRecordWhateverChangedIt) {
  auto expectShown = [](const char* when) {
    // Puts the name of the stage into a failure, since the same checks run five times.
    SCOPED_TRACE(when);
    EXPECT_EQ(testing_seam::TextOf(hwndEditPlain), Plain());
    EXPECT_EQ(testing_seam::TextOf(hwndEditCipher), Cipher());
    const LRESULT end = static_cast<LRESULT>(std::strlen(plaintext));
    EXPECT_EQ(SendMessage(hwndEditPlain, EM_GETSEL, 0, 0), MAKELONG(end, end));
  };
  for (int i = 0; i < 12; ++i) AppendKeyed(static_cast<char>('A' + i), 'Z');
  expectShown("typed");

  // The changed letter lies in the part already shown, so adding just the new letter would leave
  // the old A in the window.
  plaintext[0] = 'Q';  // rewritten in place, as the batch run does
  AppendKeyed('M', 'Z');
  expectShown("rewritten");

  LoadRecord(plaintext, plainindex, plaintab, "xyz", 3);  // a shorter record
  // LoadRecord is given the record and its counters but no window, so the painting is asked for
  // here.
  PaintPlainText(hwndPlain, 1);
  expectShown("loaded");

  SendMessage(hwndEditPlain, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("OTHER"));
  // The record is now "XYZN". Adding just the N would leave "OTHERN" in the control.
  AppendKeyed('N', 'Z');
  expectShown("the control changed");

  while (plainindex < kRecordLimit) AppendKeyed('A', 'B');
  AppendKeyed('C', 'D');
  expectShown("full");
}

TEST(LoadRecord, KeepsCapitalsAndMarksGroupedByTheCount) {
  tgroup = 5;
  char record[kRecordSize];
  // Old content and wrong counters are put in, so that anything LoadRecord fails to reset becomes
  // visible.
  std::memset(record, 'x', sizeof record);
  short index = 99, count = 99;
  // Blank, digit, line end, full stop and the two bytes outside the alphabet are dropped. A, B,
  // the mark, C and D make the first group, then E to H follow: nine counted, ten characters with
  // the space.
  const char source[] = "ab-c d1e\r\nfgh\xC4\x7F.";
  LoadRecord(record, index, count, source, sizeof source - 1);
  EXPECT_STREQ(record, "AB-CD EFGH");
  EXPECT_EQ(count, 9);
  EXPECT_EQ(index, 10);
  for (int i = index; i < kRecordSize; ++i) ASSERT_EQ(record[i], 0) << i;
}

TEST(LoadRecord, StopsAtTheCapacity) {
  // LoadRecord groups by this global, and no fixture has set it here.
  tgroup = 5;
  static char record[kRecordSize];
  std::string source(5000, 'q');
  short index = 0, count = 0;
  LoadRecord(record, index, count, source.data(), static_cast<int>(source.size()));
  // 682 groups of five with their spaces fill 4092 characters; four letters follow.
  EXPECT_EQ(index, kRecordLimit);
  // That is 3414 letters, so the remaining 1586 of the 5000 are left out.
  EXPECT_EQ(count, 682 * 5 + 4);
  EXPECT_EQ(record[kRecordLimit - 1], 'Q');
  for (int i = kRecordLimit; i < kRecordSize; ++i) ASSERT_EQ(record[i], 0) << i;
}

}  // namespace
