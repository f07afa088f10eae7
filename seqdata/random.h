#ifndef TOVIK_SEQDATA_RANDOM_H
#define TOVIK_SEQDATA_RANDOM_H

#include <cstdint>

// The generator's step, a linear congruential one modulo 2^32: the seed
// becomes seed * RandomFactor + RandomIncrement (unsigned arithmetic wraps by
// definition). One place for the program, the tools and the tests.
constexpr uint32_t RandomFactor = 134775813u;
constexpr uint32_t RandomIncrement = 1u;

constexpr uint32_t NextRandomSeed(uint32_t seed) {
    return seed * RandomFactor + RandomIncrement;
}

// The seed whose next step is `seed`. The factor is odd, so it has an
// inverse modulo 2^32 (Newton's step doubles the correct low bits each time).
constexpr uint32_t PreviousRandomSeed(uint32_t seed) {
    uint32_t inverse = RandomFactor;
    for (int i = 0; i < 5; ++i) inverse *= 2u - RandomFactor * inverse;
    return (seed - RandomIncrement) * inverse;
}

// The one pseudo-random source: the next real in [0, 1). Steps RandSeed.
double RandomReal();

#endif
