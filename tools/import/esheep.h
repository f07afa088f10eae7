// Desktop pets' animation files, in eSheep's format: one XML file holding
// the pet's sprite sheet (a PNG in base64, cut into tilesx x tilesy cells)
// and its animations, each a list of cells with a start and an end (the
// pixels it moves a frame and the milliseconds a frame shows), repeat
// counts and what comes after it. Each animation becomes one animation of
// the sequence: its frames, their intervals as delays, and its movement
// where the saver's model has it (a step, or standing still); what the
// saver cannot do is said.
#ifndef TOVIK_TOOLS_IMPORT_ESHEEP_H
#define TOVIK_TOOLS_IMPORT_ESHEEP_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/import/art.h"

namespace importer {

// Whether the file starts as such an animation file does (an <animations>
// element near its start).
bool IsPetAnimations(const std::string& path);

// One animation for each of the file's animations that has frames. Throws
// ArtError naming the file (and the line, for XML it cannot read).
std::vector<Animation> ReadPetAnimations(const std::string& path, std::uint64_t mostBytes,
                                         std::vector<std::string>* notes);

}  // namespace importer

#endif
