// The settings file as the running program meets it: a write that fails is told once a
// run, and the one-copy lock cannot be sent elsewhere or be mistaken for none.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "program_fixture.h"
#include "shell/commands.h"

namespace ZIFFRA_NS {
namespace {

class UnwritableSettings : public ProgramTest {
  // A directory where the settings file belongs: read as nothing, never written.
  void BeforeStart() override { std::filesystem::create_directory(SettingsPath()); }
};

TEST_F(UnwritableSettings, AreToldOnceARunNamingTheFileAndTheReason) {
  testing_seam::AnswerMessageBox(IDOK);
  Command(CMD_SOUND);
  Command(CMD_SOUND);  // the second failure is not told again
  Command(CMD_LAMP_FILTER);
  const auto& boxes = testing_seam::MessageBoxes();
  const std::size_t greeting = kRail ? 1 : 0;
  ASSERT_EQ(boxes.size(), greeting + 1);
  EXPECT_EQ(boxes.back().text, "Can't save settings\n'" + SettingsPath() + "'\nIs a directory");
  EXPECT_EQ(boxes.back().caption, "");
  EXPECT_EQ(boxes.back().type & 0xF0, MB_ICONEXCLAMATION);
  EXPECT_TRUE(std::filesystem::is_directory(SettingsPath()));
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

TEST_F(Lock, ASymlinkIsNotFollowedAndCountsAsAnotherCopy) {
  const std::string elsewhere = dir + "/elsewhere";
  std::filesystem::create_symlink(elsewhere, LockPath());
  EXPECT_TRUE(AnotherRuns());
  EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "the lock was made through the link";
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
  EXPECT_EQ(seenByOtherUser(0600), 0) << "a lock file that cannot be opened counts as held";
  testing_seam::Reset();  // this copy ends; its lock file stays
  EXPECT_EQ(seenByOtherUser(0644), 1) << "a free lock of another user's file";
}

}  // namespace
}  // namespace ZIFFRA_NS
