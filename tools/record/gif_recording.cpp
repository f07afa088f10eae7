/*
 * Turns a run of screens into an animated GIF that stores only the changed part of each. Add
 * compares a screen with shown_ and keeps the changed rectangle as the pending picture; it is
 * written at the next Add or at Close, because only then is its delay known. ChooseGifColours
 * gives each rectangle its own palette, and a rectangle shown with approximate colours is stored
 * again with the picture after it. Open has to succeed before Add is called, and Close is needed
 * to get the last picture into the file.
 */
#include "tools/record/gif_recording.h"

#include <gif_lib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <array>
#include <unordered_map>

#include "platform/kernel/host_files.h"

namespace {

// Channel 0 is red, 1 green and 2 blue: the shifts are 16, 8 and 0, so 0x123456 gives 0x12, 0x34
// and 0x56.
int Channel(uint32_t colour, int channel) {
    return static_cast<int>((colour >> (16 - 8 * channel)) & 0xFF);
}

// Each box covers its own run of the colour list, and the runs do not overlap, so one box can be
// sorted or cut without disturbing another.
struct Box {
    size_t begin = 0, end = 0;  // a range of the sorted colour list
    uint64_t pixels = 0;
    int widest = 0;  // the channel with the largest spread
    int spread = 0;
};

struct Counted {
    uint32_t colour;
    uint64_t count;
};

// Has to run again whenever a box's range changes. The colours 0x100000 and 0x300010 have spreads
// of 32, 0 and 16, so widest becomes 0 and spread 32; on a tie the earlier channel stays.
void Measure(Box& box, const std::vector<Counted>& colours) {
    std::array<int, 3> low = {255, 255, 255}, high = {0, 0, 0};
    box.pixels = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        box.pixels += colours[i].count;
        for (int c = 0; c < 3; ++c) {
            low[static_cast<size_t>(c)] =
                std::min(low[static_cast<size_t>(c)], Channel(colours[i].colour, c));
            high[static_cast<size_t>(c)] =
                std::max(high[static_cast<size_t>(c)], Channel(colours[i].colour, c));
        }
    }
    // Starting below zero lets channel 0 be chosen even when its spread is 0, as in a box of one
    // colour.
    box.spread = -1;
    for (int c = 0; c < 3; ++c) {
        const int spread = high[static_cast<size_t>(c)] - low[static_cast<size_t>(c)];
        if (spread > box.spread) {
            box.spread = spread;
            box.widest = c;
        }
    }
}

// The smallest colour map GIF allows for count colours: a power of two
// from 2 to 256.
int MapSize(size_t count) {
    // giflib refuses a map whose size is not a power of two, so 5 colours take 8 entries, and 0 or
    // 1 take 2.
    int size = 2;
    while (static_cast<size_t>(size) < count) size *= 2;
    return size;
}

}  // namespace

