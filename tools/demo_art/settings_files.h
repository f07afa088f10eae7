// The text files that tie the frames together: the sequence listing the
// effects and the saver's settings naming that sequence.
#pragma once

#include <string>
#include <vector>

#include "sprite.h"

namespace demo_art {

// The file name of frame index (from 0) of an effect, e.g. "coin01.bmp".
std::string frame_file(const Effect& effect, int index);

// The name a sequence gives to that frame, relative to tovik/, with the
// platform's "\" between folder and file, e.g. "coin\coin01.bmp".
std::string frame_name(const Effect& effect, int index);

// The sequence file: [Index] with the pause after each frame and the effect
// list, then one section per effect. Lines end in CR LF.
std::string sequence_text(const std::vector<Effect>& effects, int speed);

// The settings file choosing sequence `current`. Lines end in CR LF.
std::string settings_text(const std::string& current);

}  // namespace demo_art
