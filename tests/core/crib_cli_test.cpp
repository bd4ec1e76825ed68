// ziffra MODEL --crib and --merge as a user runs them: the candidates' lines, shards merged
// into the list of one run, and the refusals of bad input.
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "breaking/language.h"
#include "breaking/shards.h"
#include "programs/ziffra/crib.h"
#include "support.h"
#include "tests/long_report.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

constexpr const char* kName = kModel.cliName;
constexpr const char* kPlain =
    "WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWESTWINDSTAERKEVIERBISFUENFSICHTWEITE";

class CribCliTest : public MachineTest {
 protected:
  core_test::Result Ziffra(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> line{kName};
    line.insert(line.end(), args.begin(), args.end());
    return core_test::RunCommand(dir.path(), core_test::CommandLine(std::string(ZIFFRA_BIN_DIR) + "/ziffra", line),
                                 input);
  }
  // The plain text enciphered by the tool with the model's setting for a search (with 10
  // plugs where it has a plugboard).
  std::string Cipher(const std::string& plain = kPlain) {
    std::vector<std::string> args{"--settings", "/dev/null"};
    args.insert(args.end(), std::begin(expects::kCribSetting), std::end(expects::kCribSetting));
    return Ziffra(args, plain).out;
  }
  std::vector<std::string> Wheels() const {
    return {"--wheels", expects::kCribWheels, "--threads", "4", "--quiet"};
  }
};

TEST_F(CribCliTest, PrintsCandidatesThatBeginWithTheirOptions) {
  // A settings file named, as scripts do for every run, is no part of the search.
  std::vector<std::string> args{"--settings", "/dev/null", "--crib", "dienachtvomzwoelf@17"};
  for (const std::string& a : Wheels()) args.push_back(a);
  const core_test::Result r = Ziffra(args, Cipher());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string first = r.out.substr(0, r.out.find('\n'));
  EXPECT_EQ(first.rfind(expects::kCribFirstCandidate, 0), 0u) << first;
  // Among the candidates, the true one with the message's start.
  EXPECT_NE(r.out.find("  WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWE\n"), std::string::npos) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;  // quiet, and no terminal for a progress line
  // After the score, the reading of the whole message: a German one's near -4.
  const std::vector<std::string> words = Words(first.substr(first.find("--ground ")), " ");
  ASSERT_EQ(words.size(), 5u) << first;
  EXPECT_EQ(words[3].rfind("-4.", 0), 0u) << first;

  // Each line's options, pasted back, decipher the message as the line shows it.
  const std::size_t close = first.find('"', 7), end = first.find(' ', first.find("--ground ") + 9);
  const std::string key = first.substr(7, close - 7), ground = first.substr(close + 11, end - close - 11);
  const std::string shown = first.substr(first.rfind(' ') + 1);
  const core_test::Result again = Ziffra({"--settings", "/dev/null", "--key", key, "--ground", ground}, Cipher());
  std::string letters;
  for (char c : again.out)
    if (c >= 'A' && c <= 'Z') letters += c;
  EXPECT_EQ(letters.substr(0, 60), shown) << first;
}

TEST_F(CribCliTest, ShardsMergeIntoTheListOfOneRun) {
  const std::string cipher = Cipher();
  std::vector<std::string> args{"--crib", "DIENACHTVOMZWOELF@17", "--top", "4"};
  for (const std::string& a : Wheels()) args.push_back(a);
  const core_test::Result whole = Ziffra(args, cipher);
  ASSERT_EQ(whole.status, 0) << whole.err;
  std::vector<std::string> merge{"--merge"};
  for (int i = 1; i <= 3; ++i) {
    std::vector<std::string> shard = args;
    shard.insert(shard.end(), {"--shard", std::to_string(i) + "/3"});
    const core_test::Result r = Ziffra(shard, cipher);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("# ziffra ", 0), 0u) << r.out;
    const std::string file = (dir.path() / ("shard" + std::to_string(i))).string();
    core_test::WriteAll(file, r.out);
    merge.push_back(file);
  }
  // Shard files written with CRLF line ends, and a settings file named, are taken alike.
  std::string crlf;
  for (char c : core_test::ReadAll(merge[1])) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  core_test::WriteAll(merge[1], crlf);
  merge.insert(merge.end(), {"--top", "4", "--settings", "/dev/null"});
  const core_test::Result merged = Ziffra(merge);
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, whole.out);
  // One shard of one is a shard too: its output merges into the same list.
  std::vector<std::string> single = args;
  single.insert(single.end(), {"--shard", "1/1"});
  const core_test::Result one = Ziffra(single, cipher);
  ASSERT_EQ(one.status, 0) << one.err;
  core_test::WriteAll(dir.path() / "single", one.out);
  EXPECT_EQ(Ziffra({"--merge", (dir.path() / "single").string(), "--top", "4"}).out, whole.out);
  // Asked for more than the shards kept, the merge says so.
  std::vector<std::string> wider(merge.begin(), merge.end() - 4);
  wider.insert(wider.end(), {"--top", "6"});
  EXPECT_NE(Ziffra(wider).err.find("the shards kept their best 4 each"), std::string::npos);
  // A shard of another search is refused.
  core_test::WriteAll(dir.path() / "other", "# ziffra serv --crib OTHER message of 9 letters 00000000 format 2 shard 1/3\n");
  merge.push_back((dir.path() / "other").string());
  EXPECT_EQ(Ziffra(merge).status, 2);
}

