// Text: a length-counted string of at most 255 single-byte characters.
// Assigning or joining keeps the first 255 characters and drops the rest.
// Chars always holds a NUL after the last character, so a Text can be
// handed to the platform as it is.
#ifndef TOVIK_SEQDATA_TEXT_H
#define TOVIK_SEQDATA_TEXT_H

const int MaxTextLength = 255;

struct Text {
    unsigned char Len;
    char Chars[MaxTextLength + 1];
};

Text MakeText(const char* chars);
Text Join(const Text& first, const Text& second);
Text Join(const Text& first, const char* second);
bool TextEquals(const Text& text, const char* chars);

#endif
