// Makes the table of German letter quadgrams (breaking/language_table.h) from German
// running text:
//   make_language TEXT_FOLDER OUT.cpp
// Every regular file in the folder is read as UTF-8 text and converted as an operator wrote
// it (operator_text.h); files of pictures made of characters are left out, since their
// letters are no language.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "breaking/language_table.h"
#include "resources/tools/operator_text.h"

namespace {

constexpr int kScale = 32;  // cost steps per power of ten: a seen quadgram's cost stays below 255

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_language TEXT_FOLDER OUT.cpp\n");
    return 2;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !entry.is_symlink() && entry.path().extension() != ".dat" &&
        name.find("ascii") == std::string::npos)
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // the same bytes from every build
  std::vector<double> counts(language_table::kQuadgrams, 0.0);
  double total = 0;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string letters = operator_text::Convert(text);
    for (std::size_t i = 0; i + 4 <= letters.size(); ++i) {
      int index = 0;
      for (std::size_t k = i; k < i + 4; ++k) index = index * 26 + (letters[k] - 'A');
      counts[static_cast<std::size_t>(index)] += 1;
      total += 1;
    }
  }
  if (total < 100000) {
    std::fprintf(stderr, "make_language: too little text in %s (%.0f quadgrams)\n", argv[1], total);
    return 1;
  }
  std::ostringstream out;
  out << "// Made by make_language from " << files.size() << " files, " << static_cast<long>(total)
      << " quadgrams.\n#include \"breaking/language_table.h\"\n\nnamespace language_table {\n\n"
      << "extern const int kQuadgramScale = " << kScale << ";\n"
      << "extern const std::uint8_t kQuadgramCost[kQuadgrams] = {";
  for (int q = 0; q < language_table::kQuadgrams; ++q) {
    const double share = std::max(counts[static_cast<std::size_t>(q)], 0.1) / total;
    const long cost = std::min(255L, std::lround(-std::log10(share) * kScale));
    out << (q == 0 ? "\n" : q % 32 ? "," : ",\n") << cost;
  }
  out << "};\n\n}  // namespace language_table\n";
  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
