#include "desktop/gnome/idle_starter.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace gnome {

namespace {

constexpr const char* kMonitorName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMonitorPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kMonitorInterface = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kSessionName = "org.gnome.SessionManager";
constexpr const char* kSessionPath = "/org/gnome/SessionManager";
constexpr const char* kSessionInterface = "org.gnome.SessionManager";
// GNOME Shell's own blanking and lock screen.
constexpr const char* kShieldName = "org.gnome.ScreenSaver";
constexpr const char* kShieldPath = "/org/gnome/ScreenSaver";
constexpr const char* kShieldInterface = "org.gnome.ScreenSaver";
// gnome-session's inhibitor flag for idleness (a video playing, say).
constexpr guint32 kInhibitIdle = 8;
constexpr int kCallTimeoutMs = 5000;
// How long a saver told to end at the watcher's own end is waited for.
constexpr int kSaverEndWaitMs = 5000;

struct Watcher {
    StarterOptions options;
    GDBusConnection* bus = nullptr;
    GMainLoop* loop = nullptr;
    guint32 watch = 0;         // the monitor's id of our idle watch; 0 for none
    bool monitorSeen = false;  // the monitor has been on the bus
    GPid saver = 0;         // the running saver, leader of a process group of its own; 0 for none
    bool endAsked = false;  // the running saver was told to end by the watcher
    int exitCode = 0;
};

void Quit(Watcher& watcher, int code) {
    watcher.exitCode = code;
    g_main_loop_quit(watcher.loop);
}

// A method of a service on the session bus; nullptr, with `error` set, when
// the service is not there or refused.
GVariant* Call(Watcher& watcher, const char* name, const char* path, const char* interface,
               const char* method, GVariant* parameters, const char* reply, GError** error) {
    return g_dbus_connection_call_sync(watcher.bus, name, path, interface, method, parameters,
                                       G_VARIANT_TYPE(reply), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                       kCallTimeoutMs, nullptr, error);
}

// A yes or no of a service; no when the service is not there.
bool Asked(Watcher& watcher, const char* name, const char* path, const char* interface,
           const char* method, GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply = Call(watcher, name, path, interface, method, parameters, "(b)", &error);
    if (reply == nullptr) {
        g_error_free(error);
        return false;
    }
    gboolean yes = FALSE;
    g_variant_get(reply, "(b)", &yes);
    g_variant_unref(reply);
    return yes != FALSE;
}

// Whether an application holds idleness off. Without gnome-session on the
// bus (mutter alone) nothing does.
bool Inhibited(Watcher& watcher) {
    return Asked(watcher, kSessionName, kSessionPath, kSessionInterface, "IsInhibited",
                 g_variant_new("(u)", kInhibitIdle));
}

// Whether GNOME Shell has blanked or locked the screen itself: a saver
// would run unseen under it.
bool Shielded(Watcher& watcher) {
    return Asked(watcher, kShieldName, kShieldPath, kShieldInterface, "GetActive", nullptr);
}

// How long the user has been idle, in milliseconds; 0 when the monitor
// cannot say.
guint64 IdleMs(Watcher& watcher) {
    GError* error = nullptr;
    GVariant* reply = Call(watcher, kMonitorName, kMonitorPath, kMonitorInterface, "GetIdletime",
                           nullptr, "(t)", &error);
    if (reply == nullptr) {
        g_error_free(error);
        return 0;
    }
    guint64 idle = 0;
    g_variant_get(reply, "(t)", &idle);
    g_variant_unref(reply);
    return idle;
}

// The saver runs in a process group of its own, so that a saver that is a
// wrapper (a script that runs the real one) ends whole: a signal to the
// saver's process alone would leave the wrapper's children running.
void InOwnGroup(gpointer) {
    setpgid(0, 0);
}

// Sends `signal` to every process of the saver's group.
void SignalSaver(GPid leader, int signal) {
    kill(-leader, signal);
}

void SaverEnded(GPid pid, gint status, gpointer data) {
    auto* watcher = static_cast<Watcher*>(data);
    // Whatever the saver left running in its group (a wrapper's child, when
    // the wrapper itself ended) goes with it: the watcher would otherwise
    // start a second saver beside it at the next idle period.
    SignalSaver(pid, SIGTERM);
    g_spawn_close_pid(pid);
    watcher->saver = 0;
    // The saver says on stderr why it could not run; this says that it
    // ended so, once for each time.
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1) {
        std::fprintf(stderr, "tovik-gnome-idle: the saver \"%s\" ended with exit code %d\n",
                     watcher->options.saver.c_str(), WEXITSTATUS(status));
    } else if (WIFSIGNALED(status) && !watcher->endAsked) {
        std::fprintf(stderr, "tovik-gnome-idle: the saver \"%s\" ended by signal %d\n",
                     watcher->options.saver.c_str(), WTERMSIG(status));
    }
}

