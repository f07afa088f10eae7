// Homes written for the benchmarks: tovik.ini and a sequence folder with one
// effect of square 24-bit frames, each with the black margin the movement
// needs, written by the one bitmap writer.
#ifndef TOVIK_BENCH_BENCH_HOME_H
#define TOVIK_BENCH_BENCH_HOME_H

#include <filesystem>
#include <string>
#include <vector>

namespace tovik_bench {

struct EffectHome {
    int frames = 1;
    int side = 64;   // pixels, margin included
    int step = 4;    // the effect's step
    int speed = 30;  // the sequence's Speed
    std::string mode = "Spin";
};

// Writes the home into folder (tovik.ini, tovik/bench.seq, tovik/fNN.bmp)
// and returns the frame files' paths.
std::vector<std::filesystem::path> WriteEffectHome(const std::filesystem::path& folder,
                                                   const EffectHome& home);

// Writes a home into folder whose sequence lists `effects` effects (as many
// as Items says), each with one frame file of its own, 32x32 at 24 bits:
// tovik.ini, Tovik/many.seq and Tovik/f/fN.bmp, the sequence folder spelt as
// the build installs it. The files' times are set an hour back, as an
// installed sequence's are.
void WriteManyEffectsHome(const std::filesystem::path& folder, int effects);

}  // namespace tovik_bench

#endif
