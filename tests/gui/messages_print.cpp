// Printing into a PDF at a fixed resolution through the testing seam, read back with
// pdftotext: the headings, the regrouped message, the pair print's setting lines and
// pairs, further pages, the print map, and the print dialog's record.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "machine/stepping.h"
#include "machine/tables.h"
#include "messages/print.h"
#include "messages/records.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/print.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "tests/model.h"

using namespace ZIFFRA_NS;

namespace {

// Prints through the program's own commands into a PDF and checks the text extracted from it, so
// the tests see what reaches the paper and not what was meant to be drawn. Print runs a command
// and hands the file to Pages, and Lines then evens out the spacing of a page before it is
// compared.
class PrintTest : public ProgramTest {
 protected:
  void Activate(HWND window) {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    Run();
  }
  std::string Pdf() const { return dir + "/out.pdf"; }
  // Runs the command with the print dialog answered by a PDF at 300 pixels per inch, and
  // returns the PDF's text, page by page, in its layout.
  std::vector<std::string> Print(UINT command) {
    // The fixed resolution keeps the layout the same on every machine; the margin arithmetic in
    // the tests depends on it.
    testing_seam::AnswerPrintDialog(Pdf(), 300);
    PostMessage(hwndFrame, WM_COMMAND, command, 0);  // whatever the item's greying
    Run();
    // An answer left over means that the command never opened its print dialog, and the PDF read
    // below could then be one from an earlier call.
    EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
    return Pages(Pdf());
  }
  // A command that cannot be run yields empty text, which shows up in the tests as a PDF without
  // pages.
  static std::string Output(const std::string& command) {
    std::string text;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return text;
    char chunk[4096];
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, p)) > 0;) text.append(chunk, n);
    pclose(p);
    return text;
  }
  static std::vector<std::string> Pages(const std::string& pdf) {
    std::vector<std::string> pages;
    std::stringstream all(Output("pdftotext -layout '" + pdf + "' - 2>/dev/null"));
    std::string page;
    for (std::string line; std::getline(all, line);) {
      std::size_t feed;
      // pdftotext ends each page with a form feed, and the next page's first line follows it
      // directly. A line is therefore split at the feed: the front closes the page and the rest
      // opens the next one. The inner loop handles several feeds in one line, as empty pages
      // produce them.
      while ((feed = line.find('\f')) != std::string::npos) {
        page += line.substr(0, feed);
        pages.push_back(page);
        page.clear();
        line = line.substr(feed + 1);
      }
      page += line + "\n";
    }
    // Behind the last feed only a bare line end is left, which must not count as a page. Blank
    // pages closed by a feed are kept, so surplus paper is noticed.
    if (page.find_first_not_of(" \n") != std::string::npos) pages.push_back(page);
    return pages;
  }
  // The lines of a page that hold something, without their leading blanks.
  static std::vector<std::string> Lines(const std::string& page) {
    std::vector<std::string> lines;
    std::stringstream in(page);
    for (std::string line; std::getline(in, line);) {
      std::size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      std::size_t last = line.find_last_not_of(' ');
      // The text's own spacing is not kept by the extraction: runs of blanks count as one.
      lines.push_back(std::regex_replace(line.substr(first, last - first + 1), std::regex(" +"), " "));
    }
    return lines;
  }
  // Clears the whole buffer before copying, so the text is terminated as long as it is shorter
  // than kRecordSize. The letter count is not set; a test that uses this relies on the characters
  // and the index alone.
  static void SetRecord(char* record, short& index, const std::string& text) {
    std::memset(record, 0, kRecordSize);
    std::memcpy(record, text.data(), text.size());
    index = static_cast<short>(text.size());
  }
};

// The heading's date in the C library's ctime form, as read back: the extraction folds
// the second blank before a one-digit day.
const std::string kDate = R"([A-Z][a-z]{2} [A-Z][a-z]{2} \d{1,2} \d\d:\d\d:\d\d \d{4})";

// The body lines of a message page: those behind the heading.
std::vector<std::string> Body(const std::vector<std::string>& lines) {
  const std::size_t heading = kModel.printDateOnOwnLine ? 2 : 1;
  return lines.size() > heading ? std::vector<std::string>(lines.begin() + heading, lines.end())
                                : std::vector<std::string>();
}

