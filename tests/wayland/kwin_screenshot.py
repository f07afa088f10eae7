# A screenshot of KWin's output through its D-Bus interface
# (org.kde.KWin.ScreenShot2), written to standard output as a PPM picture.
# KWin writes the raw pixels into a pipe that the call hands it and answers
# their layout: QImage's 32-bit formats, B, G, R, A bytes on this machine.
#
# Usage: python3 kwin_screenshot.py >FILE.ppm (on KWin's session bus)
import os
import sys

from gi.repository import Gio, GLib

# QImage's Format_RGB32, Format_ARGB32, Format_ARGB32_Premultiplied.
FOUR_BYTE_FORMATS = (4, 5, 6)

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
read_end, write_end = os.pipe()
fds = Gio.UnixFDList.new()
handle = fds.append(write_end)
os.close(write_end)
try:
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
        "CaptureActiveScreen", GLib.Variant("(a{sv}h)", ({}, handle)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
except GLib.Error as error:
    sys.exit(f"kwin_screenshot.py: KWin refused the screenshot: {error.message}")
# KWin holds the pipe's other end until it has written the picture.
del fds
info = reply.unpack()[0]
with os.fdopen(read_end, "rb") as pipe:
    data = pipe.read()
width, height, stride = info["width"], info["height"], info["stride"]
if info.get("format") not in FOUR_BYTE_FORMATS or len(data) < stride * height:
    sys.exit(f"kwin_screenshot.py: a picture of format {info.get('format')} and "
             f"{len(data)} bytes for {width}x{height}, stride {stride}")
pixels = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
rgb = bytearray(width * height * 3)
rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb))
