// The saver's folders as the author's tools see them: the same layers as the
// saver's, the user's own folder over the installation or over --home DIR,
// so that tovik, tovik-check, tovik-record and tovik-import read one thing.
#ifndef TOVIK_TOOLS_LAYERS_TOOL_LAYERS_H
#define TOVIK_TOOLS_LAYERS_TOOL_LAYERS_H

#include <string>

#include "platform/kernel/folder_layers.h"

namespace toollayers {

// The folder a tool reads when no --home is given: the one the saver beside
// it reads. A tool lies beside the program tovik (in the build's folder; in
// bin/ of an installation, where tovik links to the real program), and the
// program's data is found from that program's real path as the saver finds
// it. The tool's own folder when there is no program beside it.
std::string InstalledHome();

// The layers the saver has with home as its installed folder (a host path,
// absolute or relative): the program's folder and the installed one are
// home, and the user's folder lies over it unless user is false.
platform::FolderLayers LayersOver(const std::string& home, bool user);

// Which layer a host path of those layers comes from, for a tool's output:
// "the user's folder DIR" or "the installed folder"; empty with no user's
// folder.
std::string LayerName(const platform::FolderLayers& layers, const std::string& hostPath);

}  // namespace toollayers

#endif
