// The settings-file reader and writer.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "platform/files.h"
#include "platform/profile.h"
#include "support.h"

namespace {

using core_test::ReadAll;
using core_test::WriteAll;

class ProfileTest : public ::testing::Test {
 protected:
  std::string Get(const char* section, const char* key, int size = 64) {
    char buffer[128];
    int n = GetPrivateProfileString(section, key, "dflt", buffer, size, file.c_str());
    EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
    return buffer;
  }
  bool Put(const char* section, const char* key, const char* value) {
    return WritePrivateProfileString(section, key, value, file.c_str()) != 0;
  }
  core_test::TempDir dir;
  std::filesystem::path file = dir.path() / "TEST.INI";
};

TEST_F(ProfileTest, ReadsValuesByNameWithoutRegardToCase) {
  WriteAll(file,
           "; comment\r\n[Walzenlage]\r\n  Left = IV  \r\nmid=\r\n[Other]\r\nleft=II\r\n"
           "[walzenlage]\r\nright=III\r\n");
  EXPECT_EQ(Get("walzenlage", "LEFT"), "IV");
  EXPECT_EQ(Get("WALZENLAGE", "mid"), "");       // present but empty
  EXPECT_EQ(Get("walzenlage", "right"), "dflt");  // only the first section of a name counts
  EXPECT_EQ(Get("other", "left"), "II");
  EXPECT_EQ(Get("missing", "left"), "dflt");
  EXPECT_EQ(Get("walzenlage", "left", 2), "I");  // cut to the buffer size minus one
  EXPECT_EQ(Get("missing", "left", 3), "df");
  std::filesystem::remove(file);
  EXPECT_EQ(Get("walzenlage", "left"), "dflt");
}

TEST_F(ProfileTest, WritesReplaceAddKeyOrSectionAndCreateTheFile) {
  ASSERT_TRUE(Put("walzenlage", "left", "I"));
  EXPECT_EQ(ReadAll(file), "[walzenlage]\nleft=I\n");
  ASSERT_TRUE(Put("Text", "sound", "no"));
  ASSERT_TRUE(Put("WALZENLAGE", "Mid", "II"));
  ASSERT_TRUE(Put("walzenlage", "LEFT", "IV"));
  ASSERT_TRUE(Put("text", "sound", "yes"));
  EXPECT_EQ(ReadAll(file), "[walzenlage]\nleft=IV\nMid=II\n\n[Text]\nsound=yes\n");
  // Another reader's file: comments, blank lines and line ends stay as they were.
  WriteAll(file, "; kept\r\n[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
  ASSERT_TRUE(Put("a", "z", "3"));
  EXPECT_EQ(ReadAll(file), "; kept\r\n[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n");
  WriteAll(file, "[a]\nx=1\n\n");  // a blank last line survives every write
  ASSERT_TRUE(Put("a", "y", "2"));
  ASSERT_TRUE(Put("a", "y", "3"));
  EXPECT_EQ(ReadAll(file), "[a]\nx=1\ny=3\n\n");
  // Nothing but the file itself is left in the directory.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries += e.exists();
  EXPECT_EQ(entries, 1);
}

TEST_F(ProfileTest, RefusesTextThatWouldChangeTheFileStructure) {
  ASSERT_TRUE(Put("a", "x", "1"));
  const std::string before = ReadAll(file);
  EXPECT_FALSE(Put("a", "x", "1\n[b]\ny=2"));
  EXPECT_FALSE(Put("a", "k=v", "1"));
  EXPECT_FALSE(Put("a]", "x", "1"));
  EXPECT_FALSE(Put("a", "", "1"));
  EXPECT_EQ(ReadAll(file), before);
}

TEST_F(ProfileTest, WriteFailsWithoutItsDirectoryAndKeepsPermissions) {
  ASSERT_TRUE(Put("a", "x", "1"));
  chmod(file.c_str(), 0640);
  EXPECT_FALSE(WritePrivateProfileString("a", "x", "2", (dir.path() / "no" / "T.INI").c_str()));
  ASSERT_TRUE(Put("a", "x", "2"));
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the rewrite keeps the file's permissions
  EXPECT_EQ(Get("a", "x"), "2");
}

}  // namespace

namespace {

using core_test::ReadAll;
using core_test::WriteAll;

class ProfileFileTest : public ::testing::Test {
 protected:
  // The error of reading name, and the value of [a] x in it ("dflt" when absent).
  std::pair<int, std::string> Read(const std::string& name) {
    ProfileFile profile;
    int error = ReadProfileFile(name.c_str(), profile);
    char value[64];
    GetProfileFileString(profile, "a", "x", "dflt", value, sizeof value);
    return {error, value};
  }
  core_test::TempDir dir;
  std::filesystem::path file = dir.path() / "TEST.INI";
};

TEST_F(ProfileFileTest, BlanksAroundNamesCountForNeitherReaderNorWriter) {
  WriteAll(file, "[ a ]\n  x  = 1\n");
  char value[8];
  GetPrivateProfileString(" a\t", "x ", "dflt", value, sizeof value, file.c_str());
  EXPECT_STREQ(value, "1");
  ASSERT_TRUE(WritePrivateProfileString("  a ", " x", "2", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString(" b ", " y ", "3", file.c_str()));
  EXPECT_EQ(ReadAll(file), "[ a ]\nx=2\n\n[b]\ny=3\n");
  GetPrivateProfileString("b ", "\ty", "dflt", value, sizeof value, file.c_str());
  EXPECT_STREQ(value, "3");
}

TEST_F(ProfileFileTest, EntriesAreWrittenAllOrNone) {
  WriteAll(file, "[a]\nx=1\n");
  const ProfileEntry bad[] = {{"a", "x", "2"}, {"b", "y", "3\n[c]"}};
  EXPECT_EQ(WriteProfileFile(file.c_str(), bad, 2), EINVAL);
  EXPECT_EQ(ReadAll(file), "[a]\nx=1\n");
  const ProfileEntry good[] = {{"a", "x", "2"}, {"b", "y", "3"}, {"a", "z", "4"}};
  EXPECT_EQ(WriteProfileFile(file.c_str(), good, 3), 0);
  EXPECT_EQ(ReadAll(file), "[a]\nx=2\nz=4\n\n[b]\ny=3\n");
}

TEST_F(ProfileFileTest, SymlinkStaysAndItsTargetIsWritten) {
  const auto real = dir.path() / "real";
  std::filesystem::create_directory(real);
  WriteAll(real / "T.INI", "[a]\nx=1\n");
  std::filesystem::create_symlink("real/T.INI", dir.path() / "hop");  // relative, via a hop
  std::filesystem::create_symlink(dir.path() / "hop", file);
  ASSERT_TRUE(WritePrivateProfileString("a", "x", "2", file.c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "hop"));
  EXPECT_EQ(ReadAll(real / "T.INI"), "[a]\nx=2\n");
  // A link to a file not yet there makes the file.
  std::filesystem::create_symlink("real/NEW.INI", dir.path() / "new");
  ASSERT_TRUE(WritePrivateProfileString("a", "x", "3", (dir.path() / "new").c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "new"));
  EXPECT_EQ(ReadAll(real / "NEW.INI"), "[a]\nx=3\n");
  // A loop of links is refused, and nothing is made.
  std::filesystem::create_symlink("loop", dir.path() / "loop");
  const ProfileEntry e{"a", "x", "4"};
  EXPECT_EQ(WriteProfileFile((dir.path() / "loop").c_str(), &e, 1), ELOOP);
}

TEST_F(ProfileFileTest, ModeStaysSetUserAndSetGroupBitsGo) {
  WriteAll(file, "[a]\nx=1\n");
  ASSERT_EQ(chmod(file.c_str(), 06750), 0);
  ASSERT_TRUE(WritePrivateProfileString("a", "x", "2", file.c_str()));
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
  EXPECT_EQ(Read(file).second, "2");
}

// A message file saved over another user's keeps its owner where the system allows it;
// settings are written only into the running user's own file.
TEST_F(ProfileFileTest, AMessageFileKeepsItsOwnerASettingsFileMustBeTheUsers) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  WriteAll(file, "[a]\nx=1\n");
  ASSERT_EQ(chown(file.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  const ProfileEntry e{"a", "x", "2"};
  EXPECT_EQ(WriteProfileFile(file.c_str(), &e, 1), EPERM);
  EXPECT_EQ(ReadAll(file), "[a]\nx=1\n");
  EXPECT_STREQ(ProfileErrorText(EPERM), "The file belongs to another user");
  ASSERT_EQ(ReplaceFile(file.c_str(), "text", 4), 0);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 4322u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadAll(file), "text");
}

// What was opened is what is replaced: a file put in its place meanwhile, or one that
// appeared where there was none, stays, and nothing is written.
TEST_F(ProfileFileTest, AFileReplacedWhileItIsWrittenIsNotReplacedAgain) {
  const auto other = dir.path() / "other";
  for (bool existed : {true, false}) {
    SCOPED_TRACE(existed);
    std::filesystem::remove(file);
    if (existed) WriteAll(file, "[a]\nx=1\n");
    ReplaceTarget target;
    ASSERT_EQ(OpenReplaceTarget(file.c_str(), LinkRule::kOwnLinks, true, target), 0);
    EXPECT_EQ(target.Exists(), existed);
    WriteAll(other, "[a]\nx=theirs\n");
    std::filesystem::rename(other, file);
    EXPECT_EQ(ReplaceTargetWith(target, "[a]\nx=2\n", 8), EAGAIN);
    EXPECT_EQ(ReadAll(file), "[a]\nx=theirs\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()), 1);
  }
}

TEST_F(ProfileFileTest, ReadOnlyFileIsLeftAsTheUserMadeItAndAChangeIsRefused) {
  WriteAll(file, "[a]\nx=1\n");
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  struct stat before, after;
  ASSERT_EQ(stat(file.c_str(), &before), 0);
  const ProfileEntry same{"a", "x", "1"}, change{"a", "x", "2"};
  EXPECT_EQ(WriteProfileFile(file.c_str(), &same, 1), 0) << "nothing would be lost";
  EXPECT_EQ(WriteProfileFile(file.c_str(), &change, 1), EACCES);
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadAll(file), "[a]\nx=1\n");
}

// Files another user owns: a change is refused with a reason whether the file can be read
// or not, so the program can tell that its settings were not saved.
TEST_F(ProfileFileTest, AnotherUsersFileRefusesAChangeWithAReason) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  WriteAll(file, "[a]\nx=1\n");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  for (auto [mode, reason] : {std::pair<mode_t, int>{0644, EPERM}, {0000, EACCES}}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
    pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
      const ProfileEntry e{"a", "x", "2"};
      _exit(WriteProfileFile(file.c_str(), &e, 1));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), reason);
  }
  EXPECT_EQ(ReadAll(file), "[a]\nx=1\n");
}

