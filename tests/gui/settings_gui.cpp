// The settings file as the running program meets it: a file that cannot be read is told
// at start and a write that fails once a run; the one-copy lock cannot be sent elsewhere
// by another user's link, and a lock file that is none is told as such.
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/app.h"
#include "program_fixture.h"
#include "shell/commands.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

class UnwritableSettings : public ProgramTest {
  // A directory where the settings file belongs: read as nothing, never written.
  void BeforeStart() override {
    std::filesystem::create_directory(SettingsPath());
    testing_seam::AnswerMessageBox(IDOK);  // the start-up notice, before any greeting
  }
};

TEST_F(UnwritableSettings, AreToldOnceAtStartAndOnceAtTheFirstWrite) {
  const auto& boxes = testing_seam::MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].text, "Can't read settings\n'" + SettingsPath() +
                               "'\nIs a directory\nThe machine starts from its defaults.");
  EXPECT_EQ(boxes[0].type & 0xF0, MB_ICONEXCLAMATION);
  const std::size_t atStart = boxes.size();
  testing_seam::AnswerMessageBox(IDOK);
  Command(CMD_SOUND);
  Command(CMD_SOUND);  // the second failure is not told again
  Command(CMD_LAMP_FILTER);
  ASSERT_EQ(boxes.size(), atStart + 1);
  EXPECT_EQ(boxes.back().text, "Can't save settings\n'" + SettingsPath() + "'\nIs a directory");
  EXPECT_EQ(boxes.back().caption, "");
  EXPECT_EQ(boxes.back().type & 0xF0, MB_ICONEXCLAMATION);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
}

// Files the program cannot keep its settings in: each is told at start, and the quit
// tells that the run's setting cannot be saved.
TEST_F(UnwritableSettings, EveryFileThatCannotBeReadOrWrittenIsTold) {
  testing_seam::Reset();
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* reason;  // told at start; "" for none
    const char* saveReason = "";  // told at the quit; "" for any
    bool needsRoot = false;       // another user's file or link
  };
  const Case cases[] = {
      {"over 1 MiB", [](const std::string& p) { std::ofstream(p) << std::string(1100000, ';'); },
       "File larger than 1 MiB"},
      {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, "Not a regular file"},
      {"a link loop", [](const std::string& p) { std::filesystem::create_symlink(p, p); },
       "Too many levels of symbolic links"},
      {"read-only", [](const std::string& p) {
         std::ofstream(p) << "[Text]\nsound=no\n";
         chmod(p.c_str(), 0444);
       }, ""},
      // Another user's settings are read, but not written over; another user's link is
      // not followed at all.
      {"another user's", [](const std::string& p) {
         std::ofstream(p) << "[Text]\nsound=no\n";
         EXPECT_EQ(chown(p.c_str(), 65534, 65534), 0);
       }, "", "The file belongs to another user", true},
      {"another user's link", [&](const std::string& p) {
         std::ofstream(dir + "/elsewhere") << "[Text]\nsound=no\n";
         std::filesystem::create_symlink(dir + "/elsewhere", p);
         EXPECT_EQ(lchown(p.c_str(), 65534, 65534), 0);
       }, "Permission denied", "Permission denied", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) continue;
    std::filesystem::remove_all(SettingsPath());
    c.make(SettingsPath());
    if (*c.reason) testing_seam::AnswerMessageBox(IDOK);
    ASSERT_EQ(StartUp(""), 1);
    const auto& boxes = testing_seam::MessageBoxes();
    if (*c.reason) {
      ASSERT_FALSE(boxes.empty());
      EXPECT_EQ(boxes[0].text, "Can't read settings\n'" + SettingsPath() + "'\n" + c.reason +
                                   "\nThe machine starts from its defaults.");
    }
    const std::size_t atStart = boxes.size();
    Type('A');  // the wheels move: the quit has a setting to save
    testing_seam::AnswerMessageBoxes({IDYES, IDOK});
    EXPECT_FALSE(Command(CMD_EXIT));
    ASSERT_EQ(boxes.size(), atStart + 2);  // "Exit Program", then the notice
    EXPECT_EQ(boxes.back().text.rfind("Can't save settings\n'" + SettingsPath() + "'\n" + c.saveReason, 0), 0u)
        << boxes.back().text;
    if (c.needsRoot) {
      std::ifstream in(SettingsPath());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Text]\nsound=no\n");
    }
    testing_seam::Reset();
  }
}

class Lock : public ProgramTest {
  bool StartsProgram() override { return false; }

 protected:
  // Whether a new copy finds another running.
  bool AnotherRuns() {
    HINSTANCE previous = 0;
    testing_seam::StartInstance(&resources, kSettingsFileName, &previous);
    return previous != 0;
  }
  std::string LockPath() const { return SettingsPath() + ".lock"; }
};

