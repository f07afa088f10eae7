// Animated GIF files, read a record at a time and composed frame by frame as
// viewers show them. A file's size says little of what it decodes to (a
// kilobyte of one colour can claim an image of a thousand million pixels),
// so every frame's image is counted against the bound before its pixels are
// decoded, and only the frames kept are stored.
//
// A frame is what a viewer holds on screen for a time. In a GIF with
// delays, an image with a graphics control ends a frame, as does the last
// image; an image without one, that more images follow, has no time of its
// own: it is drawn and the next image at once drawn over it, its picture
// belonging to the frame the next images complete (a picture of more than
// 256 colours drawn as several images, each with its own colour table). A
// delay of 0 written in a graphics control is a frame: browsers show it for
// 100 ms, and tools write it for frames meant to be seen.
// A GIF none of whose images has a delay is either one picture drawn in
// several images or an animation "as fast as it goes": browsers show each
// of its images for 100 ms, looping them when the file asks to loop (its
// NETSCAPE2.0 or ANIMEXTS1.0 extension), and otherwise showing them once
// and keeping the last, composed, picture. So one that loops keeps its
// images as frames of 100 ms, and one that does not is the picture they
// end on, one frame.
#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <new>

#include "platform/kernel/host_files.h"
#include "tools/import/art.h"

namespace importer {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// A delay of 0 or 10 ms is shown by today's browsers and viewers as 100 ms
// (so old files meant as "as fast as you can" stay watchable): taken as
// they show it.
constexpr int ViewerSmallestDelay = 20;
constexpr int ViewerDefaultDelay = 100;

std::uint64_t MiB(std::uint64_t bytes) {
    return bytes >> 20;
}

// What failed: giflib's reason, or, where giflib gives none (it leaves the
// code 0 when its own memory runs out), the step that failed.
ArtError Damaged(const std::string& path, const GifFileType* gif, const std::string& step) {
    const char* reason = gif->Error != 0 ? GifErrorString(gif->Error) : nullptr;
    return ArtError(path + ": the GIF is damaged: " + step + " failed" +
                    (reason ? std::string(": ") + reason : std::string()));
}

GifFile Open(const std::string& path) {
    int error = D_GIF_ERR_OPEN_FAILED;
    // Opened by the host's own call, which takes any name the host has;
    // giflib closes the descriptor however its open ends.
    const int fd = platform::host::OpenDescriptor(path, platform::host::Access::Read);
    GifFile gif(fd >= 0 ? DGifOpenFileHandle(fd, &error) : nullptr);
    if (!gif) {
        const char* reason = error != 0 ? GifErrorString(error) : nullptr;
        throw ArtError(path +
                       ": cannot be read as a GIF: " + (reason ? reason : "opening it failed"));
    }
    return gif;
}

// What the graphics control extension before an image says of it.
using Control = GraphicsControlBlock;

GraphicsControlBlock NoControl() {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    return control;
}

// Whether an application extension's identifier (its first block, the
// length first) is one that makes a GIF loop.
bool LoopIdentifier(const GifByteType* block) {
    static constexpr char Netscape[] = "NETSCAPE2.0", Animexts[] = "ANIMEXTS1.0";
    return block[0] == 11 &&
           (std::memcmp(block + 1, Netscape, 11) == 0 || std::memcmp(block + 1, Animexts, 11) == 0);
}

// Walks the file's records, calling onImage(image, control, controlled) at
// each image descriptor (image counting them from 0), with the graphics control that came before it
// (the first, as giflib's own reading of saved images takes it; controlled says whether there was
// one); onImage reads or skips the image's pixels. Returns whether the file asks to loop.
template <class OnImage>
bool ReadRecords(GifFileType* gif, const std::string& path, OnImage onImage) {
    GraphicsControlBlock control = NoControl();
    bool controlled = false;
    bool loops = false;
    for (int frame = 0;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            throw Damaged(path, gif, "reading the record after frame " + std::to_string(frame));
        if (type == TERMINATE_RECORD_TYPE) return loops;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                throw Damaged(path, gif, "reading an extension");
            bool loopExtension = false;
            for (int index = 0; block != nullptr; ++index) {
                if (index == 0 && code == GRAPHICS_EXT_FUNC_CODE && !controlled) {
                    DGifExtensionToGCB(block[0], block + 1, &control);
                    controlled = true;
                }
                if (index == 0 && code == APPLICATION_EXT_FUNC_CODE)
                    loopExtension = LoopIdentifier(block);
                // Its first sub-block, of id 1, holds the loop count.
                if (index == 1 && loopExtension && block[0] >= 1 && (block[1] & 7) == 1)
                    loops = true;
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    throw Damaged(path, gif, "reading an extension");
            }
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                throw Damaged(path, gif,
                              "reading the image descriptor of frame " + std::to_string(frame + 1));
            onImage(frame, control, controlled);
            // giflib keeps a record of every image descriptor read, with its
            // colour table; only the current one is needed, so that a file
            // of a million tiny images holds no more than one of them.
            GifFreeSavedImages(gif);
            gif->ImageCount = 0;
            control = NoControl();
            controlled = false;
            ++frame;
        }
    }
}

