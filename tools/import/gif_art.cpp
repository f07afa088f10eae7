// Animated GIF files, composed frame by frame as viewers show them.
#include <gif_lib.h>

#include <memory>

#include "tools/import/art.h"

namespace importer {

namespace {

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// A delay of 0 or 10 ms is shown by today's browsers and viewers as 100 ms
// (so old files meant as "as fast as you can" stay watchable): taken as
// they show it.
constexpr int ViewerSmallestDelay = 20;
constexpr int ViewerDefaultDelay = 100;

std::string Reason(int error) {
    const char* text = GifErrorString(error);
    return text ? text : "error " + std::to_string(error);
}

}  // namespace

std::vector<Picture> ReadGif(const std::string& path, std::uint64_t mostBytes) {
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.c_str(), &error));
    if (!gif) throw ArtError(path + ": cannot be read as a GIF: " + Reason(error));
    if (DGifSlurp(gif.get()) != GIF_OK)
        throw ArtError(path + ": the GIF is damaged: " + Reason(gif->Error));
    const int width = gif->SWidth;
    const int height = gif->SHeight;
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || gif->ImageCount < 1)
        throw ArtError(path + ": the GIF is " + std::to_string(width) + "x" +
                       std::to_string(height) + " with " + std::to_string(gif->ImageCount) +
                       " frames, none that can be shown");

    // Every frame is the whole canvas; the canvas and the copy a disposal
    // keeps come beside them. A small file may claim a large canvas and many
    // frames, so the sum is checked before any of it is made.
    const size_t area = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::uint64_t bytes = std::uint64_t{area} * sizeof(std::uint32_t) *
                                (static_cast<std::uint64_t>(gif->ImageCount) + 2);
    if (bytes > mostBytes)
        throw ArtError(
            path + ": " + std::to_string(gif->ImageCount) + " frames of " + std::to_string(width) +
            "x" + std::to_string(height) + " take " + std::to_string(bytes >> 20) +
            " MiB decoded, more than the " + std::to_string(mostBytes >> 20) +
            " MiB tovik-import allows; cut the GIF into shorter ones or make it smaller");

    // The canvas as the viewer keeps it, with transparency: a pixel not yet
    // drawn, or cleared by a disposal, is transparent, and black on the
    // saver's screen.
    constexpr std::uint32_t Clear = 0xFF000000u;
    std::vector<std::uint32_t> canvas(area, Clear);
    std::vector<Picture> frames;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif.get(), i, &control);
        const ColorMapObject* map =
            image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        const std::string where = path + ", frame " + std::to_string(i + 1);
        if (!map) throw ArtError(where + ": the GIF has no colour table for it");
        const std::vector<std::uint32_t> before = canvas;
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                const int cx = d.Left + x, cy = d.Top + y;
                if (cx < 0 || cy < 0 || cx >= width || cy >= height) continue;
                const int index =
                    image.RasterBits[static_cast<size_t>(y) * static_cast<size_t>(d.Width) +
                                     static_cast<size_t>(x)];
                if (index == control.TransparentColor || index >= map->ColorCount) continue;
                const GifColorType c = map->Colors[index];
                canvas[static_cast<size_t>(cy) * static_cast<size_t>(width) +
                       static_cast<size_t>(cx)] = static_cast<std::uint32_t>(c.Red) << 16 |
                                                  static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
            }
        }
        Picture frame;
        frame.width = width;
        frame.height = height;
        frame.pixels.resize(area);
        for (size_t p = 0; p < area; ++p) frame.pixels[p] = canvas[p] == Clear ? 0 : canvas[p];
        const int delay = control.DelayTime * 10;
        frame.viewerDelay = delay < ViewerSmallestDelay;
        frame.delay = frame.viewerDelay ? ViewerDefaultDelay : delay;
        frame.source = where;
        frames.push_back(std::move(frame));
        // What the next frame is drawn over.
        if (control.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = d.Top; y < d.Top + d.Height && y < height; ++y)
                for (int x = d.Left; x < d.Left + d.Width && x < width; ++x)
                    if (x >= 0 && y >= 0)
                        canvas[static_cast<size_t>(y) * static_cast<size_t>(width) +
                               static_cast<size_t>(x)] = Clear;
        } else if (control.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    return frames;
}

}  // namespace importer
