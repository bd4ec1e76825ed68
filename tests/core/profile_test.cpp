// The settings-file reader and writer.
#include <sys/stat.h>

#include <cstring>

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
