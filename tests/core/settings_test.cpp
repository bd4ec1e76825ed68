// The settings file: defaults, the rules for each key, the written file, and the reload.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "machine/period.h"
#include "platform/module.h"
#include "platform/testing.h"
#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

// Checks how the settings file is read and written, by loading texts into the machine's global
// state and comparing that state, the letters it enciphers or the file written back. Tests of the
// file's content mostly go through Load, which points mfile at a file in the test's own directory
// and runs GetMachine, then DoReset. Tests of where the file lives empty mfile and set a program
// directory instead, so that GetMachine works out the paths itself. PutMachine writes from the
// same globals. These outlive a test, so a test that sets the program directory also sets it back.
class SettingsTest : public MachineTest {};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsAndTheFirstWriteCreatesIt) {
  group = tgroup = 4;
  Load();
  EXPECT_STREQ(leftstr, "I");
  EXPECT_STREQ(midstr, "II");
  EXPECT_STREQ(rightstr, "III");
  EXPECT_STREQ(reflstr, kReference.reflectorNames[0]);
  EXPECT_EQ(rightring + midring + leftring + fourring, 0);
  EXPECT_EQ(Windows(), Shown("AAA"));
  EXPECT_EQ(m4, kModel.hasSettableReflector ? 4 : 0);
  EXPECT_EQ(printerfontsize, 13);
  EXPECT_EQ(alpharing, 1);
  EXPECT_EQ(sound, 0);
  EXPECT_EQ(filter, 1);
  EXPECT_EQ(lampcolor, 0x0000FFu);
  EXPECT_EQ(filtercolor, 0x00FF00u);
  EXPECT_EQ(group, 5);
  EXPECT_EQ(tgroup, 5);
  EXPECT_EQ(ringsetreverse, 1);
  const int reflectors = kReference.reflectorNames[1] ? 2 : 1;
  for (int k = 0; k < reflectors; ++k) EXPECT_STREQ(refllist[k], kReference.reflectorNames[k]);
  EXPECT_STREQ(refllist[reflectors], "");
  for (int k = 0; k < kReference.wheelCount; ++k) EXPECT_STREQ(wheellist[k], kReference.wheels[k].name);
  EXPECT_STREQ(wheellist[kReference.wheelCount], "");

  ASSERT_FALSE(std::filesystem::exists(settingsFile));
  PutMachine();
  EXPECT_EQ(core_test::ReadAll(settingsFile), expects::kFreshSettingsFile);
}

TEST_F(SettingsTest, OptionValuesFollowTheirRules) {
  struct Case {
    const char* text;
    short fontsize, alpharing, sound, filter;
    COLORREF lamp, filter_color;
  };
  // Font sizes are held to 6 through 16, and text after the digits is ignored. Only the exact
  // lower-case yes and no count: "Yes" leaves sound at its default 0 and "No" leaves filter at 1.
  // Colours are three numbers of three digits in fixed columns, with red in the low byte, so
  // 000,000,255 gives 0xFF0000. The character between the numbers is free, a number over 255 keeps
  // its low byte (300 - 256 = 44), and a text that is short or out of column gives the default.
  const Case cases[] = {
      {"fontsize=3\nsound=Yes\nfilter=No\nalpharing=no\n", 6, 0, 0, 1, 0x0000FF, 0x00FF00},
      {"fontsize=40\nsound=yes\nfilter=no\nalpharing=No\n", 16, 1, 1, 0, 0x0000FF, 0x00FF00},
      {"fontsize= +9pt\nlampcolor=000,000,255\nfiltercolor=300,000,000\n", 9, 1, 0, 1, 0xFF0000, 44},
      {"fontsize=x\nlampcolor=000;128:001 and more\nfiltercolor=12,34,56\n", 13, 1, 0, 1, 0x010000 + 128 * 256, 0x00FF00},
      {"lampcolor=255,000\nfiltercolor=a00,000,000\n", 13, 1, 0, 1, 0x0000FF, 0x00FF00},
  };
  for (const Case& c : cases) {
    // The file is replaced whole for each case, so a key that a case leaves out must return to its
    // default: sound is 1 after the second case and 0 again after the third.
    Load((std::string("[Text]\n") + c.text).c_str());
    EXPECT_EQ(printerfontsize, c.fontsize) << c.text;
    EXPECT_EQ(alpharing, c.alpharing) << c.text;
    EXPECT_EQ(sound, c.sound) << c.text;
    EXPECT_EQ(filter, c.filter) << c.text;
    EXPECT_EQ(lampcolor, c.lamp) << c.text;
    EXPECT_EQ(filtercolor, c.filter_color) << c.text;
  }
}

