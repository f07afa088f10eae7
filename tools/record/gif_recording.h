// An animated GIF of a run: one picture of the screen every few passes, each
// shown for the time the saver's clock moved until the next.
#ifndef TOVIK_TOOLS_RECORD_GIF_RECORDING_H
#define TOVIK_TOOLS_RECORD_GIF_RECORDING_H

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/surface.h"

struct GifFileType;

// The colours of one picture as GIF holds them: at most 256, and the index
// of each pixel. When the picture has no more than 256 colours, they are
// exactly its own; otherwise they are chosen by median cut, each box of
// similar colours (weighted by how many pixels show them) becoming the mean
// of its colours.
struct GifColours {
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::vector<uint8_t> indices;   // one per pixel, rows top-down
    bool exact = true;
};
GifColours ChooseGifColours(const std::vector<uint32_t>& pixels);

class GifRecording {
public:
    GifRecording() = default;
    GifRecording(const GifRecording&) = delete;
    GifRecording& operator=(const GifRecording&) = delete;
    ~GifRecording();

    // Starts the file; false (with error set) when it cannot be written.
    bool Open(const std::string& path, int width, int height, std::string& error);
    // Adds the screen as it is at virtual time ticks (milliseconds).
    bool Add(const platform::Surface& screen, uint32_t ticks);
    // Writes the last picture, shown for lastMilliseconds, and ends the file.
    bool Close(uint32_t lastMilliseconds, std::string& error);
    long Pictures() const { return pictures_; }

private:
    bool WritePending(uint32_t milliseconds);

    GifFileType* gif_ = nullptr;
    int width_ = 0, height_ = 0;
    std::vector<uint32_t> shown_;  // the screen of the picture before
    // The picture waiting for its delay: the rectangle that changed.
    bool pending_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<uint32_t> changed_;
    GifColours colours_;
    // Where the pictures so far show colours only approximately.
    bool inexact_ = false;
    int inexactLeft_ = 0, inexactTop_ = 0, inexactRight_ = 0, inexactBottom_ = 0;
    uint32_t pendingTicks_ = 0;
    long pictures_ = 0;
    // Milliseconds not yet given to a delay: GIF counts in hundredths of a
    // second, and the rest carries over to the next picture.
    uint32_t carried_ = 0;
    bool failed_ = false;
};

#endif
