#include "seqdata/sequence_loader.h"

#include <cmath>

#include "seqdata/data_layout.h"
#include "seqdata/dib_file.h"
#include "seqdata/fields.h"
#include "seqdata/numbers.h"
#include "seqdata/random.h"
#include "seqdata/settings.h"

namespace {

int16_t NumberOf(const Text& value) {
    return Narrow16(ParseInt(value));
}

}  // namespace

void LoadSequence(HWND window, SequenceState& seq) {
    seq.CurFrame = 1;
    seq.HoldCounter = 1;
    seq.Burst = false;

    Text current =
        ReadProfile(SettingsSection, MakeText(CurrentKey), Join(HomeDir, SettingsFilePath));
    // A name from the data that would leave the sequence folder reads as a
    // missing file: the empty name opens nothing.
    Text sequenceFile = MakeText("");
    if (StaysInFolder(current))
        sequenceFile = Join(Join(Join(HomeDir, SequenceFolderPath), current), SequenceExtension);
    seq.Delay = NumberOf(ReadProfile("Index", MakeText("Speed"), sequenceFile));
    seq.FrameDir = MakeText(SequenceFolderPath);
    int16_t effects = NumberOf(ReadProfile("Index", MakeText("Items"), sequenceFile));

    double r = RandomReal();
    // Rounded halves away from zero; index 1 collects both the lowest and the
    // highest rounding, so every effect has the same chance.
    long index = std::lround(r * effects) + 1;
    if (index < 1 || index > effects) index = 1;
    seq.EffectIndex = static_cast<int16_t>(index);

    Text section =
        ReadProfile("Index", TwoDigits(static_cast<uint16_t>(seq.EffectIndex)), sequenceFile);
    Text line = ReadProfile(section, "Effect", sequenceFile);
    seq.Mode = NextField(line);
    seq.HoldCount = NumberOf(NextField(line));
    seq.Step = NumberOf(line);

    seq.FrameCount = NumberOf(ReadProfile(section, "Items", sequenceFile));
    // There are 39 slots: frames past the 39th are ignored.
    if (seq.FrameCount > MaxFrames) seq.FrameCount = MaxFrames;

    // The size carries over from frame to frame: a frame that cannot be
    // opened takes the size of the one before it (0 x 0 for the first).
    LONG width = 0;
    LONG height = 0;
    for (int i = 1; i <= seq.FrameCount; ++i) {
        Text name = ReadProfile(section, TwoDigits(static_cast<uint16_t>(i)), sequenceFile);
        Text path = MakeText("");
        if (StaysInFolder(name)) path = Join(Join(HomeDir, seq.FrameDir), name);
        if (seq.Bitmaps[i] != 0) DeleteObject(seq.Bitmaps[i]);
        seq.Bitmaps[i] = LoadDIBFile(path, window, seq.Palette, width, height, true);
        seq.Widths[i] = Narrow16(width);
        seq.Heights[i] = Narrow16(height);
    }

    if (seq.X == UnplacedX) {
        seq.X = Narrow16((ScreenW - seq.Widths[1]) / 2);
        seq.Y = Narrow16((ScreenH - seq.Heights[1]) / 2);
    }

    r = RandomReal();
    seq.MovingDown = r > 0.5;
    r = RandomReal();
    seq.MovingLeft = r > 0.5;
    seq.DX = seq.Step;
    seq.DY = seq.Step;
}
