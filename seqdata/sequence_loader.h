#ifndef TOVIK_SEQDATA_SEQUENCE_LOADER_H
#define TOVIK_SEQDATA_SEQUENCE_LOADER_H

#include <windows.h>

#include "anim/state/sequence_state.h"

// Picks an effect of the sequence file named by the settings file at random,
// reads it into seq and loads its frames.
void LoadSequence(HWND window, SequenceState& seq);

#endif
