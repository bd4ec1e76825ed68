// The help file as the programs open it: the two contexts they ask for exist, every link
// inside it leads somewhere, and every picture it shows lies beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string HelpFile() {
  std::ifstream in(ZIFFRA_BIN_DIR "/Ziffra34.hlp");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<std::string> Matches(const std::string& text, const char* pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
    found.insert((*it)[1].str());
  return found;
}

TEST(HelpFile, HasTheContextsAndNoBrokenLinksOrPictures) {
  const std::string text = HelpFile();
  ASSERT_FALSE(text.empty()) << "no Ziffra34.hlp beside the programs";
  std::set<std::string> anchors = Matches(text, R"re(\bid="([^"]+)")re");
  anchors.merge(Matches(text, R"re(<a name="([^"]+)")re"));
  EXPECT_TRUE(anchors.count("1000")) << "the inner settings' context";
  EXPECT_TRUE(anchors.count("1002")) << "the plugboard's context";
  EXPECT_TRUE(anchors.count("1004")) << "the key sheet's context";
  for (const std::string& target : Matches(text, R"re(href="#([^"]+)")re"))
    EXPECT_TRUE(anchors.count(target)) << "a link to #" << target << " leads nowhere";
  for (const std::string& picture : Matches(text, R"re(<img src="([^"]+)")re"))
    EXPECT_TRUE(std::filesystem::exists(std::string(ZIFFRA_BIN_DIR) + "/" + picture)) << picture;
}

}  // namespace
