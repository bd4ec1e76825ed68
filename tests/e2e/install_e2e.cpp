// The installed programs: the build installed into a temporary prefix as
// `cmake --install --strip` puts it, the tree checked, the installed ziffra run, the desktop entries validated, the
// Debian package made by CPack looked into, and the installed ZIFFRAIL started under its
// own X display by its installer and by another user: it keeps its settings in the
// per-user configuration directory and writes nothing beside itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "xsession.h"

namespace fs = std::filesystem;

namespace {

// Ends the quoted part at an inner quote, adds an escaped quote and opens a new one, since nothing
// can be escaped inside single quotes: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs a shell command; its exit status and standard output (standard error joined).
int Shell(const std::string& command, std::string* out = nullptr) {
  // The redirection is appended to the text, so in a pipeline or a list it belongs to the last
  // command: for `echo AAAAA | ziffra serv` it joins the standard error of ziffra, not that of
  // echo.
  std::FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  std::string text;
  char chunk[512];
  // Reads to the end before pclose, so a command with much output is not cut off or left waiting
  // on a full pipe. The chunk has no terminating zero, hence append with the count.
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, p)) > 0;) text.append(chunk, n);
  int raw = pclose(p);
  // Replaces the caller's text instead of adding to it, so a test can use one string for many
  // commands. When popen fails, the string keeps its old contents.
  if (out) *out = text;
  // A shell ended by a signal has no exit status; -1 stands for that and for a failed popen, and
  // matches no status a test expects.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A file that cannot be opened reads as "", so a search for expected text in it fails without a
// separate check that it exists.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Width and height from a PNG file's header, 0 when it is none.
std::pair<int, int> PngSize(const fs::path& path) {
  // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk name, then the
  // width at 16 and the height at 20. A missing or shorter file gives {0, 0}.
  const std::string data = ReadAll(path);
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  // Joins four bytes, highest first, as PNG stores numbers: 0, 0, 1, 0 gives 256. The casts keep a
  // byte above 127 from being widened as a negative number.
  auto word = [&](std::size_t at) {
    return (static_cast<unsigned char>(data[at]) << 24) | (static_cast<unsigned char>(data[at + 1]) << 16) |
           (static_cast<unsigned char>(data[at + 2]) << 8) | static_cast<unsigned char>(data[at + 3]);
  };
  return {static_cast<int>(word(16)), static_cast<int>(word(20))};
}

// One install for all tests, in a directory every user can pass through (the program is
// started as an unprivileged user when the tests run as root).
class Installed : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
    // X's.
    char pattern[] = "/tmp/ziffra-install-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    top = pattern;
    // mkdtemp leaves the directory open to its owner alone; without this the run as user 65534
    // could not reach the program under it.
    chmod(top.c_str(), 0755);
    prefix = top / "prefix";
    std::string out;
    // The status is only recorded here; SetUp checks it before each test and shows the output kept
    // beside it.
    installStatus = Shell(Quote(ZIFFRA_CMAKE) + " --install " + Quote(ZIFFRA_BUILD_DIR) +
                              " --strip --prefix " + Quote(prefix.string()),
                          &out);
    installOutput = out;
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    // Gives the owner full access to each entry first, since a directory its owner cannot write to
    // could not be emptied. Links are passed over because setting permissions through one would
    // change its target.
    for (const auto& e : fs::recursive_directory_iterator(top, ignored))
      if (!e.is_symlink()) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(top, ignored);
  }
  // A fatal failure here keeps the test's body from running, so the tests may take the installed
  // tree for granted. The status starts at -1, which also stops them when the temporary directory
  // could not be made.
  void SetUp() override { ASSERT_EQ(installStatus, 0) << installOutput; }

  // The configured directories must be relative: joining a path with an absolute one drops the
  // left side, and the tests would then look outside the prefix.
  static fs::path ProgramDir() { return prefix / ZIFFRA_PROGRAM_DIR; }
  static fs::path Bin() { return prefix / ZIFFRA_BINDIR; }
  static fs::path Data() { return prefix / ZIFFRA_DATADIR; }

  // Static because gtest makes a new fixture object for each test, while the one install has to
  // outlast them all.
  static inline fs::path top, prefix;
  static inline int installStatus = -1;
  static inline std::string installOutput;
};