TEST_F(PrintTest, MessagePageHasTheHeadingAndTheRecordRegroupedByThePresentLength) {
  // 60 letters keyed in groups of 4, printed in fives: a printable width of 2400 pixels
  // and an average width of 32 give 10 groups a line, centred with a margin of 240.
  tgroup = group = 4;
  std::string four;
  for (int i = 0; i < 15; ++i) four += std::string(4, static_cast<char>('A' + i)) + " ";
  SetRecord(ciphertext, cipherindex, four);
  tgroup = group = 5;
  Activate(hwndCipher);
  const std::vector<std::string> pages = Print(CMD_PRINT);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<std::string> lines = Lines(pages[0]);
  if constexpr (kModel.printDateOnOwnLine) {
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], expects::kPrintHeading);
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(kDate))) << lines[1];
  } else {
    ASSERT_GE(lines.size(), 1u);
    const std::string heading = std::string(expects::kPrintHeading) + " ";
    EXPECT_EQ(lines[0].rfind(heading, 0), 0u) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[0].substr(heading.size()), std::regex(kDate))) << lines[0];
  }
  EXPECT_EQ(Body(lines), (std::vector<std::string>{
                             "AAAAB BBBCC CCDDD DEEEE FFFFG GGGHH HHIII IJJJJ KKKKL LLLMM",
                             "MMNNN NOOOO"}));
  // The first group starts at the margin: a quarter inch of paper margin and 240 pixels.
  const std::string boxes = Output("pdftotext -bbox '" + Pdf() + "' - 2>/dev/null");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(boxes, m, std::regex(R"re(xMin="([0-9.]+)"[^>]*>AAAAB<)re")));
  EXPECT_NEAR(std::stod(m[1]), (0.25 + 240.0 / 300) * 72, 0.5);
}

// The date as the C library's ctime writes it: two blanks before a one-digit day, one
// before a two-digit day. The extraction folds blanks, so the words are read back with
// their boxes and the gap before the day is measured against the gap between words.
TEST_F(PrintTest, TheHeadingsDateIsTheTimeOfDayOnAnyDayOfTheMonth) {
  const char* zone = std::getenv("TZ");
  const std::string oldZone = zone ? zone : "";
  setenv("TZ", "UTC0", 1);
  tzset();
  struct Case { std::time_t when; std::vector<std::string> words; double dayGap; };
  for (const Case& c : {Case{1799074929, {"Mon", "Jan", "4", "15:02:09", "2027"}, 2},
                        Case{1799938929, {"Thu", "Jan", "14", "15:02:09", "2027"}, 1}}) {
    SCOPED_TRACE(c.words[2]);
    platform_clock::SetTestTimeOfDay(c.when);
    Activate(hwndPlain);
    ASSERT_EQ(Print(CMD_PRINT).size(), 1u);
    const std::string boxes = Output("pdftotext -bbox '" + Pdf() + "' - 2>/dev/null");
    const std::regex word(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>([^<]*)<)re");
    std::vector<std::string> texts;
    std::vector<double> left, right;
    for (std::sregex_iterator i(boxes.begin(), boxes.end(), word), end; i != end; ++i) {
      texts.push_back((*i)[3]);
      left.push_back(std::stod((*i)[1]));
      right.push_back(std::stod((*i)[2]));
    }
    auto at = std::search(texts.begin(), texts.end(), c.words.begin(), c.words.end());
    ASSERT_NE(at, texts.end()) << boxes;
    const std::size_t w = static_cast<std::size_t>(at - texts.begin());
    const double blank = left[w + 1] - right[w];
    EXPECT_NEAR((left[w + 2] - right[w + 1]) / blank, c.dayGap, 0.35);
  }
  if (zone) setenv("TZ", oldZone.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST_F(PrintTest, MarksArePrintedOnlyByTheServiceMachine) {
  SetRecord(plaintext, plainindex, "AB-CD EF--- G");
  Activate(hwndPlain);
  EXPECT_EQ(Body(Lines(Print(CMD_PRINT).at(0))),
            std::vector<std::string>{kModel.printKeepsLettersOnly ? "ABCDE FG" : "AB-CD EF--- G"});
}

TEST_F(PrintTest, AnEmptyRecordPrintsTheHeadingAlone) {
  Activate(hwndPlain);
  const std::vector<std::string> pages = Print(CMD_PRINT);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Lines(pages[0]).size(), kModel.printDateOnOwnLine ? 2u : 1u);
}

TEST_F(PrintTest, ALongMessageGoesOnOverFurtherPagesUnderTheHeading) {
  std::string record;
  for (int i = 0; record.size() < kRecordLimit - 6; ++i)
    record += std::string(5, static_cast<char>('A' + i % 26)) + " ";
  SetRecord(plaintext, plainindex, record);
  Activate(hwndPlain);
  const std::vector<std::string> pages = Print(CMD_PRINT);
  ASSERT_GE(pages.size(), 2u);
  std::string letters;
  for (const std::string& page : pages) {
    const std::vector<std::string> lines = Lines(page);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind(expects::kPrintHeading, 0), 0u);
    for (const std::string& line : Body(lines)) letters += line + " ";
  }
  EXPECT_EQ(letters, record);
}