// The kernel's protected-links rule holds for message files: a link is followed only when
// the running user made it, or the directory's owner did and no one else may write to
// the directory. Settings follow only the running user's own links.
TEST_F(ProfileFileTest, AnotherUsersLinkIsNotFollowedByAnyWrite) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make another user's link";
  const auto target = dir.path() / "victim", dangling = dir.path() / "made-by-link";
  WriteAll(target, "[a]\nx=1\n");
  const ProfileEntry e{"a", "x", "2"};
  auto plant = [&](const std::filesystem::path& to) {
    std::filesystem::remove(file);
    std::filesystem::create_symlink(to, file);
    ASSERT_EQ(lchown(file.c_str(), 65534, 65534), 0);
  };
  ProfileFile profile;
  for (const auto& to : {target, dangling}) {
    SCOPED_TRACE(to.filename().string());
    plant(to);
    EXPECT_EQ(WriteProfileFile(file.c_str(), &e, 1), EACCES);
    EXPECT_EQ(ReplaceFile(file.c_str(), "x", 1), EACCES);
    EXPECT_EQ(ReadOwnProfileFile(file.c_str(), profile), EACCES);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
  }
  EXPECT_EQ(ReadAll(target), "[a]\nx=1\n");
  EXPECT_FALSE(std::filesystem::exists(dangling));

  // The directory's owner made it, and only that owner may write there: a message file
  // follows it, the settings do not.
  plant(target);
  ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EQ(WriteProfileFile(file.c_str(), &e, 1), EACCES);
  EXPECT_EQ(ReadOwnProfileFile(file.c_str(), profile), EACCES);
  EXPECT_EQ(ReplaceFile(file.c_str(), "y", 1), 0);
  EXPECT_EQ(ReadAll(target), "y");
  ASSERT_EQ(chmod(dir.path().c_str(), 0757), 0);
  EXPECT_EQ(ReplaceFile(file.c_str(), "x", 1), EACCES) << "others may write to the directory";
}