TEST_F(Installed, ProgramsLieWithTheirDataAndBinHasLaunchers) {
  for (const char* program : {"ziffserv", "ziffrail", "ziffra"}) {
    const fs::path real = ProgramDir() / program, launcher = Bin() / program;
    EXPECT_EQ(access(real.c_str(), X_OK), 0) << real;
    // Fatal, unlike the check before it, because read_symlink below throws on anything that is not
    // a link.
    ASSERT_TRUE(fs::is_symlink(launcher)) << launcher;
    EXPECT_TRUE(fs::read_symlink(launcher).is_relative()) << launcher << " must move with its prefix";
    // Follows the link and compares the files themselves, so the way the link's target is spelled
    // does not matter.
    EXPECT_TRUE(fs::equivalent(launcher, real)) << launcher << " does not start " << real;
  }
  // Every data file the build put beside the programs lies beside the installed ones.
  for (const char* file : {"keydown.wav", "keyup.wav", "Ziffra34.hlp", "ZIFFSERV.BMP"}) {
    const fs::path built = fs::path(ZIFFRA_BIN_DIR) / file;
    // A data file the build did not produce is not demanded of the install either.
    if (!fs::exists(built)) continue;
    EXPECT_TRUE(fs::exists(ProgramDir() / file)) << file;
    EXPECT_EQ(fs::file_size(ProgramDir() / file), fs::file_size(built)) << file;
  }
  // Required on its own, as the loop above skips it when the build has none.
  EXPECT_TRUE(fs::exists(ProgramDir() / "keydown.wav"));
  for (const char* module : {"modules/ziffra_sound.so", "modules/ziffra_print.so"})
    EXPECT_TRUE(fs::exists(ProgramDir() / module)) << module;
  EXPECT_TRUE(fs::exists(ProgramDir() / "ziffra-installed")) << "the tree is not marked as installed";
}

// A gzipped file's text, through gzip itself; "" when it is not one.
std::string Gunzip(const fs::path& file) {
  // The status decides, because the text also holds gzip's error message on failure, which must
  // not pass for a page.
  std::string text;
  return Shell("gzip -dc " + Quote(file.string()), &text) == 0 ? text : std::string();
}

TEST_F(Installed, ProgramsAreStripped) {
  // The debugging information is many times the size of the programs.
  for (const char* program : {"ziffserv", "ziffrail", "ziffra"}) {
    std::string sections;
    // The wide format keeps each section on one line with its name in full, so the searches below
    // can rely on finding a name that is there.
    ASSERT_EQ(Shell("readelf -S -W " + Quote((ProgramDir() / program).string()), &sections), 0) << sections;
    EXPECT_EQ(sections.find(".debug_info"), std::string::npos) << program;
    EXPECT_EQ(sections.find(".symtab"), std::string::npos) << program;
  }
}

TEST_F(Installed, ManualPagesCopyrightAndChangelogAsDebianKeepsThem) {
  const fs::path man = prefix / ZIFFRA_MANDIR / "man1";
  EXPECT_NE(Gunzip(man / "ziffra.1.gz").find(".SH OPTIONS"), std::string::npos);
  for (const std::string program : {"ziffserv", "ziffrail"}) {
    const std::string page = Gunzip(man / (program + ".1.gz"));
    for (const std::string part : {".SH OPTIONS", ".SH FILES", "XDG_CONFIG_HOME", ".INI.lock"})
      EXPECT_NE(page.find(part), std::string::npos) << program << ".1 has no " << part;
    std::string shown;
    EXPECT_EQ(Shell("man --warnings -l -Tutf8 " + Quote((man / (program + ".1.gz")).string()) + " >/dev/null", &shown), 0);
    EXPECT_EQ(shown, "") << program << ".1";
  }
  const std::string copyright = ReadAll(Data() / "doc/ziffra/copyright");
  // rfind with position 0 can match only at the very start, so this asks whether the file begins
  // with the line, not whether it holds it somewhere.
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos);
  EXPECT_NE(copyright.find("\nLicense: "), std::string::npos);
  EXPECT_EQ(Gunzip(Data() / "doc/ziffra/changelog.gz").rfind("ziffra (1.0.0) ", 0), 0u);
}

