#pragma once
// What ZIFFRAIL's tests expect that is the model's own: published vectors and the values
// its tests compare against. The reference machine's wirings, which the tests check the
// program against, are kept apart from it (tests/reference/machine.h).

namespace ZIFFRA_NS::expected {

// The tests' published values and texts are the railway machine's.
inline constexpr bool kServiceValues = false;

// At the machine's defaults (wheels I II III, reflector and every ring and window at A),
// AAAAA enciphers to ZBIJB.
inline constexpr const char* kDefaultsVector[2] = {"AAAAA", "ZBIJB"};

}  // namespace ZIFFRA_NS::expected
