#include "setup/configure.h"

#include <windows.h>

#include "anim/state/sequence_state.h"
#include "seqdata/data_layout.h"
#include "seqdata/numbers.h"
#include "seqdata/settings.h"

namespace {

// The name of one of the three speeds the setup offers.
Text SpeedName(int32_t speed) {
    if (speed == 1) return MakeText("Fast");
    if (speed == 15) return MakeText("Medium");
    return MakeText("Slow");
}

// The cycle Fast, Medium, Slow, Fast; an unknown speed starts it at Fast.
int32_t NextSpeed(int32_t speed) {
    if (speed == 1) return 15;
    if (speed == 15) return 30;
    return 1;
}

int16_t PalettePrompt(const Text& settings) {
    Text current = ReadProfile("Index", MakeText("Palette"), settings);
    int16_t answer;
    if (TextEquals(current, "16col")) {
        answer = static_cast<int16_t>(
            MessageBox(0, "Switch to 256 colour palette ?", "Tovik Palette Setup", MB_YESNO));
        if (answer == IDYES) WriteProfile("Index", "Palette", MakeText("256col"), settings);
    } else {
        answer = static_cast<int16_t>(
            MessageBox(0, "Switch to 16 colour palette ?", "Tovik Setup", MB_YESNO));
        if (answer == IDYES) WriteProfile("Index", "Palette", MakeText("16col"), settings);
    }
    return answer;
}

int16_t SpeedPrompt(const Text& settings) {
    int32_t speed = ParseInt(ReadProfile("Index", MakeText("Speed"), settings));
    // Not one of the three (a missing key reads as 0): shown as not set, and No stores no 00.
    bool offered = speed == 1 || speed == 15 || speed == 30;
    int16_t answer = IDYES;
    bool first = true;
    while (answer == IDYES) {
        Text text = Join(
            Join(MakeText("Speed is set to "), offered ? SpeedName(speed) : MakeText("not set")),
            " -- Toggle speed");
        if (!first) text = Join(text, " again    ");
        answer =
            static_cast<int16_t>(MessageBox(0, text.Chars, "Tovik Speed Setup", MB_YESNOCANCEL));
        first = false;
        if (answer == IDYES) {
            speed = NextSpeed(speed);
            offered = true;
        }
    }
    if (answer == IDNO && offered)
        WriteProfile("Index", "Speed", TwoDigits(static_cast<uint16_t>(speed)), settings);
    return answer;
}

}  // namespace

int16_t Configure() {
    HomeDir = HomeDirectory(HInstance);
    Text settings = Join(HomeDir, SettingsFilePath);
    PalettePrompt(settings);
    return SpeedPrompt(settings);
}