TEST_F(Installed, MetadataIsValidAndItsScreenshotsAreDrawn) {
  for (const std::string program : {"ziffserv", "ziffrail"}) {
    const fs::path file = Data() / "metainfo" / (std::string(ZIFFRA_APPSTREAM_PREFIX) + "." + program + ".metainfo.xml");
    ASSERT_TRUE(fs::exists(file)) << file;
    std::string out;
    // Without the network the validator does not fetch the screenshots the file links to; their
    // local copies in the build directory are measured below instead.
    EXPECT_EQ(Shell("appstreamcli validate --no-net " + Quote(file.string()), &out), 0) << out;
    const std::string text = ReadAll(file);
    for (const std::string& part : std::vector<std::string>{"<summary>", "<description>", "<launchable type=\"desktop-id\">" + program + ".desktop<",
                                   "/screenshots/" + program + ".png</image>"})
      EXPECT_NE(text.find(part), std::string::npos) << file << " has no " << part;
    const std::pair<int, int> shot = PngSize(fs::path(ZIFFRA_BUILD_DIR) / "screenshots" / (program + ".png"));
    EXPECT_GE(shot.first, 640) << program;
    EXPECT_GE(shot.second, 480) << program;
  }
}

TEST_F(Installed, IconsAtEveryThemeSizeTellTheProgramsApart) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const fs::path apps = Data() / "icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    // A missing or broken icon measures {0, 0} and so fails the same comparison as one of the
    // wrong size.
    for (const char* program : {"ziffserv", "ziffrail"})
      EXPECT_EQ(PngSize(apps / (std::string(program) + ".png")), std::make_pair(size, size)) << program << " " << size;
    // Compares the bytes of the two files. Two missing icons would both read as "" and fail here
    // as well.
    EXPECT_NE(ReadAll(apps / "ziffserv.png"), ReadAll(apps / "ziffrail.png")) << "the same icon at " << size;
  }
}

TEST_F(Installed, DesktopEntriesAreValidAndNameInstalledFiles) {
  for (const std::string program : {"ziffserv", "ziffrail"}) {
    const fs::path entry = Data() / "applications" / (program + ".desktop");
    std::string out;
    EXPECT_EQ(Shell("desktop-file-validate " + Quote(entry.string()), &out), 0) << out;
    // The output has to be empty besides the status being 0, so a remark that does not make the
    // validator fail is caught too.
    EXPECT_EQ(out, "") << entry;
    const std::string text = ReadAll(entry);
    // The line breaks on both sides pin the whole line: an Exec with an argument after the
    // program's name would not match.
    EXPECT_NE(text.find("\nExec=" + program + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=" + program + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Education;"), std::string::npos) << text;
  }
}

TEST_F(Installed, ZiffraEnciphersAtTheServiceMachineDefaults) {
  // A configuration directory of its own: no settings file, so the machine's defaults.
  const fs::path config = top / "cli-config";
  // Made empty and given by XDG_CONFIG_HOME, so settings in the tester's own account cannot change
  // the cipher text.
  fs::create_directories(config);
  std::string out;
  const std::string env = "env XDG_CONFIG_HOME=" + Quote(config.string()) + " HOME=" + Quote(top.string());
  // env stands after the pipe, so the variables reach ziffra and not echo. The exact comparison
  // below also fails if ziffra adds anything on standard error.
  EXPECT_EQ(Shell("echo AAAAA | " + env + " " + Quote((Bin() / "ziffra").string()) + " serv", &out), 0);
  EXPECT_EQ(out, "BDZGO\n");
  EXPECT_EQ(Shell(env + " " + Quote((Bin() / "ziffra").string()) + " --version", &out), 0);
  EXPECT_EQ(out, "ziffra 1.0.0\n");
}

