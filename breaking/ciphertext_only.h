#pragma once
// The breaking search from the cipher text alone, with no crib. Every wheel order, window
// setting and ring of the right wheel is scored by the index of coincidence of the message
// it deciphers (on a machine with a plugboard, with the plugs climbed for it from none); the
// best few of each slice are completed: the rings, then the plugs, climbed by how well the
// message reads as German. Sharded and threaded as the crib search is.
#include <functional>
#include <vector>

#include "breaking/candidate.h"
#include "breaking/search.h"

namespace ZIFFRA_NS {

// Window settings of each slice (a wheel order, a reflector setting and a left window) that
// are completed.
inline constexpr int kCompletedPerSlice = 8;

// Searches the query's cipher text (its crib and places are not used); calls progress on
// the calling thread now and then, and once at the end. Returns the best `top` candidates,
// best first (ChooseCandidates).
std::vector<CribCandidate> SearchCipherText(const CribQuery& query,
                                            const std::function<void(const CribProgress&)>& progress = {});

// The same search, returning the candidates the best are chosen from, as SearchCribPool does
// for the crib search: what a shard keeps.
std::vector<CribCandidate> SearchCipherTextPool(const CribQuery& query,
                                                const std::function<void(const CribProgress&)>& progress = {});

// Processor seconds the query's search will take, judged by timing a sample of its work.
double CipherTextSeconds(const CribQuery& query);

}  // namespace ZIFFRA_NS
