#pragma once
// The command-line tool over one model's machine. cli.cpp is built once per model, so
// each model's namespace has its own RunCli; main picks one by the first argument.
#include <cstdio>

// The usage text shared by both models. Each option has its entry in the manual page,
// packaging/ziffra.1, as tests/core/manual_test.cpp checks.
inline constexpr const char* kCliUsage =
    "usage: ziffra MODEL [OPTIONS] [FILE...]      MODEL is serv or rail\n"
    "  --settings FILE    the settings file to read (default: the program's own, found as the\n"
    "                     desktop program finds it); never written\n"
    "  --wheels L,M,R     wheel order, e.g. II,IV,V\n"
    "  --reflector NAME   B or C (serv), UKW (rail)\n"
    "  --rings LIST       ring settings, left to right; rail puts the reflector first\n"
    "  --ground LIST      ground setting (the window letters at the message start), same order\n"
    "  --plugs \"AV BS\"    plugboard pairs (serv)\n"
    "  --group N          output group length, 4 or 5 (default 5)\n"
    "  --period           print the rotor period report of the setting instead of enciphering\n"
    "  --trace            print the signal path of each key instead of the groups: the window\n"
    "                     letters after the step, the contact (01 to 26) where the signal\n"
    "                     enters each part, and the lamp; a \"-\" line shows the step alone\n"
    "  --help, --version\n"
    "A LIST is letters, one per position (BLA, rail ABLA), or a comma-separated list of\n"
    "numbers 1 to 26 or letters (02,21,12). Input is the FILEs in order, or standard input:\n"
    "letters are enciphered, \"-\" steps the wheels and is written as \"-\", all else is dropped.\n";

inline constexpr const char* kCliVersion = "ziffra 1.0.0";

// Exit status: 0 done, 1 a file could not be read or written, 2 a bad command line.
namespace ziffserv {
int RunCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);
}
namespace ziffrail {
int RunCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);
}
