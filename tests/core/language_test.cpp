// The language score: German written as operators wrote it scores above random letters and
// above itself with a letter wrong, and it orders candidates of close scores; and the
// conversion of running text that the score's table is made from.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "breaking/language.h"
#include "resources/tools/operator_text.h"

namespace ZIFFRA_NS {
namespace {

TEST(OperatorText, WritesTextAsOperatorsDid) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ärger über Öl, süß.", "AERGERXUEBERXOELXSUESS"},
      {"ÄÖÜäöüß", "AEOEUEAEOEUESS"},
      {"Um 1940 Uhr", "UMXEINSNEUNVIERNULLXUHR"},
      {"Ober-Kommando (geheim)!", "OBERKOMMANDOXGEHEIM"},
      {"  Ende.  Neuer\tSatz\r\nda", "ENDEXNEUERXSATZXDA"},  // one X for a run, none in front
      {"Café Zoë; 100%", "CAFXZOXEINSNULLNULL"},               // other letters and signs dropped
      {"\xc3", ""},                                             // a cut-off character
  };
  for (const auto& c : cases) EXPECT_EQ(operator_text::Convert(c.in), c.out) << c.in;
}

const char* const kGerman[] = {
    "ANXOBERKOMMANDOXDERXWEHRMACHTXFEINDLICHEXKRAEFTEXIMXRAUMXSUEDLICHXDESXFLUSSES",
    "WETTERVORHERSAGEXFUERXMORGENXWINDXAUSXNORDWESTXSTAERKEXVIERXSICHTXGUT",
    "ERBITTEXSOFORTIGEXMELDUNGXUEBERXDIEXLAGEXBEIXDERXDRITTENXKOMPANIE",
};

TEST(LanguageScore, GermanAboveRandomAndAboveOneLetterWrong) {
  std::mt19937 random(5);
  for (const std::string german : kGerman) {
    const double score = LanguageScore(german);
    std::string letters = german;
    for (char& c : letters) c = static_cast<char>('A' + random() % 26);
    EXPECT_LT(LanguageScore(letters), score - 2) << german;
    // A letter deciphered wrong, as under a ring or a plug one off.
    for (std::size_t at : {0u, 9u, 30u, 50u}) {
      std::string wrong = german;
      wrong[at] = static_cast<char>('A' + (wrong[at] - 'A' + 10) % 26);
      EXPECT_LT(LanguageScore(wrong), score) << wrong;
    }
  }
  EXPECT_EQ(LanguageScore("ABC"), 0);
  EXPECT_EQ(LanguageScore(std::string(kGerman[0]) + "?!"), LanguageScore(kGerman[0]));  // other characters skipped
}

CribCandidate WithScore(long score, const std::string& text) {
  CribCandidate c;
  c.score = score;
  c.reading = LanguageReading(text);
  c.text = text;
  return c;
}

TEST(LanguageScore, OrdersCandidatesAboveRandomByLanguage) {
  std::string wrong = kGerman[1];
  wrong[12] = 'Q';
  wrong[40] = 'J';
  // The exact text scores a little lower than its near neighbour and goes first; a candidate
  // that scores below random letters stays behind whatever its language.
  std::vector<CribCandidate> candidates{WithScore(90'000, wrong), WithScore(89'000, kGerman[1]),
                                        WithScore(40'000, kGerman[0])};
  RankByLanguage(candidates);
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0].text, kGerman[1]);
  EXPECT_EQ(candidates[1].text, wrong);
  EXPECT_EQ(candidates[2].text, kGerman[0]);
}

}  // namespace
}  // namespace ZIFFRA_NS