GifColours ChooseGifColours(const std::vector<uint32_t>& pixels) {
    GifColours result;
    std::unordered_map<uint32_t, uint64_t> histogram;
    // The top byte is masked off, so pixels that differ only there count as one colour; the lookup
    // at the end masks the same way.
    for (uint32_t p : pixels) ++histogram[p & 0xFFFFFF];
    std::vector<Counted> colours;
    colours.reserve(histogram.size());
    for (const auto& [colour, count] : histogram) colours.push_back({colour, count});
    // A fixed order, so that the same screen always gives the same file.
    std::sort(colours.begin(), colours.end(),
              [](const Counted& a, const Counted& b) { return a.colour < b.colour; });

    std::unordered_map<uint32_t, uint8_t> index;
    if (colours.size() <= 256) {
        for (const Counted& c : colours) {
            // The position is taken before the colour is added; with at most 256 colours it runs
            // from 0 to 255 and fits the byte.
            index[c.colour] = static_cast<uint8_t>(result.palette.size());
            result.palette.push_back(c.colour);
        }
    } else {
        result.exact = false;
        // Black, the saver's background, keeps an entry of its own, so that
        // the screen around the sprite stays exactly black.
        if (!colours.empty() && colours.front().colour == 0) {
            index[0] = 0;
            result.palette.push_back(0);
            colours.erase(colours.begin());
        }
        // 255 boxes when black has its own entry, otherwise 256, so that each palette position
        // still fits a byte.
        const size_t wanted = 256 - result.palette.size();
        std::vector<Box> boxes(1);
        boxes[0].end = colours.size();
        Measure(boxes[0], colours);
        while (boxes.size() < wanted) {
            // Split the box of the largest spread at its weighted median.
            auto widest =
                std::max_element(boxes.begin(), boxes.end(),
                                 [](const Box& a, const Box& b) { return a.spread < b.spread; });
            // The colours in a box are distinct, so a spread of 0 means a single colour, which
            // cannot be split.
            if (widest->spread <= 0) break;
            Box box = *widest;
            const int c = box.widest;
            // Only this box's part of the list is reordered. Equal channels fall back to the whole
            // colour, so the order, and with it the cut, is always the same.
            std::sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
                      colours.begin() + static_cast<std::ptrdiff_t>(box.end),
                      [c](const Counted& a, const Counted& b) {
                          return Channel(a.colour, c) != Channel(b.colour, c)
                                     ? Channel(a.colour, c) < Channel(b.colour, c)
                                     : a.colour < b.colour;
                      });
            uint64_t half = 0;
            size_t cut = box.begin + 1;
            // Stopping one short of the end leaves at least one colour on each side. Counts of 5,
            // 1, 1, 1 reach half of 8 at once, so the cut falls after the first colour; counts of
            // 1, 1, 1, 5 do not reach it in time, and the cut falls before the last.
            for (size_t i = box.begin; i + 1 < box.end; ++i) {
                half += colours[i].count;
                cut = i + 1;
                if (half * 2 >= box.pixels) break;
            }
            Box first = box, second = box;
            first.end = cut;
            second.begin = cut;
            Measure(first, colours);
            Measure(second, colours);
            *widest = first;
            // push_back may move the boxes and make widest invalid, so the first half has to be
            // stored through it before this.
            boxes.push_back(second);
        }
        for (const Box& box : boxes) {
            std::array<uint64_t, 3> sum = {0, 0, 0};
            for (size_t i = box.begin; i < box.end; ++i)
                for (int c = 0; c < 3; ++c)
                    sum[static_cast<size_t>(c)] +=
                        static_cast<uint64_t>(Channel(colours[i].colour, c)) * colours[i].count;
            // Adding half the pixel count rounds to the nearest value: one pixel of 10 and one of
            // 13 give (23 + 1) / 2 = 12. No box is empty, so the divisor is at least 1.
            uint32_t mean = 0;
            for (int c = 0; c < 3; ++c)
                mean = mean << 8 | static_cast<uint32_t>(
                                       (sum[static_cast<size_t>(c)] + box.pixels / 2) / box.pixels);
            for (size_t i = box.begin; i < box.end; ++i)
                index[colours[i].colour] = static_cast<uint8_t>(result.palette.size());
            result.palette.push_back(mean);
        }
    }
    result.indices.reserve(pixels.size());
    for (uint32_t p : pixels) result.indices.push_back(index[p & 0xFFFFFF]);
    return result;
}

// Ends a file that Close did not end. A picture still pending is not written.
GifRecording::~GifRecording() {
    if (gif_) {
        int error = 0;
        EGifCloseFile(gif_, &error);
    }
}

bool GifRecording::Open(const std::string& path, int width, int height, std::string& error) {
    // Made as any other file the recorder writes (giflib's own open makes
    // files only their owner may read).
    const int fd = platform::host::CreateDescriptor(path);
    if (fd < 0) {
        error = "cannot write --gif " + path + ": " + std::strerror(errno);
        return false;
    }
    int code = 0;
    gif_ = EGifOpenFileHandle(fd, &code);
    if (!gif_) {
        ::close(fd);
        error = "cannot write --gif " + path + ": " + GifErrorString(code);
        return false;
    }
    width_ = width;
    height_ = height;
    // The loop and delay extensions written here belong to GIF89a, so the file has to declare that
    // version.
    EGifSetGifVersion(gif_, true);
    // A global map of black alone: every picture brings its own colours.
    GifColorType black[2] = {{0, 0, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(2, black);
    bool ok = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);
    // Played in a loop, as pictures of a saver should be.
    const unsigned char netscape[] = "NETSCAPE2.0";
    const unsigned char loop[] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 11, netscape) == GIF_OK &&
         EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif_) == GIF_OK;
    // gif_ stays set after this failure, which leaves closing the file to the destructor.
    if (!ok) {
        error = "cannot write --gif " + path + ": " + GifErrorString(gif_->Error);
        return false;
    }
    shown_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return true;
}

