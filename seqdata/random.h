#ifndef TOVIK_SEQDATA_RANDOM_H
#define TOVIK_SEQDATA_RANDOM_H

// The one pseudo-random source: the next real in [0, 1). Steps RandSeed.
double RandomReal();

#endif
