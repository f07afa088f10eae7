// The program's folder shown as two folders, one over the other: the user's
// own folder ($XDG_CONFIG_HOME/tovik, by default ~/.config/tovik) over the
// installed one (the program's data). The program keeps naming its files in
// its own folder, as it always did; below it, a read of such a name finds the
// user's copy first and the installed file otherwise, and every write goes to
// the user's folder. So an installation can stay read-only, each user keeps
// settings and sequences of their own, and a rebuild or an upgrade of the
// installed data never touches them.
#ifndef TOVIK_PLATFORM_KERNEL_FOLDER_LAYERS_H
#define TOVIK_PLATFORM_KERNEL_FOLDER_LAYERS_H

#include <optional>
#include <string>

namespace platform {

struct FolderLayers {
    std::string program;    // the program's folder, as its module path names it
    std::string user;       // read first, written always; empty: no user known
    std::string installed;  // read when the user has no copy; never written
};

// The layers of the program at modulePath (a host path) for the user running
// it. The installed folder is the program's own when it holds tovik.ini (the
// build's folder, a program unpacked with its data); otherwise the data
// folder of an installation, found at the same place relative to the program
// as the install put it (PREFIX/libexec/xscreensaver/tovik finds
// PREFIX/share/tovik). The user's folder is $XDG_CONFIG_HOME/tovik when that
// variable holds an absolute path, else .config/tovik in $HOME (or, without
// HOME, in the home folder of the user's account).
FolderLayers StandardFolderLayers(const std::string& modulePath);

// The standard layers as a command line changes them: home (when given, a
// host path, relative to the working folder or absolute) is read in place of
// the installed folder, and without user the user's folder is left out, so
// nothing is read from it or written to it.
FolderLayers ChosenFolderLayers(const std::string& modulePath,
                                const std::optional<std::string>& home, bool user);

// Puts layers in force for every later file name (nullopt: none, and names
// map as they stand). The program's executable does this at start-up; tests
// of the program on the headless backend run without layers.
void SetFolderLayers(std::optional<FolderLayers> layers);

enum class LayerUse { Read, Write };

// For a host path (with "/") in the program's folder while layers are in
// force: the path in the layer that serves it, looked up without regard to
// case. Read: the user's copy when it exists, else the installed file; ""
// (which opens nothing) when a name below the layer's folder leads out of it
// through a link, as a ".." would (RefusedRead tells why).
// Write:
// always the user's (empty when no user folder is known). nullopt for any
// other path.
std::optional<std::string> LayeredPath(const std::string& hostPath, LayerUse use);

// The layers in force, if any.
const std::optional<FolderLayers>& CurrentFolderLayers();
// A number that changes whenever other layers are put in force; layers put
// back in force after a time without any get their number back.
unsigned long LayersInForce();
// For a host path (with "/") in the program's folder while layers are in
// force: its part below that folder ("Tovik/demo.seq"), as written; nullopt
// for any other path.
std::optional<std::string> PathInProgramFolder(const std::string& hostPath);
// What a read of hostPath finds in the layers: the path, and why the read is
// refused ("" when it is not). nullopt as for LayeredPath.
struct LayeredRead {
    std::string path;
    std::string refusal;
};
std::optional<LayeredRead> FindLayered(const std::string& hostPath);
// For a name as the program writes it: what its read finds in the layers
// when that read is refused (HostPath then gives ""); nullopt otherwise.
std::optional<LayeredRead> RefusedRead(const char* name);
// HostPath and RefusedRead of one name at once, from one look at the disk:
// path is HostPath's ("" when refused), refusal RefusedRead's ("" when the
// read is not refused) and refusedPath the file the refused read would find.
struct HostRead {
    std::string path;
    std::string refusal;
    std::string refusedPath;
};
HostRead ReadHostPath(const char* name);

// While one lives, ReadHostPath (and so HostPath and RefusedRead) answers a
// name it has answered before under the same layers as it did then, without
// looking at the disk again, and looks at each folder on the way to a new
// name once (its case-blind match, whether it is a link): for a reader that
// must see one state of the disk and looks the same names up many times (the
// checker: the saver's load of each frame, then the checker's own look at
// it).
class HostPathsHeld {
public:
    HostPathsHeld();
    ~HostPathsHeld();
    HostPathsHeld(const HostPathsHeld&) = delete;
    HostPathsHeld& operator=(const HostPathsHeld&) = delete;
};

// Creates the folders that a write to hostPath in the user's layer needs: the
// user's folder (and its parent, the configuration folder) and any below it,
// private to the user (0700). True when they exist afterwards; true at once
// for a path outside the user's layer. Otherwise `problem` says why, in
// words (a file in a folder's place is named).
bool CreateUserFolders(const std::string& hostPath, std::string& problem);

}  // namespace platform

#endif
