#pragma once
// The command-line tool over one model's machine. cli.cpp is built once per model, so
// each model's namespace has its own RunCli; main picks one by the model argument.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

// The models of the build in words ("rail or serv"), given by the build.
#ifndef ZIFFRA_CLI_MODELS
#error "ZIFFRA_CLI_MODELS must be defined by the build"
#endif
inline constexpr const char* kCliModelNames = ZIFFRA_CLI_MODELS;

// The usage text shared by every model. Each option has its entry in the manual page,
// packaging/ziffra.1, as tests/core/manual_test.cpp checks.
inline constexpr const char* kCliUsage =
    "usage: ziffra MODEL [OPTIONS] [FILE...]      MODEL is " ZIFFRA_CLI_MODELS "\n"
    "  --settings FILE    the settings file to read (default: the desktop program's own, so\n"
    "                     its last setting); never written. --settings /dev/null gives the\n"
    "                     machine's defaults instead: wheels I II III, reflector B (rail UKW),\n"
    "                     rings and ground A, no plugs\n"
    "  --key \"LINE\"       a whole key-sheet line: the reflector, the wheels left to right,\n"
    "                     the rings, the plugboard pairs (serv), e.g. serv\n"
    "                     \"B I II III 01 01 01 AV BS CG\", rail \"UKW III I II 03 02 26 17\"\n"
    "                     (the reflector's ring first); the ground stays --ground\n"
    "  --wheels LIST      wheel order, left to right, e.g. \"II IV V\" or II,IV,V\n"
    "  --reflector NAME   B or C (serv), UKW (rail)\n"
    "  --rings LIST       ring settings, left to right; rail puts the reflector first\n"
    "  --ground LIST      ground setting (the window letters at the message start), same order\n"
    "  --plugs \"AV BS\"    plugboard pairs (serv)\n"
    "  --group N          output group length, 4 or 5 (default 5)\n"
    "  --period           print the rotor period report of the setting instead of enciphering\n"
    "  --trace            print the signal path of each key instead of the groups: the window\n"
    "                     letters after the step, the contact (01 to 26) where the signal\n"
    "                     enters each part, and the lamp; a \"-\" line shows the step alone\n"
    "  --crib TEXT[@N]    search for the setting instead of enciphering: TEXT is a guess of\n"
    "                     plain text in the message (the crib), at letter N (0 = the first)\n"
    "                     or wherever it can stand; prints the best candidates as options to\n"
    "                     paste back: --key \"...\" --ground ..., the score, the message's start.\n"
    "                     --wheels and --reflector, when given, narrow the search\n"
    "  --no-crib          search for the setting from the cipher text alone, with no crib;\n"
    "                     prints candidates as --crib does. It needs long messages: serv\n"
    "                     about 250 letters or more, rail about 100\n"
    "  --top N            candidates shown (default 5)\n"
    "  --threads N        threads of the search (default: one per core)\n"
    "  --shard I/N        search only the I-th of N equal slices, for --merge\n"
    "  --merge FILE...    the best candidates of the shards' outputs together\n"
    "  --quiet            no progress line and no list of the crib's places\n"
    "  --help, --version\n"
    "Options may come before MODEL. A LIST is letters, one per position (BLA, rail ABLA), or\n"
    "numbers 1 to 26 or letters separated by blanks or commas (\"02 21 12\", 02,21,12).\n"
    "Input is the FILEs in order, or standard input: letters are enciphered, \"-\" steps the\n"
    "wheels and is written as \"-\", all else is dropped.\n"
    "Example, to check against any other simulator of the machine: wheels I II III,\n"
    "reflector B, rings 01 01 01, no plugs, ground AAA; AAAAA gives BDZGO:\n"
    "  echo AAAAA | ziffra serv --settings /dev/null --key \"B I II III 01 01 01\" --ground AAA\n";

inline constexpr const char* kCliVersion = "ziffra 1.0.0\n";

// The options that take a value, as "--name VALUE" or "--name=VALUE".
inline constexpr std::string_view kCliValueOptions[] = {"--settings", "--key",  "--wheels", "--reflector",
                                                        "--rings",    "--ground", "--plugs", "--group",
                                                        "--crib",     "--top",    "--threads", "--shard"};

inline bool CliOptionTakesValue(std::string_view arg) {
  for (std::string_view name : kCliValueOptions)
    if (arg == name) return true;
  return false;
}

// Where the model stands among the arguments, options before it allowed: the first
// argument that is neither an option nor an option's value; 0 when there is none.
inline int CliModelArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return i + 1 < argc ? i + 1 : 0;
    if (arg.empty() || arg[0] != '-' || arg == "-") return i;
    if (CliOptionTakesValue(arg)) ++i;
  }
  return 0;
}

// Writes a whole text and flushes it: exit status 0, or 1 with the reason when the
// output could not be written.
inline int PrintCliText(const char* text, std::FILE* out, std::FILE* err) {
  if (std::fputs(text, out) >= 0 && std::fflush(out) == 0) return 0;
  std::fprintf(err, "ziffra: cannot write the output: %s\n", std::strerror(errno));
  return 1;
}

// Exit status: 0 done, 1 a file could not be read or written, 2 a bad command line.
// argv holds the arguments other than the model, argv[0] the program. Each model's
// namespace has one (programs/ziffra/models.h, made by the build):
// int RunCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);
