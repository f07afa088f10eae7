// The monitors as the saver numbers them: 1 is the primary, then the others
// in the order the system lists them, each by its place on the virtual
// screen.
#include "platform/win32/port.h"

namespace win32 {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& areas = *reinterpret_cast<std::vector<RECT>*>(data);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return TRUE;
    const RECT& area = info.rcMonitor;
    if (area.right <= area.left || area.bottom <= area.top) return TRUE;
    if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0)
        areas.insert(areas.begin(), area);
    else
        areas.push_back(area);
    return TRUE;
}

}  // namespace

std::vector<RECT> MonitorAreas() {
    std::vector<RECT> areas;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

}  // namespace win32