TEST_F(SettingsTest, NumbersOfPositionsAndRings) {
  struct Case { const char* value; short ground; short ring; };
  // Ground settings fold into the 26 letters; rings act as their remainder.
  const Case cases[] = {{"0", 0, 0},   {"1", 0, 0},    {"-7", 0, 0},  {"27", 0, 26},
                        {"28", 1, 27}, {"3x", 2, 2},   {"abc", 0, 0}, {"", 0, 0},
                        {" 26", 25, 25}, {"99999999", 32766 % 26, 32766}};
  for (const Case& c : cases) {
    std::string v = c.value;
    Load(("[grundstellung]\nright=" + v + "\n[ringstellung]\nright=" + v + "\n").c_str());
    EXPECT_EQ(rightzero, c.ground) << v;
    EXPECT_EQ(rightindex, c.ground) << v;
    EXPECT_EQ(rightring, c.ring) << v;
  }
  // A ring of 28 enciphers as ring 2 and is written back as read.
  Load("[ringstellung]\nright=28\nmid=2\nleft=2\n");
  // Both loads reset the windows to A, so the two five-letter texts start from the same position
  // and can differ only through the right ring.
  const std::string high = Type("AAAAA");
  Load("[ringstellung]\nright=2\nmid=2\nleft=2\n");
  EXPECT_EQ(high, Type("AAAAA"));
  // Ring 2 is in force after the comparison, so 28 has to be loaded again before the write can
  // show that it was not reduced.
  Load("[ringstellung]\nright=28\n");
  PutMachine();
  EXPECT_NE(core_test::ReadAll(settingsFile).find("[ringstellung]\nright=28\n"), std::string::npos);
}

TEST_F(SettingsTest, ServiceReflectorAndPlugboardValues) {
  if constexpr (!kModel.hasPlugboard || kModel.reflectorCount < 2) GTEST_SKIP() << "two reflectors, a plugboard";
  Load("[walzenlage]\nreflector=X\n");
  EXPECT_STREQ(reflstr, "X");
  EXPECT_EQ(Type(expects::kDefaultsVector[0]), expects::kDefaultsVector[1]);  // the first reflector
  PutMachine();
  EXPECT_NE(core_test::ReadAll(settingsFile).find("reflector=X\n"), std::string::npos);

  Load(("[walzenlage]\nreflector=" + std::string(kReference.reflectorNames[1]) + "\n").c_str());
  EXPECT_EQ(ukw[0], kReference.reflectors[1][0] - 'A');

  // Faulty pairs are kept as text but plug nothing; long values are cut to the slot.
  Load("[steckerverbindungen]\n1=AB\n2=BC\n3=x1\n4=CDEFGHIJKL\n5=  \n");
  EXPECT_STREQ(steckerpair[3], "CDEFGHI");
  const char plugged[] = "BADC";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stecker[i], plugged[i] - 'A');
  for (int i = 0; i < 26; ++i) EXPECT_EQ(stecker[stecker[i]], i);
  PutMachine();
  EXPECT_NE(core_test::ReadAll(settingsFile).find("1=AB\n2=BC\n3=x1\n4=CDEFGHI\n5=\n6=\n"),
            std::string::npos);
  // A pair missing from the file keeps what its slot held.
  Load("[walzenlage]\nleft=I\n");
  EXPECT_STREQ(steckerpair[0], "AB");
}

