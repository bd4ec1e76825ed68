#pragma once
// The breaking search: finds the settings under which a crib, a guess of plain text,
// enciphers to the cipher text at its place, on as many threads as asked, over one shard
// of the wheel orders and positions or all of them.
#include <cstdint>
#include <functional>
#include <vector>

#include "breaking/candidate.h"
#include "breaking/scrambler.h"
#include "machine/model.h"

namespace ZIFFRA_NS {

struct CribQuery {
  std::vector<std::uint8_t> cipher, crib;  // letters 0..25
  // The key presses each cipher letter took: 1, and 1 more for each bare step ("-") before
  // it. Empty: 1 each.
  std::vector<int> presses;
  std::vector<int> places;                 // where the crib may stand (CribPlaces)
  int wheels[3] = {-1, -1, -1};            // a wheel given for left, middle, right; -1 any
  int reflector = -1;                      // a reflector given; -1 any
  int threads = 1;
  int shard = 0, shards = 1;               // search the shard-th of `shards` equal slices
  std::size_t top = 5;                     // candidates to keep
};

struct CribProgress {
  long done = 0, total = 0;  // slices of the search finished and in all
  long stops = 0;            // positions that stood the crib test so far
};

// The wheel orders a search goes through: every reflector and order of three wheels, or
// those that the query's wheels and reflector allow.
std::vector<WheelOrder> Orders(const CribQuery& query);

// The places where the crib can stand: no letter enciphers to itself, so nowhere where a
// crib letter meets the same cipher letter, and nowhere across a bare step (presses as in
// CribQuery).
std::vector<int> CribPlaces(const std::vector<std::uint8_t>& cipher, const std::vector<std::uint8_t>& crib,
                            const std::vector<int>& presses = {});

// What the search will meet, judged before it starts from a sample of menu tests (a
// position of the wheels with one motion of the middle wheel in the crib) at random
// positions: the tests in all, and how many of them will stand and need a completion.
struct CribOutlook {
  double tests = 0, standing = 0;
  int samples = 0, stood = 0;  // the tests sampled, and the guesses that stood in them
  double seconds = 0;          // processor seconds of the whole search, from the sample's times
};
CribOutlook LookAhead(const CribQuery& query);

// Runs the search; calls progress on the calling thread now and then, and once at the end.
// Returns the best `top` candidates, best first (ChooseCandidates).
std::vector<CribCandidate> SearchCrib(const CribQuery& query,
                                      const std::function<void(const CribProgress&)>& progress = {});

// The same search, returning the candidates the best are chosen from (the best
// LanguagePool(top) by score, best first): what a shard keeps, so that choosing from the
// candidates of all shards together gives the candidates of one search.
std::vector<CribCandidate> SearchCribPool(const CribQuery& query,
                                          const std::function<void(const CribProgress&)>& progress = {});

}  // namespace ZIFFRA_NS
