#pragma once
// What ZIFFSERV's tests expect that is the model's own: published vectors and the values
// its tests compare against. The reference machine's wirings, which the tests check the
// program against, are kept apart from it (tests/reference/machine.h).

namespace ZIFFRA_NS::expected {

// The tests' published values and texts are the service machine's.
inline constexpr bool kServiceValues = true;

// At the machine's defaults (wheels I II III, reflector B, rings and ground A, no plugs),
// AAAAA enciphers to BDZGO.
inline constexpr const char* kDefaultsVector[2] = {"AAAAA", "BDZGO"};

}  // namespace ZIFFRA_NS::expected
