// Text: a length-counted string of at most 255 single-byte characters.
// Assigning or joining keeps the first 255 characters and drops the rest.
// Chars always holds a NUL after the last character, so a Text can be
// handed to the platform as it is. The record holds Texts, so the type sits
// beside it; the helpers that make and join them are in seqdata/text.h.
#ifndef TOVIK_ANIM_STATE_TEXT_H
#define TOVIK_ANIM_STATE_TEXT_H

const int MaxTextLength = 255;

struct Text {
    unsigned char Len;
    char Chars[MaxTextLength + 1];
};

#endif
