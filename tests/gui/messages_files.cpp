// Message files: the dialogs each command sets up, the saved line layout, the filtered
// read, cancelling, and files that cannot be read or written.
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "messages/files.h"
#include "messages/records.h"
#include "platform/commdlg.h"
#include "platform/menu.h"
#include "program_fixture.h"
#include "shell/commands.h"

using namespace ZIFFRA_NS;

namespace {

// Drives the open and save commands from end to end: a window is made active, answers to the file
// dialog and message boxes are queued, the command runs, and the test then looks at the file on
// disk or at the shared record globals. The answers have to be queued before Command, because the
// dialogs come up while it runs. The active window decides which record is read or written, while
// the command decides how the dialog is set up. In the records, plainindex and cipherindex count
// characters with the group spaces, plaintab and ciphertab only letters and marks.
class FilesTest : public ProgramTest {
 protected:
  // A failed ASSERT leaves only this helper, so the calling test goes on with whatever window is
  // active.
  void Activate(HWND window) {
    SendMessage(hwndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    Run();
    ASSERT_EQ(hwndActive, window);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  // Binary mode keeps every \r\n as it stands in the file. A file that can't be opened reads as an
  // empty string, just like an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Saves the record of window through the save dialog and returns the file's bytes.
  // boxes: the message boxes the command is expected to show, each answered with OK.
  std::string Save(HWND window, const std::string& name, UINT command = CMD_SAVE_CT,
                   int boxes = 0) {
    Activate(window);
    testing_seam::AnswerFileDialog(Path(name));
    for (int i = 0; i < boxes; ++i) testing_seam::AnswerMessageBox(IDOK);
    Command(command);
    // Reads the name exactly as given. When the command appends an extension, the caller has to
    // read the longer name itself.
    return Read(Path(name));
  }
  // Takes a whole path, where Save takes a name inside dir.
  void Open(HWND window, const std::string& path, UINT command = CMD_OPEN_PT, int boxes = 0) {
    Activate(window);
    testing_seam::AnswerFileDialog(path);
    for (int i = 0; i < boxes; ++i) testing_seam::AnswerMessageBox(IDOK);
    Command(command);
  }
  // Puts text into the record as it is, spaces included, without the regrouping that reading a
  // file does. LoadRecord resets the record first; afterwards only cipherindex is set to the new
  // length, so ciphertab doesn't count these letters. The text must fit the record.
  static void SetCipher(const std::string& text) {
    LoadRecord(ciphertext, cipherindex, ciphertab, "", 0);
    std::memcpy(ciphertext, text.data(), text.size());
    cipherindex = static_cast<short>(text.size());
  }
  bool Greyed(UINT item) {
    return GetMenuState(GetMenu(hwndFrame), item, MF_BYCOMMAND) & MF_GRAYED;
  }
};

TEST_F(FilesTest, EachCommandSetsUpItsDialog) {
  struct Case { UINT command; bool save; const char* title; const char* extension; int filter;
                DWORD mustFlag; };
  const Case cases[] = {
      {CMD_OPEN_PT, false, "Open Plain Text", "PLN", 1, OFN_FILEMUSTEXIST},
      {CMD_OPEN_CT, false, "Open Cipher Text", "CYP", 2, OFN_FILEMUSTEXIST},
      {CMD_SAVE_PT, true, "Save Plain Text", "PLN", 1, OFN_OVERWRITEPROMPT},
      {CMD_SAVE_CT, true, "Save Cipher Text", "CYP", 2, OFN_OVERWRITEPROMPT},
  };
  Activate(hwndPlain);
  for (const Case& c : cases) {
    testing_seam::AnswerFileDialog("");
    Command(c.command);
  }
  const auto& calls = testing_seam::FileDialogs();
  // Stops here on a wrong count, since the loop pairs calls[i] with cases[i].
  ASSERT_EQ(calls.size(), std::size(cases));
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(calls[i].owner, hwndFrame);
    EXPECT_EQ(calls[i].save, c.save);
    EXPECT_EQ(calls[i].title, c.title);
    EXPECT_EQ(calls[i].defaultExtension, c.extension);
    EXPECT_EQ(calls[i].filterIndex, c.filter);
    // The flags are compared as a whole, so an additional flag fails as surely as a missing one.
    EXPECT_EQ(calls[i].flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | c.mustFlag) << c.title;
    EXPECT_EQ(calls[i].filters, (std::vector<std::string>{
                                    "Plain text (*.pln)", "Cipher text (*.cyp)", "Any file (*.*)"}));
  }
}

TEST_F(FilesTest, SavedLinesHoldEightGroupsAndEndWithALineEnd) {
  struct Case { const char* name; short group; std::string record, file; };
  const std::string line48 = "AAAAA BBBBB CCCCC DDDDD EEEEE FFFFF GGGGG HHHHH ";
  const std::string line40 = "AAAA BBBB CCCC DDDD EEEE FFFF GGGG HHHH ";
  // A line is eight groups with their spaces: 8 * (5 + 1) = 48 characters, or 8 * (4 + 1) = 40.
  // The cut goes by character count, not by spaces, so 50 X's give 48 and 2. A record that exactly
  // fills its line is followed by an empty line with its own line end.
  const Case cases[] = {
      {"empty record", 5, "", "\r\n"},
      {"twelve letters", 5, "AAAAA BBBBB CC", "AAAAA BBBBB CC\r\n"},
      {"exact multiple of L", 5, line48, line48 + "\r\n\r\n"},
      {"groups of 4", 4, line40 + "QQ", line40 + "\r\nQQ\r\n"},
      {"irregular spacing cut every L", 5, std::string(50, 'X'),
       std::string(48, 'X') + "\r\nXX\r\n"},
  };
  for (const Case& c : cases) {
    tgroup = group = c.group;
    SetCipher(c.record);
    EXPECT_EQ(Save(hwndCipher, "out.cyp"), c.file) << c.name;
  }
}

TEST_F(FilesTest, TheExtensionIsADefaultForNewNamesOnly) {
  SetCipher("ABCDE ");
  Save(hwndCipher, "message");
  EXPECT_EQ(Read(Path("message.cyp")), "ABCDE \r\n");

  // Opening: a name that exists is taken as typed, one that does not gets the extension.
  Write(Path("notes"), "notes");
  // The fifth letter completes a group, which is why a space follows it in the record.
  Open(hwndPlain, Path("notes"));
  EXPECT_STREQ(plaintext, "NOTES ");
  // Only message.cyp exists, so the name gets the cipher extension from the command, while the
  // text goes to the plain record because that window is active.
  Open(hwndPlain, Path("message"), CMD_OPEN_CT);
  EXPECT_STREQ(plaintext, "ABCDE ");
}

TEST_F(FilesTest, ReadKeepsOnlyLettersAndMarksRegrouped) {
  Write(Path("in.txt"), "ab-c d1e\r\nfgh, Zy!\xE4q");
  Open(hwndPlain, Path("in.txt"));
  // Eleven letters and the hyphen remain. The hyphen takes a place in its group and is counted,
  // hence AB-CD and a total of 12; the digit, comma, exclamation mark, byte \xE4, spaces and line
  // end are dropped.
  EXPECT_STREQ(plaintext, "AB-CD EFGHZ YQ");
  EXPECT_EQ(plaintab, 12);
  EXPECT_EQ(testing_seam::TextOf(hwndPlain), "Message In [ 12 ]");

  // A file saved in groups of 4 comes back in fives.
  tgroup = group = 4;
  Open(hwndPlain, Path("in.txt"));
  Save(hwndPlain, "four.pln", CMD_SAVE_PT);
  // Twelve characters fill three groups of 4, so the last group has its space too; in fives the
  // last group is the unfinished YQ and has none.
  ASSERT_EQ(Read(Path("four.pln")), "AB-C DEFG HZYQ \r\n");
  tgroup = group = 5;
  Open(hwndPlain, Path("four.pln"));
  EXPECT_STREQ(plaintext, "AB-CD EFGHZ YQ");
}

TEST_F(FilesTest, TheActiveWindowChoosesTheRecord) {
  Write(Path("in.txt"), "QWERT");
  Open(hwndCipher, Path("in.txt"), CMD_OPEN_PT);  // "Open Pt" with Message Out active
  EXPECT_STREQ(ciphertext, "QWERT ");
  EXPECT_STREQ(plaintext, "");
  EXPECT_EQ(testing_seam::TextOf(hwndEditCipher), "QWERT ");

  Open(hwndKeyboard, Path("in.txt"));  // the panel: the dialog, but no record
  EXPECT_STREQ(plaintext, "");
  EXPECT_STREQ(ciphertext, "QWERT ");
}

TEST_F(FilesTest, AFullRecordSavedComesBackWhole) {
  const std::size_t boxes = testing_seam::MessageBoxes().size();
  for (short length : std::initializer_list<short>{5, 4}) {
    // The group length has to be set before LoadRecord, which spaces the letters by it.
    tgroup = group = length;
    LoadRecord(plaintext, plainindex, plaintab, std::string(10000, 'Q').c_str(), 10000);
    ASSERT_EQ(plainindex, kRecordLimit);
    const std::string record = plaintext;
    const short letters = plaintab;
    Save(hwndPlain, "full.pln", CMD_SAVE_PT);
    // The line ends make the file longer than the record: in fives, 4096 characters take 86 lines,
    // so 4096 + 2 * 86 = 4268 bytes. A read that stopped at the record's size in bytes would lose
    // the tail.
    ASSERT_GT(Read(Path("full.pln")).size(), 4096u);
    Open(hwndPlain, Path("full.pln"));
    EXPECT_EQ(plaintext, record) << "groups of " << length;
    EXPECT_EQ(plaintab, letters);
  }
  EXPECT_EQ(testing_seam::MessageBoxes().size(), boxes);
}

TEST_F(FilesTest, LettersThatDoNotFitAreToldOnce) {
  std::string letters;
  for (int i = 0; i < 10000; ++i) letters += static_cast<char>('A' + i % 26);
  // The 5000 leading dots are dropped on reading and must use up none of the record's room.
  Write(Path("long.txt"), std::string(5000, '.') + letters);
  const std::size_t boxes = testing_seam::MessageBoxes().size();
  std::string shownWhenTold, titleWhenTold;
  Activate(hwndCipher);
  testing_seam::AnswerFileDialog(Path("long.txt"));
  // The callback runs while the notice is up, and captures what the windows show at that moment
  // rather than after the command.
  testing_seam::AnswerMessageBox(IDOK, [&] {
    shownWhenTold = testing_seam::TextOf(hwndEditCipher);
    titleWhenTold = testing_seam::TextOf(hwndCipher);
  });
  Command(CMD_OPEN_CT);
  EXPECT_EQ(cipherindex, kRecordLimit);
  // 682 full groups with their spaces take 4092 characters and four more letters fill the record
  // to 4096: 682 * 5 + 4 = 3414. The other 6586 of the 10000 are reported as left out.
  EXPECT_EQ(ciphertab, 3414);
  EXPECT_EQ(std::string(ciphertext, 12), "ABCDE FGHIJ ");
  ASSERT_EQ(testing_seam::MessageBoxes().size(), boxes + 1);
  EXPECT_EQ(testing_seam::MessageBoxes().back().text,
            "The message is longer than Message Out holds:\n3414 letters were read, 6586 were left out.");
  EXPECT_EQ(shownWhenTold, std::string(ciphertext)) << "the window showed the letters read before the notice";
  EXPECT_EQ(titleWhenTold, "Message Out [ 3414 ]");
}

TEST_F(FilesTest, CancelLeavesTheRecordsButGreysThePairPrint) {
  Type('A');
  ASSERT_FALSE(Greyed(CMD_PRINT_PTCT));
  const std::string plain = plaintext, cipher = ciphertext;
  Activate(hwndPlain);
  testing_seam::AnswerFileDialog("");
  Command(CMD_OPEN_PT);
  EXPECT_EQ(plaintext, plain);
  EXPECT_EQ(ciphertext, cipher);
  EXPECT_TRUE(Greyed(CMD_PRINT_PTCT));
  // The queued answer was used up, so the dialog really came up before it was cancelled.
  EXPECT_EQ(testing_seam::AnswersLeft(), 0u);
}

TEST_F(FilesTest, AFileThatCannotBeReadKeepsTheRecordAndSaysSo) {
  SetCipher("ABCDE ");
  // A directory exists as a path but can't be read as a file, so it tests a different failure from
  // the missing name.
  std::filesystem::create_directory(Path("folder.d"));
  for (const std::string& path : {Path("missing.txt"), Path("folder.d")}) {
    Open(hwndCipher, path, CMD_OPEN_CT, 1);
    EXPECT_STREQ(ciphertext, "ABCDE ") << path;
    ASSERT_FALSE(testing_seam::MessageBoxes().empty());
    EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Can't open file\n'" + path + "'");
  }
}

TEST_F(FilesTest, AFileThatCannotBeWrittenSaysSoAndStaysWhole) {
  SetCipher("ABCDE ");
  std::filesystem::create_directory(Path("folder.d"));
  const std::pair<const char*, const char*> cases[] = {
      {"no-such-directory/out.cyp", "No such file or directory"}, {"folder.d", "Is a directory"}};
  for (const auto& [name, reason] : cases) {
    Save(hwndCipher, name, CMD_SAVE_CT, 1);
    ASSERT_FALSE(testing_seam::MessageBoxes().empty());
    EXPECT_EQ(testing_seam::MessageBoxes().back().text, "Can't save file\n'" + Path(name) + "'\n" + reason);
  }

  // A save replaces an existing file in one step and leaves nothing else beside it.
  Write(Path("old.cyp"), std::string(10000, 'Z'));
  // Sets the mode explicitly, since that of a newly created file depends on the umask. The
  // replaced file must still have 0640 afterwards.
  chmod(Path("old.cyp").c_str(), 0640);
  EXPECT_EQ(Save(hwndCipher, "old.cyp"), "ABCDE \r\n");
  struct stat st;
  ASSERT_EQ(stat(Path("old.cyp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  int files = 0;
  // Counts names that begin with old.cyp, so a temporary file named after the target would raise
  // the count above 1.
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    files += entry.path().filename().string().rfind("old.cyp", 0) == 0;
  EXPECT_EQ(files, 1);
}

TEST_F(FilesTest, LongPathsAreUsedWhole) {
  std::string deep = dir;
  // Each round adds 29 characters and makes one directory, as create_directory doesn't create
  // missing parents. The result is well past the 260 characters of Win32's MAX_PATH, though each
  // single name stays short.
  while (deep.size() < 400) {
    deep += "/a-directory-with-a-long-name";
    std::filesystem::create_directory(deep);
  }
  const std::string path = deep + "/message.pln";
  Write(path, "zyxwv");
  Open(hwndPlain, path);
  EXPECT_STREQ(plaintext, "ZYXWV ");
  Activate(hwndPlain);
  testing_seam::AnswerFileDialog(deep + "/copy.pln");
  Command(CMD_SAVE_PT);
  EXPECT_EQ(Read(deep + "/copy.pln"), "ZYXWV \r\n");
}

}  // namespace