TEST_F(Lock, ALockFileThatIsNoLockFileIsToldAsSuch) {
  const std::string elsewhere = dir + "/elsewhere";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;
  };
  const Case cases[] = {
      {"a directory", [&] { std::filesystem::create_directory(LockPath()); }, "Is a directory"},
      {"a FIFO", [&] { mkfifo(LockPath().c_str(), 0644); }, "Not a regular file"},
      {"a link loop", [&] { std::filesystem::create_symlink(LockPath(), LockPath()); },
       "Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(LockPath());
    c.make();
    bool refused = false;
    EXPECT_EQ(StartUp("", &refused), 0);
    EXPECT_TRUE(refused) << "the one-copy rule stays";
    const auto& boxes = testing_seam::MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "Can't use the lock file\n'" + LockPath() + "'\n" + c.reason);
    testing_seam::Reset();
  }
}

TEST_F(Lock, ALinkIsFollowedOnlyWhenItIsTheUsersOwn) {
  const std::string elsewhere = dir + "/elsewhere";
  std::filesystem::create_symlink(elsewhere, LockPath());
  EXPECT_FALSE(AnotherRuns()) << "the user's own link";
  EXPECT_TRUE(std::filesystem::is_regular_file(elsewhere));
  testing_seam::Reset();
  std::filesystem::remove(elsewhere);

  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  ASSERT_EQ(lchown(LockPath().c_str(), 65534, 65534), 0);
  // Neither in a shared directory nor in one only the link's maker may write to.
  for (mode_t mode : std::initializer_list<mode_t>{01777, 0755}) {
    SCOPED_TRACE(mode);
    if (mode == 0755) {
      ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(dir.c_str(), mode), 0);
    EXPECT_TRUE(AnotherRuns());
    std::string lock;
    EXPECT_EQ(LockFileError(lock), EACCES);
    EXPECT_EQ(lock, LockPath());
    EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "the lock was made through the link";
    testing_seam::Reset();
  }
}

// Another user's link at the lock file, or another user's lock held in a shared folder,
// stops the start; the message names that user, so the user knows whom to ask.
TEST_F(Lock, AnotherUsersLinkOrHeldLockIsToldWithItsOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const passwd* pw = getpwuid(65534);
  const std::string owner = pw ? pw->pw_name : "65534";
  ASSERT_EQ(chmod(dir.c_str(), 01777), 0);
  struct Case {
    const char* name;
    std::function<int()> make;  // the descriptor that holds the lock, or -1
    std::string text;
  };
  const Case cases[] = {
      {"a planted link",
       [&] {
         std::filesystem::create_symlink(dir + "/elsewhere", LockPath());
         EXPECT_EQ(lchown(LockPath().c_str(), 65534, 65534), 0);
         return -1;
       },
       "Can't use the lock file\n'" + LockPath() + "'\nPermission denied\nIt belongs to the user " + owner + "."},
      {"a held lock",
       [&] {
         std::ofstream(LockPath()).flush();
         EXPECT_EQ(chown(LockPath().c_str(), 65534, 65534), 0);
         int fd = open(LockPath().c_str(), O_RDONLY);
         EXPECT_EQ(flock(fd, LOCK_EX), 0);
         return fd;
       },
       "Only one Instance of this Application\nmay be run.\nThe lock file\n'" + LockPath() +
           "'\nbelongs to the user " + owner + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(LockPath());
    const int held = c.make();
    bool refused = false;
    EXPECT_EQ(StartUp("", &refused), 0);
    EXPECT_TRUE(refused);
    const auto& boxes = testing_seam::MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, c.text);
    if (held >= 0) close(held);
    testing_seam::Reset();
  }
}

TEST_F(Lock, AnotherUsersLockIsSeenHeldOrFree) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  ASSERT_FALSE(AnotherRuns());  // this copy holds the lock file, made 0644
  chmod(dir.c_str(), 0755);
  // In a child run as another user: 0 another copy seen, 1 none, 2 no such user.
  auto seenByOtherUser = [&](mode_t mode) {
    chmod(LockPath().c_str(), mode);
    pid_t child = fork();
    if (child == 0) {
      setenv("XDG_CONFIG_HOME", (dir + "/none").c_str(), 1);  // nowhere for that user to write
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
      _exit(AnotherRuns() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(seenByOtherUser(0644), 0) << "a lock held, read through the shared file";
  EXPECT_EQ(seenByOtherUser(0600), 0) << "a lock file that cannot be opened is no sign of none";
  testing_seam::Reset();  // this copy ends; its lock file stays
  EXPECT_EQ(seenByOtherUser(0644), 1) << "a free lock of another user's file";
}

}  // namespace
}  // namespace ZIFFRA_NS