TEST_F(CribCliTest, RefusesCribsThatCannotBeSearched) {
  const std::string cipher = Cipher();
  struct Refusal {
    std::vector<std::string> args;
    std::string input, says;
  };
  const std::vector<Refusal> refusals = {
      {{"--crib", std::string(kPlain) + "X"}, cipher, "the crib has 96 letters, the message only 95"},
      {{"--crib", "WETTER BERICHT"}, cipher, "a crib is letters A to Z only"},
      {{"--crib", "WETTER1"}, cipher, "a crib is letters A to Z only"},
      {{"--crib", "W\xc3\x84TTER"}, cipher, "holds \"\xc3\x84\": a crib is letters"},
      {{"--crib", "BC@1"}, "AA-AA", "a bare step (\"-\") before letter 2 falls inside it"},
      {{"--crib", "AAAA"}, "AAAAAAAA", "the crib can stand nowhere"},
      {{"--crib", "WETTER@93"}, cipher, "runs past the end of the message"},
      {{"--crib", "AB@0"}, "ACCC", "cannot stand at letter 0: its A would meet A"},
      {{"--crib", "WETTER@x"}, cipher, "must be a letter number"},
      {{"--crib", "WETTER", "--shard", "4/3"}, cipher, "--shard \"4/3\" must be I/N"},
      {{"--crib", "WETTER", "--top", "0"}, cipher, "--top \"0\" must be"},
      {{"--crib", "WETTER", "--ground", "AAA"}, cipher, "--ground cannot be given with --crib"},
      {{"--crib", "WETTER", "--wheels", "I,II,I"}, cipher, "--wheels: wheel \"I\" used twice"},
      {{"--merge"}, "", "--merge needs the files"},
      {{"--no-crib", "--crib", "WETTER"}, cipher, "give --crib TEXT or --no-crib, not both"},
      {{"--no-crib", "--merge", "file"}, "", "--merge combines the outputs of shards; it takes no --no-crib"},
      {{"--no-crib", "--rings", "01,01,01"}, cipher, "--rings cannot be given with --no-crib"},
      {{"--no-crib"}, "12345 -", "the message holds no letters to search"},
  };
  for (const Refusal& refusal : refusals) {
    const core_test::Result r = Ziffra(refusal.args, refusal.input);
    EXPECT_EQ(r.status, 2) << refusal.args[0] << " " << refusal.args.back();
    EXPECT_NE(r.err.find(refusal.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

// --no-crib: the shard that holds the message's wheel order, reflector setting and left
// window finds its setting; the shard's output merges as the crib search's does.
TEST_F(CribCliTest, SearchesWithoutACribInShards) {
  const std::string plain = std::string(kLongReport).substr(0, expects::kNoCribLetters);
  const std::string cipher = Cipher(plain);
  std::vector<std::string> args{"--no-crib", "--shard", expects::kNoCribShard, "--reflector",
                                expects::kNoCribReflector};
  for (const std::string& a : Wheels()) args.push_back(a);
  const core_test::Result shard = Ziffra(args, cipher);
  ASSERT_EQ(shard.status, 0) << shard.err;
  EXPECT_EQ(shard.out.rfind(std::string("# ziffra ") + kName + " --no-crib --wheels ", 0), 0u) << shard.out;
  const std::size_t first = shard.out.find('\n') + 1;
  const std::string best = shard.out.substr(first, shard.out.find('\n', first) + 1 - first);
  EXPECT_NE(best.find("  " + plain.substr(0, 60) + "\n"), std::string::npos) << shard.out;
  core_test::WriteAll(dir.path() / "shard", shard.out);
  const core_test::Result merged = Ziffra({"--merge", (dir.path() / "shard").string()});
  EXPECT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out.substr(0, merged.out.find('\n') + 1), best);
  EXPECT_NE(merged.err.find("warning: shards missing:"), std::string::npos) << merged.err;
  // A short message is searched, with a warning.
  const core_test::Result shortOne = Ziffra({"--no-crib", "--shard", "1/5000", "--quiet"}, cipher.substr(0, 60));
  EXPECT_EQ(shortOne.status, 0) << shortOne.err;
  EXPECT_NE(shortOne.err.find("is short for a search without a crib"), std::string::npos) << shortOne.err;
}

// What --merge makes of files that are not the output of shards, and of shards with nothing
// in them: a bounded reading and a message that says which.
TEST_F(CribCliTest, MergeSaysWhatIsWrongWithAFile) {
  const std::string head = std::string("# ziffra ") + kName + " --crib WETTER --top 5 message of 95 letters 0 format 2 shard 1/1\n";
  const std::string key = "--key \"" + std::string(kReference.reflectorNames[0]) + " I II III " +
                          (kModel.hasFourthWindow ? "01 " : "") + "01 01 01";
  const std::string tail = "\" --ground " + Shown("AAA") + "  ";
  const std::string earlier = std::string("# ziffra ") + kName + " --crib WETTER --top 5 message of 95 letters 0 shard 1/1\n";
  const std::string other = "x" + std::string(kName);  // a model of another build
  struct Bad {
    std::string text, says;
    int status;
  };
  const std::vector<Bad> bads = {
      {"", "is empty: no shard output in it", 2},
      {"\n\n", "holds no shard output", 2},
      {key + tail + "0.050000  -4.000000  ABC\n", "no shard's header before it", 2},
      {head + std::string(5000, 'A') + "\n", "a line longer than 1024 characters", 2},
      {head + std::string(1 << 20, 'A'), "a line longer than 1024 characters", 2},
      {head + key + " AB AC" + tail + "0.050000  -4.000000  ABC\n", "not a candidate line", 2},
      {head + key + " AA" + tail + "0.050000  -4.000000  ABC\n", "not a candidate line", 2},
      // A line without a reading, or of the earlier format under this one's header; a format to come.
      {head + key + tail + "0.050000  ABC\n", "not a candidate line", 2},
      {earlier + key + tail + "0.050000  -4.000000  ABC\n", "not a candidate line", 2},
      {"# ziffra " + std::string(kName) + " --crib WETTER --top 5 message of 95 letters 0 format 3 shard 1/1\n",
       "candidate lines of format \"3\", which this ziffra does not read", 2},
      {"# ziffra " + other + " --crib WETTER --top 5 message of 95 letters 0 shard 1/1\n",
       "the output of a ziffra \"" + other + "\" search, not of ziffra " + kName, 2},
      {head, "no setting stands the crib in the shards given", 1},
  };
  for (const Bad& bad : bads) {
    core_test::WriteAll(dir.path() / "shard", bad.text);
    const core_test::Result r = Ziffra({"--merge", (dir.path() / "shard").string()});
    EXPECT_EQ(r.status, bad.status) << bad.says << ": " << r.err;
    EXPECT_NE(r.err.find(bad.says), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 300u) << bad.says;  // a bad line is quoted in part
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  const core_test::Result folder = Ziffra({"--merge", dir.path().string()});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("cannot read"), std::string::npos) << folder.err;
  EXPECT_NE(Ziffra({"--merge", "/dev/null"}).err.find("/dev/null is empty"), std::string::npos);
}

// The merge as the tool runs it, in this process: "-" is the input stream it was handed, and
// every file it opened is closed again, also when a bad one stops it.
TEST_F(CribCliTest, MergeReadsTheStreamItIsGivenAndClosesItsFiles) {
  auto head = [](int shard) {
    return std::string("# ziffra ") + kName + " --crib WETTER --top 5 message of 95 letters 0 format 2 shard " +
           std::to_string(shard) + "/2\n";
  };
  const std::string wheels = std::string(kReference.reflectorNames[0]) + " I II III " + (kModel.hasFourthWindow ? "01 " : "");
  const std::string ground = "\" --ground " + Shown("AAA") + "  ";
  auto line = [&](const char* rings, const char* scoreAndText) {
    return "--key \"" + wheels + rings + ground + scoreAndText + "\n";
  };
  const std::string first = (dir.path() / "first").string(), bad = (dir.path() / "bad").string();
  core_test::WriteAll(first, head(1) + line("01 01 01", "0.120000  -4.000000  ABC"));
  core_test::WriteAll(bad, head(2) + "not a candidate\n");
  auto openFiles = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
  };
  auto text = [](std::FILE* f) {
    std::string all;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) all += static_cast<char>(c);
    return all;
  };
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_TRUE(in && out && err);
  std::fputs((head(2) + line("01 01 02", "0.110000  -4.000000  ABD")).c_str(), in);
  std::rewind(in);
  CribOptions options;
  options.merge = options.quiet = true;
  options.files = {first.c_str(), "-"};
  const long before = openFiles();
  EXPECT_EQ(RunCrib(options, in, out, err), 0) << text(err);
  EXPECT_EQ(text(out), line("01 01 01", "0.120000  -4.000000  ABC") + line("01 01 02", "0.110000  -4.000000  ABD"));
  options.files = {first.c_str(), bad.c_str()};
  EXPECT_EQ(RunCrib(options, in, out, err), 2);
  EXPECT_NE(text(err).find("bad:2: not a candidate line"), std::string::npos) << text(err);
  EXPECT_EQ(openFiles(), before);
  for (std::FILE* f : {in, out, err}) std::fclose(f);
}

// Merged candidates: one line for each setting, and a word on how they compare with random
// letters, whose score the line gives.
TEST_F(CribCliTest, MergeKeepsEachSettingOnceAndJudgesTheBest) {
  const std::string head = std::string("# ziffra ") + kName + " --crib WETTER --top 5 message of 95 letters 0 format 2 shard 1/1\n";
  const std::string ground = "\" --ground " + Shown("AAA") + "  ";
  const std::string wheels = std::string(kReference.reflectorNames[0]) + " I II III " + (kModel.hasFourthWindow ? "01 " : "");
  auto line = [&](const std::string& rings, const char* score) {
    return "--key \"" + wheels + rings + ground + score + "  -4.000000  ABC\n";
  };
  core_test::WriteAll(dir.path() / "shard",
                      head + line("01 01 01", "0.120000") + line("01 01 02", "0.110000") + line("01 01 01", "0.100000"));
  const core_test::Result strong = Ziffra({"--merge", (dir.path() / "shard").string()});
  EXPECT_EQ(strong.status, 0) << strong.err;
  EXPECT_EQ(strong.out, line("01 01 01", "0.120000") + line("01 01 02", "0.110000"));
  EXPECT_NE(strong.err.find("random letters would score about 0.044379"), std::string::npos) << strong.err;
  EXPECT_EQ(strong.err.find("warning"), std::string::npos) << strong.err;

  core_test::WriteAll(dir.path() / "shard", head + line("01 01 01", "0.051000"));
  const core_test::Result weak = Ziffra({"--merge", (dir.path() / "shard").string(), "--quiet"});
  EXPECT_EQ(weak.status, 0) << weak.err;
  EXPECT_NE(weak.err.find("warning: no candidate stands clearly above random letters (they would score about 0.044379"),
            std::string::npos)
      << weak.err;
}

// Shards of the earlier format, whose lines carry no reading of the whole message, merge with a
// warning, their candidates ordered by the language of the letters the lines show; among shards
// of this format they are refused.
TEST_F(CribCliTest, MergeReadsShardsOfTheEarlierFormatAlone) {
  const std::string search = std::string("# ziffra ") + kName + " --crib WETTER --top 5 message of 95 letters 0 ";
  const std::string wheels = std::string(kReference.reflectorNames[0]) + " I II III " + (kModel.hasFourthWindow ? "01 " : "");
  auto line = [&](const char* rings, const std::string& rest) {
    return "--key \"" + wheels + rings + "\" --ground " + Shown("AAA") + "  " + rest + "\n";
  };
  const std::string german = std::string(kPlain).substr(0, 60);
  core_test::WriteAll(dir.path() / "first",
                      search + "shard 1/2\n" + line("01 01 01", "0.120000  QXZJQXZJVKQXZJ") + line("01 01 02", "0.110000  " + german));
  const core_test::Result r = Ziffra({"--merge", (dir.path() / "first").string(), "--quiet"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind(line("01 01 02", "0.110000  " + ReadingText(LanguageReading(german)) + "  " + german), 0), 0u)
      << r.out;
  EXPECT_NE(r.err.find("warning: the shards' lines are of format 1"), std::string::npos) << r.err;
  core_test::WriteAll(dir.path() / "second", search + "format 2 shard 2/2\n" + line("01 01 03", "0.110000  -4.000000  ABC"));
  const core_test::Result mixed = Ziffra({"--merge", (dir.path() / "first").string(), (dir.path() / "second").string()});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_NE(mixed.err.find("second:1: a shard whose lines are of format 2 among shards of format 1"), std::string::npos)
      << mixed.err;
}

}  // namespace
}  // namespace ZIFFRA_NS