// Another user swaps the settings file, which that user owns, with a link to a file only
// root may read, as fast as the system lets it, while root writes its settings and saves
// a message there: that user must never see the secret, nor find it in any file of the
// folder afterwards, and the secret file stays as it was.
TEST_F(ProfileFileTest, AFileAndALinkSwappedInALoopLeakNothing) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string secret = "[a]\nx=TOPSECRET\n";
  const auto hidden = dir.path() / "secret", shared = dir.path() / "shared";
  WriteAll(hidden, secret);
  ASSERT_EQ(chmod(hidden.c_str(), 0600), 0);
  std::filesystem::create_directory(shared);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);  // a shared folder, as /tmp is
  const std::string name = shared / "TEST.INI", link = shared / "link";
  WriteAll(name, "[a]\nx=mine\n");
  ASSERT_EQ(chown(name.c_str(), 65534, 65534), 0);

  int seen[2];
  ASSERT_EQ(pipe(seen), 0);
  pid_t swapper = fork();
  if (swapper == 0) {
    close(seen[0]);
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    auto look = [&](const std::string& path) {
      char text[256];
      int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW);
      ssize_t n = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
      if (fd >= 0) close(fd);
      if (n > 0 && std::string_view(text, static_cast<std::size_t>(n)).find("TOPSECRET") != std::string_view::npos &&
          write(seen[1], "!", 1) == 1)
        _exit(0);
    };
    for (;;) {
      // A link stands ready beside the file (a replace of root's may have taken it), and
      // the two change places in one step.
      struct stat st;
      if (lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        if (lstat(name.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) unlink(link.c_str());
        if (symlink(hidden.c_str(), link.c_str()) != 0 && errno != EEXIST) _exit(98);
      }
      renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      look(name);
      look(link);
    }
  }
  close(seen[1]);
  const ProfileEntry e{"a", "y", "root"};
  int settingsWritten = 0;
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
       std::chrono::steady_clock::now() < end;) {
    settingsWritten += WriteProfileFile(name.c_str(), &e, 1) == 0;
    ReplaceFile(name.c_str(), "message\r\n", 9);
  }
  kill(swapper, SIGKILL);
  waitpid(swapper, nullptr, 0);
  char mark;
  EXPECT_NE(read(seen[0], &mark, 1), 1) << "the other user read the secret";
  close(seen[0]);

  EXPECT_EQ(settingsWritten, 0) << "nothing there was root's own";
  EXPECT_EQ(ReadAll(hidden), secret);
  struct stat st;
  ASSERT_EQ(stat(hidden.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  for (const auto& entry : std::filesystem::directory_iterator(shared)) {
    if (!entry.is_symlink() && entry.is_regular_file()) {
      EXPECT_EQ(ReadAll(entry.path()).find("TOPSECRET"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(ProfileFileTest, StaleTemporariesGoAtTheNextWriteALiveWritersStays) {
  const auto stale = dir.path() / ".TEST.INI.tmp-Ab12Cd", live = dir.path() / ".TEST.INI.tmp-Xy34Zw";
  const auto other = dir.path() / ".OTHER.INI.tmp-Ab12Cd";
  for (const auto& f : {stale, live, other}) WriteAll(f, "[a]\nx=");
  int held = open(live.c_str(), O_RDONLY);
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // as a writer still at work holds it
  ASSERT_TRUE(WritePrivateProfileString("a", "x", "1", file.c_str()));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(live));
  EXPECT_TRUE(std::filesystem::exists(other));
  close(held);
}

TEST_F(ProfileFileTest, ReaderTakesPipesAndDevicesAndNeverWaitsForEver) {
  // A pipe read as a file, as a process substitution is.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = "[a]\nx=piped\n";
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  EXPECT_EQ(Read("/proc/self/fd/" + std::to_string(fds[0])), std::make_pair(0, std::string("piped")));
  close(fds[0]);

  // A FIFO: with no writer it reads as empty at once; a writer that comes is read.
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Read(fifo), std::make_pair(0, std::string("dflt")));
  int keeper = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // so the writer need not wait
  int fd = open(fifo.c_str(), O_WRONLY);
  close(keeper);
  std::thread writer([&] {
    usleep(50000);  // the reader waits for the text
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
  });
  EXPECT_EQ(Read(fifo).second, "piped");
  writer.join();

  EXPECT_EQ(Read("/dev/null"), std::make_pair(0, std::string("dflt")));
  EXPECT_EQ(Read("/dev/zero").first, EFBIG);
  EXPECT_EQ(Read(dir.path()).first, EISDIR);
  EXPECT_EQ(Read(dir.path() / "missing").first, ENOENT);

  // Up to 1 MiB is read; one byte more is refused whole.
  std::string big = "[a]\nx=big\n";
  big.resize(kProfileLimit, ';');
  WriteAll(file, big);
  EXPECT_EQ(Read(file), std::make_pair(0, std::string("big")));
  WriteAll(file, big + ";");
  EXPECT_EQ(Read(file), std::make_pair(EFBIG, std::string("dflt")));
  // Nor is a file that cannot be read whole replaced.
  EXPECT_FALSE(WritePrivateProfileString("a", "x", "1", file.c_str()));
  EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(kProfileLimit) + 1);
}

}  // namespace