TEST_F(PrintTest, PairPrintShowsTheSettingAndThePairsInStep) {
  for (UINT key : {'Q', 'W', 'E', 'R', 'T', 'Z', 'U', 'I', 'O', 'A', 'S', 'D'}) Type(key);
  const std::string plain = plaintext, cipher = ciphertext;
  leftring = 1, midring = 2, rightring = 25, fourring = 7;
  leftzero = 3, midzero = 4, rightzero = 5, fourzero = 8;
  std::strcpy(steckerpair[0], "AB");
  std::strcpy(steckerpair[2], "CD");
  const std::vector<std::string> pages = Print(CMD_PRINT_PTCT);
  steckerpair[0][0] = steckerpair[2][0] = 0;  // the next start would keep them
  ASSERT_EQ(pages.size(), 1u);
  std::vector<std::string> lines = Lines(pages[0]);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], expects::kPrintHeading);
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kDate))) << lines[1];
  lines.erase(lines.begin(), lines.begin() + 2);
  std::vector<std::string> expected = expects::PrintedSettingLines(reflstr);
  expected.push_back(plain.substr(0, 14));
  expected.push_back(cipher.substr(0, 14));
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(expected.back().size(), 14u) << "two groups of five and one of two";
}

TEST_F(PrintTest, PairPrintShowsMarksAndBreaksPagesOnlyBetweenPairs) {
  std::string plain, cipher;
  for (int i = 0; plain.size() < 2400; ++i) {
    plain += std::string(4, static_cast<char>('A' + i % 26)) + "- ";
    cipher += std::string(4, static_cast<char>('Z' - i % 26)) + "- ";
  }
  SetRecord(plaintext, plainindex, plain);
  SetRecord(ciphertext, cipherindex, cipher);
  const std::vector<std::string> pages = Print(CMD_PRINT_PTCT);
  ASSERT_GE(pages.size(), 2u);
  std::string plainBack, cipherBack;
  for (const std::string& page : pages) {
    std::vector<std::string> lines = Lines(page);
    // The heading, the date and the setting lines: wheels, plugs, message key.
    const std::size_t top = kModel.hasPlugboard ? 5 : 4;
    ASSERT_GT(lines.size(), top);
    ASSERT_EQ((lines.size() - top) % 2, 0u) << "a pair split over two pages";
    for (std::size_t i = top; i < lines.size(); i += 2) {
      ASSERT_EQ(lines[i].size(), lines[i + 1].size());
      plainBack += lines[i] + " ";
      cipherBack += lines[i + 1] + " ";
    }
  }
  EXPECT_EQ(plainBack, plain);
  EXPECT_EQ(cipherBack, cipher);
}

TEST_F(PrintTest, PairPrintNeedsRecordsOfOneLength) {
  // Only the plain record is filled, so the indexes are 6 and 0. The refusal has to come before
  // the print dialog, which the last check confirms.
  SetRecord(plaintext, plainindex, "ABCDE ");
  testing_seam::AnswerMessageBox(IDOK);
  PostMessage(hwndFrame, WM_COMMAND, CMD_PRINT_PTCT, 0);
  Run();
  ASSERT_FALSE(testing_seam::MessageBoxes().empty());
  EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Cannot print Ct-Pt");
  EXPECT_EQ(testing_seam::MessageBoxes().back().caption, "");
  EXPECT_EQ(testing_seam::MessageBoxes().back().owner, hwndFrame);
  EXPECT_TRUE(testing_seam::PrintDialogs().empty());
}

