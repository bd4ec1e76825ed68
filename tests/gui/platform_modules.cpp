// Where the layer's modules come from: the folder of the running executable as the system
// tells it, and nowhere at all when the system cannot tell it, whatever the command line
// says the program is. A binary of its own, so that no other test has loaded a module.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/module.h"
#include "platform/sound.h"
#include "platform/testing.h"

namespace {

TEST(Modules, ComeFromTheExecutablesOwnFolderAndFromNowhereWhenItIsUnknown) {
  ASSERT_FALSE(testing_seam::SoundModuleLoaded());
  if (geteuid() == 0) {
    // With /proc hidden the executable's place is unknown (the command line still names a
    // folder, with the real modules in it): nothing is loaded. 0 nothing loaded, 1 loaded,
    // 2 no mount namespace to hide /proc in.
    pid_t child = fork();
    if (child == 0) {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
        _exit(2);
      if (!ExecutableDirectory().empty()) _exit(3);
      PrepareSound();
      _exit(testing_seam::SoundModuleLoaded() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) != 2) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a module was loaded, 3: the place was known";
    }
  }

  // A folder standing in for the program's, as the tests' settings use, moves no module.
  const std::string own = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  testing_seam::SetProgramDirectory(std::filesystem::temp_directory_path().c_str());
  EXPECT_EQ(ExecutableDirectory(), own);
  PrepareSound();
  EXPECT_TRUE(testing_seam::SoundModuleLoaded());
  testing_seam::SetProgramDirectory(nullptr);
}

}  // namespace
