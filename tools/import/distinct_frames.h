// Frames that are the same picture are one file, listed again wherever
// they play: a GIF that shows twelve pictures in 72 frames writes twelve.
#ifndef TOVIK_TOOLS_IMPORT_DISTINCT_FRAMES_H
#define TOVIK_TOOLS_IMPORT_DISTINCT_FRAMES_H

#include <vector>

#include "tools/import/art.h"
#include "tools/import/plan.h"

namespace importer {

// The distinct pictures, in the order they first play; the effects' frame
// numbers are made those of the distinct pictures.
std::vector<Picture> DistinctFrames(std::vector<Picture> pictures,
                                    std::vector<EffectPlan>& effects);

}  // namespace importer

#endif