TEST_F(SettingsTest, WriteAndReloadKeepTheWheelsWhereTypingLeftThem) {
  Load(expects::kTypedSettings);
  Type("THEQUICKBROWNFOXJUMPSOVERTHELAZYDOG");
  const std::string windows = Windows();
  const std::string next = [&] {
    signed char r[26], m[26], l[26], f[26];
    std::memcpy(r, right, 26), std::memcpy(m, mid, 26), std::memcpy(l, left, 26), std::memcpy(f, four, 26);
    short ri = rightindex, mi = midindex, li = leftindex, fi = fourindex;
    std::string out = Type("ANDONWARD");
    std::memcpy(right, r, 26), std::memcpy(mid, m, 26), std::memcpy(left, l, 26), std::memcpy(four, f, 26);
    rightindex = ri, midindex = mi, leftindex = li, fourindex = fi;
    return out;
  }();
  filter = !filter;  // the lamp-filter command: write, read back, reset
  PutMachine();
  GetMachine(-1);
  DoReset();
  EXPECT_EQ(filter, 0);
  EXPECT_EQ(Windows(), windows);
  EXPECT_EQ(Type("ANDONWARD"), next);
}

TEST_F(SettingsTest, FirstLoadFindsTheFilesBesideTheProgram) {
  testing_seam::SetProgramDirectory(dir.path().c_str());
  mfile[0] = 0;
  GetMachine(-1);
  testing_seam::SetProgramDirectory(nullptr);
  const std::string here = dir.path().string() + "/";
  EXPECT_EQ(localfile, here);
  EXPECT_EQ(mfile, here + kSettingsFileName);
  EXPECT_EQ(wavedown, here + "keydown.wav");
  EXPECT_EQ(waveup, here + "keyup.wav");
  if constexpr (kModel.hasPhotograph) {
    EXPECT_EQ(photofile, here + expects::kPhotoFile);
  }
}

// Points the per-user configuration directory at dir for the life of the object.
class ConfigHome {
 public:
  // The old value is copied before setenv, which may invalidate the pointer that getenv returned.
  explicit ConfigHome(const std::filesystem::path& dir) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (old) saved_ = old;
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  ~ConfigHome() { had_ ? setenv("XDG_CONFIG_HOME", saved_.c_str(), 1) : unsetenv("XDG_CONFIG_HOME"); }

 private:
  // Tells an unset variable from one set to an empty string, since saved_ is empty in both cases.
  bool had_;
  std::string saved_;
};

// The per-user directory, made by the first write, is its user's alone.
void ExpectOwnersAlone(const std::filesystem::path& directory) {
  struct stat st;
  ASSERT_EQ(stat(directory.c_str(), &st), 0) << directory;
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u) << directory;
}

TEST_F(SettingsTest, LongProgramDirectoryKeepsSettingsPerUserWhenThePathDoesNotFit) {
  // A deep directory whose settings path still fits its 256 characters is used whole;
  // one too deep for it sends the settings to the per-user directory, and leaves the
  // sound paths empty rather than naming other files.
  const auto config = dir.path() / "config";
  ConfigHome home(config);
  auto program = dir.path();
  while (program.string().size() < 225) program /= std::string(40, 'd');
  std::filesystem::create_directories(program);
  const std::string here = program.string() + "/";
  // The loop adds 41 characters at a time, so its final length depends on the temporary directory;
  // this confirms that the settings path still fits with its terminating null.
  ASSERT_LT(here.size() + std::strlen(kSettingsFileName), sizeof mfile);
  testing_seam::SetProgramDirectory(program.c_str());
  mfile[0] = 0;
  GetMachine(-1);
  testing_seam::SetProgramDirectory(nullptr);
  EXPECT_EQ(mfile, here + kSettingsFileName);
  EXPECT_EQ(waveup, here + "keyup.wav");

  // Brings the directory to exactly 250 characters. With the slash it is 251, which leaves room in
  // 256 for a name of four characters and the null, too little for the settings or sound files.
  program /= std::string(250 - here.size(), 'e');
  std::filesystem::create_directories(program);
  testing_seam::SetProgramDirectory(program.c_str());
  mfile[0] = 0;
  GetMachine(-1);
  PutMachine();
  testing_seam::SetProgramDirectory(nullptr);
  EXPECT_EQ(mfile, (config / "ziffra" / kSettingsFileName).string());
  EXPECT_STREQ(wavedown, "");
  EXPECT_TRUE(std::filesystem::exists(config / "ziffra" / kSettingsFileName));
  // Walks the whole deep tree, so a file written under a cut-off name at any level would be found.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path() / std::string(40, 'd')))
    EXPECT_TRUE(e.is_directory()) << e.path();
}