TEST_F(Installed, ZiffraOnlyReadingTheSettingsMakesNoConfigurationDirectory) {
  // As root with a user's HOME (sudo -E): a folder made here would be root's.
  const fs::path home = top / "reader-home";
  fs::create_directories(home);
  std::string out;
  // XDG_CONFIG_HOME is unset so that the default place under HOME applies; otherwise the check for
  // .config below could pass without showing anything.
  EXPECT_EQ(Shell("echo AAAAA | env -u XDG_CONFIG_HOME HOME=" + Quote(home.string()) + " " +
                      Quote((Bin() / "ziffra").string()) + " serv",
                  &out),
            0);
  EXPECT_EQ(out, "BDZGO\n");
  EXPECT_FALSE(fs::exists(home / ".config")) << "reading the settings made a folder";
}

// The switches a desktop program's manual page lists in its OPTIONS section: "/A",
// "--help" and the like.
std::vector<std::string> ManualSwitches(const std::string& page) {
  // The page must have this section: without it the position is npos and substr below throws
  // std::out_of_range.
  const std::size_t start = page.find("\n.SH OPTIONS\n");
  // The search for the next heading starts one character on, so it does not find this one again.
  // When OPTIONS is the last section, the count is huge and substr stops at the end of the page.
  const std::string options = page.substr(start, page.find("\n.SH ", start + 1) - start);
  std::vector<std::string> switches;
  // Takes each line that starts with .B, which includes .BR and .BI. Switches are kept in page
  // order and repeats stay in, so the caller's comparison with a list checks both.
  for (std::size_t at = 0; (at = options.find("\n.B", at)) != std::string::npos; ++at) {
    std::string line = options.substr(at + 1, options.find('\n', at + 1) - at - 1);
    // roff writes a plain minus as a backslash and a dash; `.B \-\-help` becomes `.B --help`
    // before the scan.
    for (std::size_t k; (k = line.find("\\-")) != std::string::npos;) line.replace(k, 2, "-");
    for (std::size_t k = 0; k < line.size(); ++k) {
      if (line[k] == '/' && k + 1 < line.size() && std::isalnum(static_cast<unsigned char>(line[k + 1])))
        switches.push_back(line.substr(k, 2));
      if (line.compare(k, 2, "--") == 0) {
        std::size_t end = k + 2;
        while (end < line.size() && std::islower(static_cast<unsigned char>(line[end]))) ++end;
        // In `.B --help`, k is 3 and end is 9, so six characters are taken. The loop's own ++k
        // then also steps over the character that ended the switch.
        switches.push_back(line.substr(k, end - k));
        k = end;
      }
    }
  }
  return switches;
}

TEST_F(Installed, DesktopProgramsWithoutADisplayPrintTheirUsageOrSayOneIsNeeded) {
  const fs::path home = top / "no-display-home";
  fs::create_directories(home);
  // QT_QPA_PLATFORM is removed along with the display variables, since a value such as offscreen
  // would let a Qt program start with no display. Without XDG_CONFIG_HOME, settings would go under
  // this HOME, where the last check looks.
  const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME=" +
                          Quote(home.string()) + " ";
  const fs::path man = prefix / ZIFFRA_MANDIR / "man1";
  for (const std::string program : {"ziffserv", "ziffrail"}) {
    SCOPED_TRACE(program);
    const std::vector<std::string> switches = ManualSwitches(Gunzip(man / (program + ".1.gz")));
    const std::vector<std::string> listed =
        program == "ziffserv" ? std::vector<std::string>{"/3", "/4", "/A", "/E", "--help"}
                              : std::vector<std::string>{"--help"};
    EXPECT_EQ(switches, listed);
    std::string usage;
    EXPECT_EQ(Shell(env + Quote((Bin() / program).string()) + " --help", &usage), 0) << usage;
    // Ties the manual to the program: each switch found in the page must also appear in the usage
    // text.
    for (const std::string& s : switches) EXPECT_NE(usage.find(s), std::string::npos) << s << " is not in --help";
    EXPECT_NE(usage.find("xvfb-run"), std::string::npos);

    std::string said;
    EXPECT_EQ(Shell(env + Quote((Bin() / program).string()), &said), 1) << said;
    // Exactly one line break, so the program's message stands alone, with no further lines from a
    // library.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("display"), std::string::npos) << said;
    EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
  }
  EXPECT_FALSE(fs::exists(home / ".config")) << "a program that did not start made a folder";
}

