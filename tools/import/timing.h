// Frame delays turned into the sequence's terms: one Speed for the whole
// sequence (the milliseconds waited after each pass) and, for each frame, a
// number of passes. A frame stays (hold count - 1) passes, and the hold
// count is one per effect, so a frame of more passes than the others is
// listed more than once.
#ifndef TOVIK_TOOLS_IMPORT_TIMING_H
#define TOVIK_TOOLS_IMPORT_TIMING_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace importer {

struct Timing {
    int speed = 0;            // milliseconds a pass
    std::vector<int> passes;  // for each frame, at least 1
    // Frames whose time was rounded: "frame 3: 70 ms shown as 76 ms".
    std::vector<std::string> rounded;
};

// The Speed and passes for frames of these delays (each 1 ms or more). One
// delay for all: Speed is that delay and each frame one pass. Different
// delays: their greatest common divisor, the one Speed that shows every
// delay exactly, when it is at least half the shortest delay (Speed is the
// sprite's pace too) and its passes fit: they number no more than
// slotBudget in all, or, with effectsFor (the effects a plan of passes
// takes), they take no more effects than the rounded timing would.
// Otherwise the whole Speed from there up whose passes come closest to the
// delays within that budget. With fits, only passes it takes are taken (one
// effect for each of several animations).
Timing TimingFor(const std::vector<int>& delays, int slotBudget,
                 const std::function<size_t(const std::vector<int>& passes)>& effectsFor = {},
                 const std::function<bool(const std::vector<int>& passes)>& fits = {});

// The hold count and the times each frame is listed for frames of these
// passes: the passes' greatest common divisor c gives hold count c + 1.
struct Holds {
    int holdCount = 2;
    std::vector<int> listed;  // for each frame, at least 1
};
Holds HoldsFor(const std::vector<int>& passes);

}  // namespace importer

#endif
