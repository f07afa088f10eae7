/*
 * Draws reals by stepping the shared RandSeed, so draw order matters.
 */
#include "seqdata/random.h"

#include "anim/state/sequence_state.h"

double RandomReal() {
    RandSeed = NextRandomSeed(RandSeed);
    return static_cast<double>(RandSeed) / 4294967296.0;
}