TEST_F(Installed, DebianPackageDeclaresItsLibrariesHoldsTheTreeAndPassesLintian) {
  const fs::path packages = top / "packages";
  std::string out;
  // cpack reads its configuration from the current directory, hence the cd; -B puts the package
  // under the temporary tree, where TearDownTestSuite removes it.
  ASSERT_EQ(Shell("cd " + Quote(ZIFFRA_BUILD_DIR) + " && cpack -G DEB -B " + Quote(packages.string()), &out), 0)
      << out;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(packages))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << out;
  ASSERT_EQ(Shell("dpkg-deb --field " + Quote(deb.string()) + " Depends", &out), 0) << out;
  for (const char* library : {"libqt6widgets6", "libqt6multimedia6", "libc6", "fonts-liberation"})
    EXPECT_NE(out.find(library), std::string::npos) << "Depends: " << out;
  ASSERT_EQ(Shell("dpkg-deb --contents " + Quote(deb.string()), &out), 0) << out;
  const std::string id = ZIFFRA_APPSTREAM_PREFIX;
  // Each entry is searched with a line break after it, so it must end its line of the listing. For
  // a link the line ends with its target, which is why the first entry names both sides.
  for (const std::string& file : std::vector<std::string>{
           "./usr/bin/ziffserv -> ../lib/ziffra/ziffserv", "./usr/lib/ziffra/keydown.wav", "./usr/lib/ziffra/ziffra-installed",
        "./usr/share/applications/ziffrail.desktop", "./usr/share/man/man1/ziffra.1.gz",
        "./usr/share/man/man1/ziffserv.1.gz", "./usr/share/man/man1/ziffrail.1.gz",
        "./usr/share/doc/ziffra/copyright", "./usr/share/doc/ziffra/changelog.gz",
        "./usr/share/metainfo/" + id + ".ziffserv.metainfo.xml", "./usr/share/metainfo/" + id + ".ziffrail.metainfo.xml",
        "./usr/share/icons/hicolor/256x256/apps/ziffserv.png"})
    EXPECT_NE(out.find(file + "\n"), std::string::npos) << file << " not in\n" << out;
  EXPECT_EQ(out.find(".INI"), std::string::npos) << "a settings file in the package:\n" << out;

  std::string architecture;
  // The machine's own answer is the expected value, so the test holds on any architecture. Both
  // commands end their output with a line break, so the texts compare as they are.
  Shell("dpkg --print-architecture", &architecture);
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"Package", "ziffra\n"}, {"Version", "1.0.0\n"}, {"Section", "education\n"}, {"Architecture", architecture}};
  for (const auto& [field, value] : fields) {
    EXPECT_EQ(Shell("dpkg-deb --field " + Quote(deb.string()) + " " + field, &out), 0);
    EXPECT_EQ(out, value) << field;
  }
  EXPECT_EQ(Shell("dpkg-deb --field " + Quote(deb.string()) + " Maintainer", &out), 0);
  EXPECT_EQ(out.rfind("The Ziffra project <", 0), 0u) << out;
  EXPECT_EQ(out.find("example"), std::string::npos) << out;

  // Lintian's errors and warnings; what it only notes (hardening, informational tags) is left.
  ASSERT_EQ(Shell("lintian --version", &out), 0) << "lintian is not installed: " << out;
  // The exit status is not used; the lines decide. The option lifts the limit on how often a tag
  // is shown, so none is held back.
  Shell("lintian --no-tag-display-limit " + Quote(deb.string()), &out);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
}