// Runs "SAVER /s" unless one runs, idleness is held off or GNOME's own
// blanking is up. The saver is run directly, without a shell: its path is
// taken as it stands.
void StartSaver(Watcher& watcher) {
    if (watcher.saver != 0 || Inhibited(watcher) || Shielded(watcher)) return;
    std::string saver = watcher.options.saver;
    std::string run = "/s";
    char* argv[] = {saver.data(), run.data(), nullptr};
    GError* error = nullptr;
    GPid pid = 0;
    if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, InOwnGroup, nullptr, &pid,
                       &error)) {
        std::fprintf(stderr, "tovik-gnome-idle: cannot start the saver \"%s\": %s\n", saver.c_str(),
                     error->message);
        g_error_free(error);
        return;
    }
    // Set on both sides of the fork, so that the group exists whichever
    // runs first; the child may have run its program already (EACCES).
    setpgid(pid, pid);
    watcher.saver = pid;
    watcher.endAsked = false;
    g_child_watch_add(pid, SaverEnded, &watcher);
}

void WatchFired(GDBusConnection*, const char*, const char*, const char*, const char*,
                GVariant* parameters, gpointer data) {
    auto* watcher = static_cast<Watcher*>(data);
    guint32 id = 0;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(u)"))) return;
    g_variant_get(parameters, "(u)", &id);
    if (id != 0 && id == watcher->watch) StartSaver(*watcher);
}

// An application let go of idleness: a user idle long enough all along
// (a video ended while nobody watched) gets the saver now.
void InhibitorRemoved(GDBusConnection*, const char*, const char*, const char*, const char*,
                      GVariant*, gpointer data) {
    auto* watcher = static_cast<Watcher*>(data);
    if (watcher->watch == 0 || watcher->saver != 0) return;
    if (IdleMs(*watcher) >= static_cast<guint64>(watcher->options.afterSeconds) * 1000u)
        StartSaver(*watcher);
}

// GNOME blanked or locked the screen over a running saver: it ends, as it
// would be unseen and only cost the processor until the user comes back.
void ShieldChanged(GDBusConnection*, const char*, const char*, const char*, const char*,
                   GVariant* parameters, gpointer data) {
    auto* watcher = static_cast<Watcher*>(data);
    gboolean active = FALSE;
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) return;
    g_variant_get(parameters, "(b)", &active);
    if (active != FALSE && watcher->saver != 0) {
        // A wrapper's shell may end by the signal itself, as asked.
        watcher->endAsked = true;
        SignalSaver(watcher->saver, SIGTERM);
    }
}

void MonitorAppeared(GDBusConnection*, const char*, const char*, gpointer data) {
    auto* watcher = static_cast<Watcher*>(data);
    watcher->monitorSeen = true;
    GError* error = nullptr;
    const guint64 interval = static_cast<guint64>(watcher->options.afterSeconds) * 1000u;
    GVariant* reply = Call(*watcher, kMonitorName, kMonitorPath, kMonitorInterface, "AddIdleWatch",
                           g_variant_new("(t)", interval), "(u)", &error);
    if (reply == nullptr) {
        std::fprintf(stderr, "tovik-gnome-idle: GNOME's idle monitor (%s) refused a watch: %s\n",
                     kMonitorName, error->message);
        g_error_free(error);
        Quit(*watcher, 2);
        return;
    }
    g_variant_get(reply, "(u)", &watcher->watch);
    g_variant_unref(reply);
}

// The monitor not there at the start: this is no GNOME session. Gone later
// (mutter restarting): its watches went with it, and a new one is asked
// for when it comes back.
void MonitorVanished(GDBusConnection*, const char*, gpointer data) {
    auto* watcher = static_cast<Watcher*>(data);
    watcher->watch = 0;
    if (watcher->monitorSeen) return;
    std::fprintf(stderr,
                 "tovik-gnome-idle: GNOME's idle monitor (%s) is not on the session bus: this "
                 "runs in a GNOME session (elsewhere an idle daemon such as swayidle starts the "
                 "saver)\n",
                 kMonitorName);
    Quit(*watcher, 2);
}

void BusClosed(GDBusConnection*, gboolean, GError*, gpointer data) {
    Quit(*static_cast<Watcher*>(data), 0);
}

gboolean EndSignal(gpointer data) {
    Quit(*static_cast<Watcher*>(data), 0);
    return G_SOURCE_CONTINUE;
}

// A saver still running when the watcher ends (the session ends, or it was
// told to) ends with it, its whole group: asked first, as a daemon ends a
// saver, and killed when it has not ended in time. The saver's process is
// reaped here (or was by the loop's own child watch); the rest of its group
// are others' children once it is gone, and the group's id stays the
// saver's until the last of them ends, so they are signalled by it as long
// as one is left.
void EndSaver(Watcher& watcher) {
    if (watcher.saver == 0) return;
    SignalSaver(watcher.saver, SIGTERM);
    bool reaped = false;
    for (int waited = 0; waited < kSaverEndWaitMs; waited += 10) {
        if (!reaped) {
            const pid_t ended = waitpid(watcher.saver, nullptr, WNOHANG);
            reaped = ended == watcher.saver || (ended < 0 && errno == ECHILD);
        }
        if (reaped && kill(-watcher.saver, 0) != 0) return;
        g_usleep(10000);
    }
    SignalSaver(watcher.saver, SIGKILL);
    if (!reaped) waitpid(watcher.saver, nullptr, 0);
}

