// The text helpers: making, joining and comparing Texts (anim/state/text.h).
#ifndef TOVIK_SEQDATA_TEXT_H
#define TOVIK_SEQDATA_TEXT_H

#include "anim/state/text.h"

Text MakeText(const char* chars);
Text Join(const Text& first, const Text& second);
Text Join(const Text& first, const char* second);
bool TextEquals(const Text& text, const char* chars);

#endif