// Every file under dir, links included, by path.
std::vector<fs::path> FilesUnder(const fs::path& dir) {
  std::vector<fs::path> files;
  // Links are listed but not followed, and directories are listed too. The iterator's order is
  // unspecified, so the paths are sorted to let two listings be compared.
  for (const auto& e : fs::recursive_directory_iterator(dir)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Starts the installed ZIFFRAIL through argv, answers its greeting and quits it, which
// writes its settings.
void RunAndQuitZiffrail(const std::vector<std::string>& argv) {
  // A failed ASSERT returns from this function only; the calling test goes on to its own checks.
  e2e::XSession x;
  ASSERT_TRUE(x.Ok()) << x.Error();
  ASSERT_TRUE(x.StartCommand(argv));
  const std::string frame = x.WaitForWindow("^ZiffRail$");
  ASSERT_FALSE(frame.empty()) << "no frame window";
  const std::string greeting = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(greeting.empty()) << "no greeting box";
  ASSERT_TRUE(x.Key("Return", greeting));
  // The greeting must be gone before the question is awaited, since both are found merely as a
  // window other than the frame.
  ASSERT_TRUE(x.WaitForWindowGone(greeting));
  x.Screenshot(ZIFFRA_ARTIFACT_DIR "/installed-ziffrail.png");
  ASSERT_TRUE(x.Key("alt+F4", frame));
  const std::string question = x.WaitForOtherWindow({frame});
  ASSERT_FALSE(question.empty()) << "no \"Exit Program\" question";
  ASSERT_TRUE(x.Key("alt+y", question));
  int code = -1;
  ASSERT_TRUE(x.WaitForExit(15, &code)) << "the program did not end";
  EXPECT_EQ(code, 0);
}

TEST_F(Installed, ZiffrailWritesOnlyInItsUsersConfigDirectoryWhoeverRunsIt) {
  // The program directory stays writable to the one who installed it, and holds the
  // settings an older install kept there: the program starts from them but writes its
  // settings and its lock per user, as that user and (when the tests run as root) as an
  // unprivileged one.
  const fs::path old = ProgramDir() / "ZIFFRAIL.INI";
  {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the program starts.
    std::ofstream(old) << "[grundstellung]\nright=5\n";
  }
  // Taken after the old settings file is written, so that file belongs to the expected listing.
  const std::vector<fs::path> before = FilesUnder(prefix);
  std::vector<std::pair<std::string, std::vector<std::string>>> users = {{"installer", {}}};
  // Only root can change to another user, so without root the installer's run is the only one.
  if (geteuid() == 0) users.push_back({"nobody", {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}});
  for (const auto& [user, change] : users) {
    SCOPED_TRACE(user);
    const fs::path config = top / ("config-" + user), home = top / ("home-" + user);
    fs::create_directories(config);
    fs::create_directories(home);
    if (!change.empty()) {
      // The directories were made by root; without this the unprivileged run could not write its
      // settings.
      ASSERT_EQ(chown(config.c_str(), 65534, 65534), 0);
      ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
    }
    // env sets the variables and starts what follows: for the second user setpriv, which drops to
    // 65534 and then starts ziffrail. The order matters, as env takes the first word without an
    // equals sign as the command.
    std::vector<std::string> argv = {"env", "XDG_CONFIG_HOME=" + config.string(), "HOME=" + home.string()};
    argv.insert(argv.end(), change.begin(), change.end());
    argv.push_back((Bin() / "ziffrail").string());
    RunAndQuitZiffrail(argv);

    const std::string settings = ReadAll(config / "ziffra" / "ZIFFRAIL.INI");
    // The new user's directory began empty, so right=5 can only have come from the old file beside
    // the program.
    EXPECT_NE(settings.find("[grundstellung]\nright=5\n"), std::string::npos) << settings;
    EXPECT_TRUE(fs::exists(config / "ziffra" / "ZIFFRAIL.INI.lock"));
    // Compares paths, not contents. It counts most for the installer's run, which has the right to
    // write there.
    EXPECT_EQ(FilesUnder(prefix), before) << "a file was written beside the installed program";
    EXPECT_TRUE(fs::is_empty(home)) << "a file was written outside the configuration directory";
  }
  // The listing would not show the old file being rewritten in place, so its text is compared too.
  EXPECT_EQ(ReadAll(old), "[grundstellung]\nright=5\n");
}

}  // namespace
