// Starts the saver when a GNOME session has been idle for a while: GNOME
// has no place for a screen saver of another's, and mutter offers neither
// the layer-shell nor the idle protocols that swayidle and its kind use,
// but it tells its clients on the session bus when the user has been idle
// (org.gnome.Mutter.IdleMonitor), gnome-session tells whether an
// application holds idleness off (a video playing), and GNOME Shell whether
// it has blanked or locked the screen itself.
#ifndef TOVIK_DESKTOP_GNOME_IDLE_STARTER_H
#define TOVIK_DESKTOP_GNOME_IDLE_STARTER_H

#include <cstdint>
#include <string>
#include <vector>

namespace gnome {

struct StarterOptions {
    uint32_t afterSeconds = 240;  // before GNOME's own blanking at 5 minutes
    std::string saver;            // the program run as "SAVER /s"
};

// Watches the session until it ends (the bus goes, or SIGTERM or SIGINT
// comes), starting the saver at each idle period and ending it with the
// watcher. Returns the process's exit code; what went wrong is said on
// stderr, naming the service or the program.
int WatchIdle(const StarterOptions& options);

// The autostart entry that has GNOME start `program` with `arguments` at
// each login: written to $XDG_CONFIG_HOME/autostart (~/.config/autostart).
// False, and `error` says why, when it cannot be written.
bool WriteAutostart(const std::string& program, const std::vector<std::string>& arguments,
                    std::string& written, std::string& error);

}  // namespace gnome

#endif
