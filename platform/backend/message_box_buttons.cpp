/*
 * Maps a message box type to its buttons and fallback answers, looking only at the low four bits.
 */
#include "platform/backend/message_box_buttons.h"

namespace platform {

namespace {

constexpr UINT kButtonBits = 0x0F;

constexpr BoxButton kYes{IDYES, "Yes", "yes"};
constexpr BoxButton kNo{IDNO, "No", "no"};
constexpr BoxButton kCancel{IDCANCEL, "Cancel", "cancel"};
constexpr BoxButton kOk{IDOK, "OK", "ok"};

}  // namespace

BoxButtons ButtonsFor(UINT type) {
    // MB_YESNO | MB_ICONQUESTION is 0x24; the mask leaves 4, which is MB_YESNO, so an icon cannot
    // push a type into the default case.
    switch (type & kButtonBits) {
        case MB_YESNO:
            return BoxButtons{{kYes, kNo}, 0, IDNO};
        case MB_YESNOCANCEL:
            return BoxButtons{{kYes, kNo, kCancel}, IDCANCEL, IDCANCEL};
        case MB_OKCANCEL:
            return BoxButtons{{kOk, kCancel}, IDCANCEL, IDCANCEL};
        default:
            return BoxButtons{{kOk}, IDOK, IDOK};
    }
}

}  // namespace platform
