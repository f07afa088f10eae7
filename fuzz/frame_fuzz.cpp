// The frame reader on any file: LoadDIBFile reads the bytes as a frame file
// into a device bitmap and its palette, twice, so that the second palette
// displaces the first; the saver window's destruction then releases both
// frames. Whatever the file holds, nothing crashes, nothing is read out of
// bounds, and nothing is left behind.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "anim/state/sequence_state.h"
#include "fuzz/fuzz_target.h"
#include "seqdata/dib_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tovik_fuzz::StartRun();
    const std::string path = tovik_fuzz::WriteMemoryFile(
        "frame.bmp", std::string_view(reinterpret_cast<const char*>(data), size));
    HWND window = tovik_fuzz::OpenFrameWindow();
    const Text name = MakeText(path.c_str());
    for (int slot = 1; slot <= 2; ++slot) {
        LONG width = 0, height = 0;
        Seq.Bitmaps[slot] = LoadDIBFile(name, window, Seq.Palette, width, height, true);
        if (Seq.Bitmaps[slot]) tovik_fuzz::ExpectBitmapSize(Seq.Bitmaps[slot], width, height);
    }
    // The release at destruction deletes every slot of an effect that has
    // frames.
    Seq.FrameCount = 2;
    DestroyWindow(window);
    tovik_fuzz::ExpectNothingLeft("frame");
    return 0;
}