TEST_F(SettingsTest, ReadOnlyProgramDirectoryKeepsSettingsPerUser) {
  // Root may write anywhere; a program directory under a plain file is unwritable to all.
  const auto program = geteuid() == 0 ? dir.path() / "file" / "bin" : dir.path() / "bin";
  const auto config = dir.path() / "config";
  if (geteuid() == 0) {
    core_test::WriteAll(dir.path() / "file", "");
  } else {
    std::filesystem::create_directory(program);
    chmod(program.c_str(), 0555);
  }
  ConfigHome home(config);
  testing_seam::SetProgramDirectory(program.c_str());
  mfile[0] = 0;
  GetMachine(-1);
  EXPECT_FALSE(std::filesystem::exists(config)) << "reading makes no directory";
  PutMachine();
  testing_seam::SetProgramDirectory(nullptr);
  EXPECT_EQ(mfile, (config / "ziffra" / kSettingsFileName).string());
  EXPECT_EQ(localfile, program.string() + "/");
  EXPECT_TRUE(std::filesystem::exists(config / "ziffra" / kSettingsFileName));
  ExpectOwnersAlone(config / "ziffra");
}

TEST_F(SettingsTest, InstalledProgramKeepsItsSettingsPerUserAndStartsFromAnOlderInstallsFile) {
  // A writable program directory that the install marked: the settings still go per
  // user. The file an older install left there is the starting point, read until the
  // per-user file exists and never written.
  const auto program = dir.path() / "lib";
  const auto config = dir.path() / "config";
  std::filesystem::create_directory(program);
  core_test::WriteAll(program / kInstalledMarker, "");
  const std::string old = "[walzenlage]\nleft=II\nmid=III\nright=I\n";
  core_test::WriteAll(program / kSettingsFileName, old);
  ConfigHome home(config);
  testing_seam::SetProgramDirectory(program.c_str());
  mfile[0] = 0;
  GetMachine(-1);
  EXPECT_EQ(mfile, (config / "ziffra" / kSettingsFileName).string());
  EXPECT_EQ(settingsreaderror, 0);
  EXPECT_FALSE(std::filesystem::exists(config)) << "reading makes no directory";
  EXPECT_STREQ(leftstr, "II");
  std::strcpy(leftstr, "III");
  std::strcpy(midstr, "I");
  std::strcpy(rightstr, "II");
  PutMachine();
  GetMachine(-1);
  testing_seam::SetProgramDirectory(nullptr);
  EXPECT_STREQ(leftstr, "III") << "the per-user file, once written, is the one read";
  EXPECT_EQ(core_test::ReadAll(program / kSettingsFileName), old);
  EXPECT_TRUE(std::filesystem::exists(config / "ziffra" / kSettingsFileName));
  ExpectOwnersAlone(config / "ziffra");
  for (const auto& e : std::filesystem::directory_iterator(program))
    EXPECT_TRUE(e.path().filename() == kInstalledMarker || e.path().filename() == kSettingsFileName) << e.path();
}