TEST_F(PrintTest, ASetupChoiceIsOfferedByTheNextPrintOnly) {
  const std::string setup = dir + "/setup.pdf";
  // Uses another path than Print does, so the name offered later can be traced to the setup and
  // not to a print's own answer.
  testing_seam::AnswerPrintDialog(setup, 300);
  Command(CMD_PRINT_SETUP);
  EXPECT_FALSE(std::filesystem::exists(setup)) << "the setup prints nothing";
  Activate(hwndPlain);
  Print(CMD_PRINT);
  Print(CMD_PRINT);
  const auto& calls = testing_seam::PrintDialogs();
  ASSERT_EQ(calls.size(), 3u);
  const DWORD flags = PD_HIDEPRINTTOFILE | PD_NOPAGENUMS | PD_NOSELECTION | PD_PRINTSETUP;
  EXPECT_EQ(calls[0].flags, flags);
  EXPECT_EQ(calls[0].offered, "");
  // A print asks the dialog for a device context to draw on, which the setup has no use for.
  EXPECT_EQ(calls[1].flags, flags | PD_RETURNDC);
  EXPECT_EQ(calls[1].offered, setup);
  // The first print used up the setup's choice, and its own answer, out.pdf, was not remembered
  // either.
  EXPECT_EQ(calls[2].offered, "") << "the next print starts from the default printer";
}

TEST_F(PrintTest, CancelPrintsNothingAndAJobThatCannotStartSaysSo) {
  Activate(hwndPlain);
  const std::size_t boxes = testing_seam::MessageBoxes().size();  // ZIFFRAIL's greeting
  testing_seam::AnswerPrintDialog("");
  Command(CMD_PRINT);
  EXPECT_EQ(testing_seam::MessageBoxes().size(), boxes);

  // The dialog itself succeeds here; the job fails when its output file cannot be created in a
  // directory that does not exist.
  testing_seam::AnswerPrintDialog(dir + "/no-such-directory/out.pdf");
  testing_seam::AnswerMessageBox(IDOK);
  Command(CMD_PRINT);
  ASSERT_EQ(testing_seam::MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Unable to start print job");
  EXPECT_EQ(testing_seam::MessageBoxes().back().type, MB_OK | MB_ICONHAND);
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
}

TEST_F(PrintTest, PrintMapShowsFortyStepsAndLeavesTheMachineWhereItWas) {
  if constexpr (!kModel.hasPeriodCommand) GTEST_SKIP() << "no Tools menu, no map";
  // Wheels I II III, reflector B, rings and ground AAA: A keyed five times from AAA gives
  // BDZGO, so in the map A goes to B, D, Z, G, O in the rows of AAB to AAF.
  const std::vector<short> before = {leftindex, midindex, rightindex};
  signed char rightBefore[26];
  std::memcpy(rightBefore, right, 26);
  const std::vector<std::string> pages = Print(CMD_PRINT_MAP);
  std::vector<std::string> rows;
  for (const std::string& page : pages)
    for (const std::string& line : Lines(page))
      if (std::regex_match(line, std::regex(R"([A-Z]{3} ([A-Z] ){25}[A-Z])"))) rows.push_back(line);
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows[0].substr(0, 3), "AAA");
  reference::Machine machine = ReferenceAtStart();
  for (int i = 0; i < 39; ++i) machine.Step();
  EXPECT_EQ(rows[39].substr(0, 3), machine.Windows()) << "40 key steps with the middle wheel's carry";
  const std::string published = expects::kDefaultsVector[1];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[i + 1][4], published[i]) << rows[i + 1];
  EXPECT_EQ((std::vector<short>{leftindex, midindex, rightindex}), before);
  EXPECT_EQ(std::memcmp(rightBefore, right, 26), 0);
  EXPECT_TRUE(GetMenuState(GetMenu(hwndFrame), CMD_PRINT_PTCT, MF_BYCOMMAND) & MF_GRAYED);
  for (const std::string& page : pages) {
    const std::vector<std::string> lines = Lines(page);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], expects::kPrintMapHeading);
    EXPECT_EQ(lines[2], expects::kPrintMapSetting);
    EXPECT_EQ(lines[4], "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z");
  }
}

}  // namespace