// Reads past the current image's pixels without decoding them.
void SkipPixels(GifFileType* gif, const std::string& path, int frame) {
    int codeSize = 0;
    GifByteType* block = nullptr;
    const std::string step = "reading past frame " + std::to_string(frame + 1);
    if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR) throw Damaged(path, gif, step);
    while (block != nullptr)
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) throw Damaged(path, gif, step);
}

// The current image's colour indices, rows top first (an interlaced image's
// rows come in four passes).
void ReadPixels(GifFileType* gif, const std::string& path, int frame,
                std::vector<GifPixelType>& raster) {
    const GifImageDesc& d = gif->Image;
    const size_t width = static_cast<size_t>(d.Width);
    const std::string step = "decoding frame " + std::to_string(frame + 1);
    if (raster.empty()) {
        // An image without pixels: giflib reads past its data at the first line.
        GifPixelType none = 0;
        if (DGifGetLine(gif, &none, 0) == GIF_ERROR) throw Damaged(path, gif, step);
        return;
    }
    auto line = [&](int y) {
        if (DGifGetLine(gif, raster.data() + static_cast<size_t>(y) * width, d.Width) == GIF_ERROR)
            throw Damaged(path, gif, step);
    };
    if (d.Interlace) {
        static constexpr int Offsets[] = {0, 4, 2, 1};
        static constexpr int Jumps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = Offsets[pass]; y < d.Height; y += Jumps[pass]) line(y);
    } else {
        for (int y = 0; y < d.Height; ++y) line(y);
    }
}

// How a GIF's images make its frames, read without decoding any.
struct Layout {
    int images = 0;
    int frames = 0;
    bool delays = false;  // whether any image has a delay above 0
    bool loops = false;   // whether the file asks to loop
};

Layout Survey(const std::string& path) {
    GifFile gif = Open(path);
    Layout layout;
    int controlledImages = 0;
    bool lastControlled = false;
    auto survey = [&](int image, const Control& control, bool controlled) {
        SkipPixels(gif.get(), path, image);
        ++layout.images;
        layout.delays = layout.delays || control.DelayTime > 0;
        lastControlled = controlled;
        controlledImages += controlled ? 1 : 0;
    };
    layout.loops = ReadRecords(gif.get(), path, survey);
    if (layout.images == 0)
        layout.frames = 0;
    else if (layout.delays)
        layout.frames = controlledImages - (lastControlled ? 1 : 0) + 1;
    else
        layout.frames = layout.loops ? layout.images : 1;
    return layout;
}

// Whether the image ends a frame, shown for its delay, or is drawn on with
// the images after it (see the top of the file).
bool EndsFrame(const Layout& layout, int image, bool controlled) {
    if (image == layout.images - 1) return true;
    return layout.delays ? controlled : layout.loops;
}

}  // namespace

int GifFrameCount(const std::string& path) {
    return Survey(path).frames;
}