TEST_F(SettingsTest, SettingsComeWholeFromAPipe) {
  // Read once, so a pipe gives every key, not only the first one asked for.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = "[walzenlage]\nleft=II\nmid=III\nright=I\n[grundstellung]\nright=3\n"
                           "[Text]\nsound=yes\nfilter=no\n";
  // The text is far smaller than a pipe's buffer, so it can be written in full before anyone
  // reads.
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // Without this close the reader would wait for more text and never see the end of the file.
  close(fds[1]);
  std::snprintf(mfile, sizeof mfile, "/proc/self/fd/%d", fds[0]);
  GetMachine(-1);
  // The read end stays open until the load is done, because the /proc name refers to this
  // descriptor.
  close(fds[0]);
  EXPECT_EQ(settingsreaderror, 0);
  EXPECT_STREQ(leftstr, "II");
  EXPECT_STREQ(midstr, "III");
  EXPECT_STREQ(rightstr, "I");
  EXPECT_EQ(rightzero, 2);
  EXPECT_EQ(sound, 1);
  EXPECT_EQ(filter, 0);
}

TEST_F(SettingsTest, OversizedFileGivesTheDefaultsAndIsNotReplaced) {
  std::string big = "[walzenlage]\nleft=V\n";
  big.resize(2 << 20, ';');
  Load(big.c_str());
  EXPECT_EQ(settingsreaderror, EFBIG);
  EXPECT_STREQ(leftstr, "I");
  PutMachine();
  EXPECT_EQ(std::filesystem::file_size(settingsFile), big.size());
}

// Files in the directory other than the settings file itself.
int Strays(const std::filesystem::path& dir, const std::filesystem::path& file) {
  // Looks at one level and compares whole paths, so file must be built from the same dir.
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.path() != file;
  return n;
}

TEST_F(SettingsTest, KilledWriterLeavesTheOldOrTheNewSettingWholeAndNoTemporaries) {
  Load();
  auto set = [](int which) {
    // The two states differ in every value set here, across several sections, so a file mixing
    // them would equal neither of the texts recorded below.
    leftindex = static_cast<short>(which ? 3 : 20);
    midindex = static_cast<short>(which ? 7 : 15);
    rightindex = static_cast<short>(which ? 11 : 2);
    fourindex = static_cast<short>(which ? 5 : 9);
    rightring = static_cast<short>(which ? 1 : 24);
    sound = static_cast<short>(which);
    filter = static_cast<short>(!which);
    std::snprintf(steckerpair[12], sizeof steckerpair[12], "%s", which ? "QZ" : "");
  };
  set(0);
  PutMachine();
  const std::string before = core_test::ReadAll(settingsFile);
  set(1);
  PutMachine();
  const std::string after = core_test::ReadAll(settingsFile);
  ASSERT_NE(before, after);

  // The fixed seed repeats the same delays on each run, though where a kill lands still depends on
  // scheduling.
  std::mt19937 random(20240611);
  int midWrite = 0;
  for (int round = 0; round < 200; ++round) {
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // The child loops until it is killed, so it never returns into the test framework's code.
      for (int i = 0;; ++i) {
        set(i & 1);
        PutMachine();
      }
    }
    // Waits 500 to 4499 microseconds, so that kills fall at different points of a write.
    usleep(500 + random() % 4000);
    kill(writer, SIGKILL);
    int status;
    // The writer must be gone before the file is read, or it could still change the directory
    // during the checks.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    const std::string text = core_test::ReadAll(settingsFile);
    ASSERT_TRUE(text == before || text == after) << "round " << round << ":\n" << text;
    // A leftover file shows that this kill interrupted a write; the count is checked at the end,
    // since the test would prove little if every kill fell between writes.
    midWrite += Strays(dir.path(), settingsFile) > 0;
    set(round & 1);
    PutMachine();  // the next write clears what the killed one left
    ASSERT_EQ(Strays(dir.path(), settingsFile), 0) << "round " << round;
  }
  EXPECT_GT(midWrite, 0) << "no kill came while a write was under way";
}

}  // namespace
}  // namespace ZIFFRA_NS
