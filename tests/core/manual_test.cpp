// The manual page of ziffra and its --help say the same: every option of the usage text
// has its entry in the page's OPTIONS section, and the page describes no other option.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "programs/ziffra/cli.h"

namespace {

std::set<std::string> LongOptions(const std::string& text) {
  std::set<std::string> found;
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

// The page's OPTIONS section with roff's escaped hyphens as plain ones.
std::string ManualOptions() {
  std::ifstream in(ZIFFRA_SOURCE_DIR "/packaging/ziffra.1");
  std::stringstream page;
  page << in.rdbuf();
  std::string text = std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  const std::size_t start = text.find("\n.SH OPTIONS\n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("\n.SH ", start + 1) - start);
}

TEST(Manual, DescribesExactlyTheOptionsOfHelp) {
  const std::string options = ManualOptions();
  ASSERT_FALSE(options.empty()) << "packaging/ziffra.1 has no OPTIONS section";
  const std::set<std::string> help = LongOptions(kCliUsage), page = LongOptions(options);
  for (const std::string& o : help)
    EXPECT_TRUE(page.count(o)) << o << " is in ziffra --help but not in packaging/ziffra.1";
  for (const std::string& o : page)
    EXPECT_TRUE(help.count(o)) << o << " is in packaging/ziffra.1 but not in ziffra --help";
  EXPECT_TRUE(help.count("--ground")) << "the usage text was not read";
}

}  // namespace