// The text of a desktop entry's Exec key for one argument: quoted where it
// holds a space or a reserved character, with the characters that quoting
// reserves escaped and each % doubled (the key's field codes); then written
// as a key file's string, whose own escapes come first when it is read.
std::string ExecArgument(const std::string& argument) {
    bool quote = argument.empty();
    std::string argv;
    for (char c : argument) {
        if (c != '\0' && std::strchr(" \t\n\r\"'\\><~|&;$*?#()`", c) != nullptr) quote = true;
        if (c == '"' || c == '`' || c == '$' || c == '\\') argv += '\\';
        if (c == '%') argv += '%';
        argv += c;
    }
    if (quote) argv = "\"" + argv + "\"";
    std::string value;
    for (char c : argv) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '\n')
            value += "\\n";
        else if (c == '\t')
            value += "\\t";
        else if (c == '\r')
            value += "\\r";
        else
            value += c;
    }
    return value;
}

}  // namespace

int WatchIdle(const StarterOptions& options) {
    Watcher watcher;
    watcher.options = options;
    GError* error = nullptr;
    watcher.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (watcher.bus == nullptr) {
        std::fprintf(stderr, "tovik-gnome-idle: no D-Bus session bus: %s\n", error->message);
        g_error_free(error);
        return 2;
    }
    g_dbus_connection_set_exit_on_close(watcher.bus, FALSE);
    watcher.loop = g_main_loop_new(nullptr, FALSE);
    const gulong closed = g_signal_connect(watcher.bus, "closed", G_CALLBACK(BusClosed), &watcher);
    const guint fired = g_dbus_connection_signal_subscribe(
        watcher.bus, kMonitorName, kMonitorInterface, "WatchFired", kMonitorPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, WatchFired, &watcher, nullptr);
    const guint removed = g_dbus_connection_signal_subscribe(
        watcher.bus, kSessionName, kSessionInterface, "InhibitorRemoved", kSessionPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, InhibitorRemoved, &watcher, nullptr);
    const guint shield = g_dbus_connection_signal_subscribe(
        watcher.bus, kShieldName, kShieldInterface, "ActiveChanged", kShieldPath, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, ShieldChanged, &watcher, nullptr);
    const guint monitor =
        g_bus_watch_name_on_connection(watcher.bus, kMonitorName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       MonitorAppeared, MonitorVanished, &watcher, nullptr);
    const guint term = g_unix_signal_add(SIGTERM, EndSignal, &watcher);
    const guint interrupt = g_unix_signal_add(SIGINT, EndSignal, &watcher);
    const guint hangup = g_unix_signal_add(SIGHUP, EndSignal, &watcher);

    g_main_loop_run(watcher.loop);

    EndSaver(watcher);
    for (guint source : {term, interrupt, hangup}) g_source_remove(source);
    g_bus_unwatch_name(monitor);
    g_dbus_connection_signal_unsubscribe(watcher.bus, shield);
    g_dbus_connection_signal_unsubscribe(watcher.bus, removed);
    g_dbus_connection_signal_unsubscribe(watcher.bus, fired);
    g_signal_handler_disconnect(watcher.bus, closed);
    g_object_unref(watcher.bus);
    g_main_loop_unref(watcher.loop);
    return watcher.exitCode;
}

bool WriteAutostart(const std::string& program, const std::vector<std::string>& arguments,
                    std::string& written, std::string& error) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    if (config != nullptr && config[0] == '/')
        folder = config;
    else if (home != nullptr && home[0] == '/')
        folder = std::string(home) + "/.config";
    else {
        error = "neither XDG_CONFIG_HOME nor HOME names a folder";
        return false;
    }
    folder += "/autostart";
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) {
        error = "cannot make the folder \"" + folder + "\": " + std::strerror(errno);
        return false;
    }
    std::string exec = ExecArgument(program);
    for (const std::string& argument : arguments) exec += " " + ExecArgument(argument);
    written = folder + "/tovik-gnome-idle.desktop";
    const std::string partial = written + ".new";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Tovik screen saver\n"
               "Comment=Starts the Tovik screen saver when the session is idle\n"
            << "Exec=" << exec << "\n"
            << "OnlyShowIn=GNOME;\n"
               "NoDisplay=true\n"
               "X-GNOME-Autostart-enabled=true\n";
        out.close();
        if (!out) {
            error = "cannot write \"" + partial + "\": " + std::strerror(errno);
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), written.c_str()) != 0) {
        error = "cannot write \"" + written + "\": " + std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace gnome