// Takes only screens of the size given to Open, since shown_ and the row arithmetic rest on it.
bool GifRecording::Add(const platform::Surface& screen, uint32_t ticks) {
    if (!gif_ || screen.width != width_ || screen.height != height_) return false;
    // Has to come before the new rectangle and colours replace the pending ones. The unsigned
    // difference holds across a wrap of the clock: from 0xFFFFFFF6 to 10 is 20 ms.
    if (pending_ && !WritePending(ticks - pendingTicks_)) return false;
    // Only the rectangle that differs from the picture before is stored;
    // the rest stays as it was. The first picture is stored whole.
    int left = width_, top = height_, right = 0, bottom = 0;
    // The edges start inside out, so the first differing pixel sets all four. Right and bottom lie
    // one past the last pixel: changes at (3, 4) and (7, 5) give left 3, top 4, right 8, bottom 6.
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = screen.Row(y);
        const uint32_t* before =
            shown_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
        for (int x = 0; x < width_; ++x) {
            if ((row[x] & 0xFFFFFF) == before[x] && pictures_ > 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    // Pixels that a picture before showed only approximately are stored
    // again, so that a picture whose colours fit is shown exactly.
    if (inexact_) {
        left = std::min(left, inexactLeft_);
        top = std::min(top, inexactTop_);
        right = std::max(right, inexactRight_);
        bottom = std::max(bottom, inexactBottom_);
    }
    if (right <= left) {
        // Nothing changed: one pixel, as it was, keeps the timing.
        left = top = 0;
        right = bottom = 1;
    }
    left_ = left, top_ = top, right_ = right, bottom_ = bottom;
    changed_.clear();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint32_t p = screen.At(x, y) & 0xFFFFFF;
            changed_.push_back(p);
            // shown_ keeps the screen's true colours, not the palette's, so an approximated pixel
            // compares as unchanged next time; the inexact rectangle is what brings it back.
            shown_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] =
                p;
        }
    colours_ = ChooseGifColours(changed_);
    // The former inexact rectangle lies wholly inside this one, so its record can be replaced, or
    // dropped when the new colours are exact.
    inexact_ = !colours_.exact;
    if (inexact_) {
        inexactLeft_ = left;
        inexactTop_ = top;
        inexactRight_ = right;
        inexactBottom_ = bottom;
    }
    pending_ = true;
    pendingTicks_ = ticks;
    ++pictures_;
    return true;
}

bool GifRecording::WritePending(uint32_t milliseconds) {
    pending_ = false;
    const uint32_t total = milliseconds + carried_;
    // Two pictures of 25 ms get delays of 2 and 3 hundredths: the first leaves 5 ms over, and the
    // second has 30 to share out. Without the carry the GIF would run ahead of the saver's clock.
    const uint32_t hundredths = total / 10;
    carried_ = total % 10;
    GraphicsControlBlock control{};
    // The picture has to stay on the canvas, because the next one covers only its own rectangle.
    control.DisposalMode = DISPOSE_DO_NOT;
    // The delay field has 16 bits, so a longer stay is cut to 655.35 seconds.
    control.DelayTime = static_cast<int>(std::min<uint32_t>(hundredths, 65535));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);

    const int w = right_ - left_, h = bottom_ - top_;
    const GifColours& colours = colours_;
    // Entries beyond the palette stay black, and no index refers to them.
    std::vector<GifColorType> entries(static_cast<size_t>(MapSize(colours.palette.size())));
    for (size_t i = 0; i < colours.palette.size(); ++i)
        entries[i] = {static_cast<GifByteType>(Channel(colours.palette[i], 0)),
                      static_cast<GifByteType>(Channel(colours.palette[i], 1)),
                      static_cast<GifByteType>(Channel(colours.palette[i], 2))};
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
    bool ok = map &&
              EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
                  GIF_OK &&
              EGifPutImageDesc(gif_, left_, top_, w, h, false, map) == GIF_OK;
    GifFreeMapObject(map);
    // giflib takes a pointer to pixels it may change, so each row is copied out of the constant
    // indices first.
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        std::copy_n(colours.indices.begin() + static_cast<std::ptrdiff_t>(y) * w, w, line.begin());
        ok = EGifPutLine(gif_, line.data(), w) == GIF_OK;
    }
    // Remembered because pending_ is already cleared: without it Close could report success for a
    // file that lacks a picture.
    if (!ok) failed_ = true;
    return ok;
}

bool GifRecording::Close(uint32_t lastMilliseconds, std::string& error) {
    if (!gif_) return false;
    // After an earlier failure nothing more is written, but the file is still closed below.
    bool ok = !failed_ && (!pending_ || WritePending(lastMilliseconds));
    int code = 0;
    if (EGifCloseFile(gif_, &code) != GIF_OK) ok = false;
    // Cleared even when closing failed, so that the destructor does not close it a second time and
    // a later Add is refused.
    gif_ = nullptr;
    if (!ok) error = "writing the GIF failed";
    return ok;
}
