#include "seqdata/random.h"

#include "anim/state/sequence_state.h"

double RandomReal() {
    // A linear congruential step modulo 2^32: unsigned arithmetic wraps by
    // definition.
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<double>(RandSeed) / 4294967296.0;
}
