// The whole sequence planned from the art's animations: each animation made
// ready on its own (its delays, its blank frames, --mode still, --max-frames,
// its own size and black margin), then one Speed for all of them and each
// animation's effects with their hold counts.
#ifndef TOVIK_TOOLS_IMPORT_SEQUENCE_PLAN_H
#define TOVIK_TOOLS_IMPORT_SEQUENCE_PLAN_H

#include <string>
#include <vector>

#include "tools/import/art.h"
#include "tools/import/import_options.h"
#include "tools/import/plan.h"

namespace importer {

struct SequencePlan {
    int speed = 0;
    std::vector<Picture> pictures;    // every animation's frames, framed, in order
    std::vector<EffectPlan> effects;  // each naming its pictures
    struct Part {
        std::string label;
        size_t frames = 0;
        int width = 0, height = 0, margin = 0;
        size_t firstEffect = 0, effectCount = 0;
    };
    std::vector<Part> parts;  // one for each animation
};

// Throws ArtError naming the file for art that cannot be taken (frames of
// one animation of different sizes, or black all over). What it decided
// for the author (frames left out, thinned, split, delays rounded) goes
// into notes.
// Effects' sections are named after the sequence's name.
SequencePlan PlanSequence(std::vector<Animation> animations, const ImportOptions& options,
                          const std::string& name, std::vector<std::string>& notes);

}  // namespace importer

#endif