std::vector<Picture> ReadGif(const std::string& path, std::uint64_t mostBytes,
                             const std::vector<bool>& keep) {
    const Layout layout = Survey(path);
    GifFile gif = Open(path);
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    const int count = layout.frames;
    if (!keep.empty() && keep.size() != static_cast<size_t>(count))
        throw ArtError(path + ": the file changed while it was read");
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || count < 1)
        throw ArtError(path + ": the GIF is " + std::to_string(width) + "x" +
                       std::to_string(height) + " with " + std::to_string(count) +
                       " frames, none that can be shown");
    auto kept = [&](int frame) { return keep.empty() || keep[static_cast<size_t>(frame)]; };
    int keptCount = 0;
    for (int i = 0; i < count; ++i) keptCount += kept(i) ? 1 : 0;

    // Every kept frame is the whole canvas; the canvas and the copy a
    // disposal keeps come beside them. A small file may claim a large canvas
    // and many frames, so the sum is checked before any of it is made.
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::uint64_t canvases =
        std::uint64_t{area} * sizeof(std::uint32_t) * (static_cast<std::uint64_t>(keptCount) + 2);
    if (canvases > mostBytes)
        throw ArtError(path + ": " + std::to_string(keptCount) + " frames of " +
                       std::to_string(width) + "x" + std::to_string(height) + " take " +
                       std::to_string(MiB(canvases)) + " MiB decoded, more than the " +
                       std::to_string(MiB(mostBytes)) +
                       " MiB tovik-import allows; cut the GIF into shorter ones or make it "
                       "smaller");
    // What the frames' records take beside their pixels, counted as they come.
    std::uint64_t held = canvases;

    // The canvas as the viewer keeps it, with transparency: a pixel not yet
    // drawn, or cleared by a disposal, is transparent, and black on the
    // saver's screen.
    constexpr std::uint32_t Clear = 0xFF000000u;
    std::vector<std::uint32_t> canvas(area, Clear);
    std::vector<Picture> frames;
    int decoding = 0;
    try {
        ReadRecords(gif.get(), path, [&](int i, const Control& control, bool controlled) {
            // The frame this image is drawn into.
            const int f = static_cast<int>(frames.size());
            decoding = f;
            const std::string where = path + ", frame " + std::to_string(f + 1);
            if (i >= layout.images || f >= count)
                throw ArtError(where + ": the file changed while it was read");
            const GifImageDesc& d = gif->Image;
            const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
            if (!map) throw ArtError(where + ": the GIF has no colour table for it");
            // The frame's own image, which may be far larger than the canvas:
            // its colour indices are held while it is composed.
            const std::uint64_t imageBytes =
                static_cast<std::uint64_t>(d.Width) * static_cast<std::uint64_t>(d.Height);
            if (held + imageBytes > mostBytes)
                throw ArtError(where + ": an image of " + std::to_string(d.Width) + "x" +
                               std::to_string(d.Height) + " (" + std::to_string(MiB(imageBytes)) +
                               " MiB decoded), more than the " +
                               std::to_string(MiB(mostBytes - std::min(held, mostBytes))) +
                               " MiB left of the " + std::to_string(MiB(mostBytes)) +
                               " MiB tovik-import allows; make the GIF smaller");
            std::vector<GifPixelType> raster(static_cast<size_t>(imageBytes));
            ReadPixels(gif.get(), path, i, raster);

            std::vector<std::uint32_t> before;
            if (control.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
            for (int y = 0; y < d.Height; ++y) {
                for (int x = 0; x < d.Width; ++x) {
                    const long cx = static_cast<long>(d.Left) + x,
                               cy = static_cast<long>(d.Top) + y;
                    if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                    const int index = raster[static_cast<size_t>(y) * static_cast<size_t>(d.Width) +
                                             static_cast<size_t>(x)];
                    if (index == control.TransparentColor || index >= map->ColorCount) continue;
                    const GifColorType c = map->Colors[index];
                    canvas[static_cast<size_t>(cy) * static_cast<size_t>(width) +
                           static_cast<size_t>(cx)] = static_cast<std::uint32_t>(c.Red) << 16 |
                                                      static_cast<std::uint32_t>(c.Green) << 8 |
                                                      c.Blue;
                }
            }
            if (EndsFrame(layout, i, controlled)) {
                Picture frame;
                frame.width = width;
                frame.height = height;
                if (kept(f)) {
                    frame.pixels.resize(area);
                    for (size_t p = 0; p < area; ++p)
                        frame.pixels[p] = canvas[p] == Clear ? 0 : canvas[p];
                }
                const int delay = control.DelayTime * 10;
                frame.viewerDelay = delay < ViewerSmallestDelay;
                frame.delay = frame.viewerDelay ? ViewerDefaultDelay : delay;
                frame.source = where;
                held += sizeof(Picture) + frame.source.size();
                frames.push_back(std::move(frame));
            }
            // What the next frame is drawn over.
            if (control.DisposalMode == DISPOSE_BACKGROUND) {
                for (long y = d.Top; y < static_cast<long>(d.Top) + d.Height && y < height; ++y)
                    for (long x = d.Left; x < static_cast<long>(d.Left) + d.Width && x < width; ++x)
                        if (x >= 0 && y >= 0)
                            canvas[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                   static_cast<size_t>(x)] = Clear;
            } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
                canvas = std::move(before);
            }
        });
    } catch (const std::bad_alloc&) {
        throw ArtError(path + ", frame " + std::to_string(decoding + 1) +
                       ": no memory is left to decode it (the system refused what the import "
                       "asked for, within its own bound)");
    }
    if (static_cast<int>(frames.size()) != count)
        throw ArtError(path + ": the file changed while it was read");
    return frames;
}

}  // namespace importer
