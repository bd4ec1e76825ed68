// ziffra MODEL --crib and --merge as a user runs them: the candidates' lines, shards merged
// into the list of one run, and the refusals of bad input.
#include <string>
#include <vector>

#include "support.h"
#include "tests/model.h"

namespace ZIFFRA_NS {
namespace {

// Enciphers a known text with the ziffra program, then has the program search for the setting from
// a crib and checks the candidates it prints. The fixture supplies the cipher and the options that
// narrow the search. One test feeds a printed candidate back as options, another splits the search
// into shards, stores their output in files and merges them, and the last checks that bad requests
// end with status 2 and no output.
constexpr const char* kModel = kServ ? "serv" : "rail";
constexpr const char* kPlain =
    "WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWESTWINDSTAERKEVIERBISFUENFSICHTWEITE";

class CribCliTest : public MachineTest {
 protected:
  core_test::Result Ziffra(const std::vector<std::string>& args, const std::string& input = "") {
    std::vector<std::string> line{kModel};
    line.insert(line.end(), args.begin(), args.end());
    return core_test::RunCommand(dir.path(), core_test::CommandLine(std::string(ZIFFRA_BIN_DIR) + "/ziffra", line),
                                 input);
  }
  // The plain text enciphered by the tool with a setting of 10 plugs (serv).
  std::string Cipher() {
    const std::vector<std::string> setting =
        kServ ? std::vector<std::string>{"--wheels", "II,V,I", "--reflector", "C", "--rings", "05,17,09",
                                         "--ground", "QKD", "--plugs", "AV BS CG DL FU HZ IN KM OW RX"}
              : std::vector<std::string>{"--wheels", "III,I,II", "--rings", "03,02,26,17", "--ground", "AQKD"};
    // The empty settings file leaves the options below alone to decide the setting, so repeated
    // calls give the same cipher.
    std::vector<std::string> args{"--settings", "/dev/null"};
    args.insert(args.end(), setting.begin(), setting.end());
    return Ziffra(args, kPlain).out;
  }
  // Fixing the wheel order keeps the search short. The reflector stays open, so for serv the
  // search has to find C by itself.
  std::vector<std::string> Wheels() const {
    return {"--wheels", kServ ? "II,V,I" : "III,I,II", "--threads", "4", "--quiet"};
  }
};

TEST_F(CribCliTest, PrintsCandidatesThatBeginWithTheirOptions) {
  std::vector<std::string> args{"--crib", "dienachtvomzwoelf@17"};
  for (const std::string& a : Wheels()) args.push_back(a);
  const core_test::Result r = Ziffra(args, Cipher());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string first = r.out.substr(0, r.out.find('\n'));
  // For serv the line shows rings 01 01 although Cipher used 05 and 17. Turning a ring and its
  // start position together leaves the wiring in place, so different options can decipher alike.
  EXPECT_EQ(first.rfind(kServ ? "--key \"C II V I 01 01 " : "--key \"UKW III I II 01 01 ", 0), 0u) << first;
  // Among the candidates, the true one with the message's start.
  EXPECT_NE(r.out.find("  WETTERBERICHTFUERDIENACHTVOMZWOELFTENAUFDENDREIZEHNTENNORDWE\n"), std::string::npos) << r.out;
  EXPECT_TRUE(r.err.empty()) << r.err;  // quiet, and no terminal for a progress line

  // Each line's options, pasted back, decipher the message as the line shows it.
  const std::size_t close = first.find('"', 7), end = first.find(' ', first.find("--ground ") + 9);
  // The line opens with --key and a quote, 7 characters, and 11 more lie between the closing quote
  // and the ground value: the quote, a space, --ground and a space.
  const std::string key = first.substr(7, close - 7), ground = first.substr(close + 11, end - close - 11);
  // The deciphered start is the last field and has no blanks in it, so it begins after the line's
  // last space.
  const std::string shown = first.substr(first.rfind(' ') + 1);
  const core_test::Result again = Ziffra({"--settings", "/dev/null", "--key", key, "--ground", ground}, Cipher());
  // The tool writes groups while the candidate's line shows 60 letters unbroken, so blanks and
  // newlines must go before the two are compared.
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
    // A fresh copy each time, so that only one --shard is on the line.
    std::vector<std::string> shard = args;
    shard.insert(shard.end(), {"--shard", std::to_string(i) + "/3"});
    const core_test::Result r = Ziffra(shard, cipher);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("# ziffra ", 0), 0u) << r.out;
    const std::string file = (dir.path() / ("shard" + std::to_string(i))).string();
    core_test::WriteAll(file, r.out);
    merge.push_back(file);
  }
  merge.insert(merge.end(), {"--top", "4"});
  const core_test::Result merged = Ziffra(merge);
  EXPECT_EQ(merged.status, 0) << merged.err;
  // Four per shard are enough for this: a candidate among the best four overall is also among the
  // best four of its own shard.
  EXPECT_EQ(merged.out, whole.out);
  // Asked for more than the shards kept, the merge says so.
  std::vector<std::string> wider(merge.begin(), merge.end() - 2);
  // For six they may not be: a shard holding five of the best six has already dropped one of them.
  wider.insert(wider.end(), {"--top", "6"});
  EXPECT_NE(Ziffra(wider).err.find("the shards kept their best 4 each"), std::string::npos);
  // A shard of another search is refused.
  core_test::WriteAll(dir.path() / "other", "# ziffra serv --crib OTHER message of 9 letters 00000000 shard 1/3\n");
  merge.push_back((dir.path() / "other").string());
  EXPECT_EQ(Ziffra(merge).status, 2);
}

TEST_F(CribCliTest, RefusesCribsThatCannotBeSearched) {
  const std::string cipher = Cipher();
  struct Refusal {
    std::vector<std::string> args;
    std::string input, says;
  };
  // No letter is ever enciphered as itself, so a crib of A's fits nowhere in a message of A's, and
  // AB@0 fails where its A meets the A of ACCC. Places count from 0: WETTER@93 would need letters
  // 93 to 98, but the message ends at 94.
  const std::vector<Refusal> refusals = {
      {{"--crib", std::string(kPlain) + "X"}, cipher, "the crib has 96 letters, the message only 95"},
      {{"--crib", "WETTER BERICHT"}, cipher, "a crib is letters A to Z only"},
      {{"--crib", "WETTER1"}, cipher, "a crib is letters A to Z only"},
      {{"--crib", "AAAA"}, "AAAAAAAA", "the crib can stand nowhere"},
      {{"--crib", "WETTER@93"}, cipher, "runs past the end of the message"},
      {{"--crib", "AB@0"}, "ACCC", "cannot stand at letter 0: its A would meet A"},
      {{"--crib", "WETTER@x"}, cipher, "must be a letter number"},
      {{"--crib", "WETTER", "--shard", "4/3"}, cipher, "--shard \"4/3\" must be I/N"},
      {{"--crib", "WETTER", "--top", "0"}, cipher, "--top \"0\" must be"},
      {{"--crib", "WETTER", "--ground", "AAA"}, cipher, "--ground cannot be given with --crib"},
      {{"--merge"}, "", "--merge needs the files"},
  };
  for (const Refusal& refusal : refusals) {
    const core_test::Result r = Ziffra(refusal.args, refusal.input);
    EXPECT_EQ(r.status, 2) << refusal.args[0] << " " << refusal.args.back();
    EXPECT_NE(r.err.find(refusal.says), std::string::npos) << r.err;
    // A refusal must come before any candidate is printed, so that nobody takes a partial list for
    // a result.
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
}  // namespace ZIFFRA_NS
