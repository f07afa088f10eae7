// How pictures become a sequence: one size for all frames with the black
// margin their step needs, at most 39 frames an effect (split into several
// effects, or thinned evenly), and the timing of each effect.
#ifndef TOVIK_TOOLS_IMPORT_PLAN_H
#define TOVIK_TOOLS_IMPORT_PLAN_H

#include <string>
#include <vector>

#include "tools/import/art.h"

namespace importer {

// The pictures cut to the smallest rectangle that holds every picture's
// non-black pixels, then given margin black pixels on every side. Throws
// ArtError when the pictures differ in size or are black all over.
std::vector<Picture> Framed(const std::vector<Picture>& pictures, int margin);

// count pictures picked evenly from all of them (the first always), each
// shown for the delays of those it stands for, so the whole lasts as long.
std::vector<Picture> Thinned(const std::vector<Picture>& pictures, int count);
// Which of n pictures Thinned(pictures, count) keeps, a flag each.
std::vector<bool> ThinnedKeeps(size_t n, int count);

struct EffectPlan {
    int holdCount = 2;
    std::vector<int> frames;  // 0-based picture numbers, in the order listed
    // Its section's name; empty: the sequence's name, numbered when there
    // are several effects.
    std::string section;
    int step = -1;     // -1: the sequence's step
    std::string mode;  // empty: the sequence's mode
};

// The effects for pictures shown for these passes each: one while the
// listing fits maxListed slots, else as few effects as that allows, of
// pictures following each other, as even as can be.
std::vector<EffectPlan> EffectsFor(const std::vector<int>& passes, int maxListed);

}  // namespace importer

#endif
