#ifndef TOVIK_SETUP_CONFIGURE_H
#define TOVIK_SETUP_CONFIGURE_H

#include <cstdint>

// The /c conversation: the palette prompt and the speed prompts, stored in
// the settings file. Returns the last answer.
int16_t Configure();

#endif
