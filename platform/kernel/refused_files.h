// Files the platform refuses to read for what they are (larger than a
// profile file may be, or reached through a link that leads out of the
// folder they lie in). The program sees such a file as missing and shows
// nothing of it; the user hears why on standard error, once for each file.
#ifndef TOVIK_PLATFORM_KERNEL_REFUSED_FILES_H
#define TOVIK_PLATFORM_KERNEL_REFUSED_FILES_H

#include <optional>
#include <string>

namespace platform {

// Records why the file at hostPath was refused, and the first time says
// "tovik: PATH: REASON" on standard error when saying is on.
void NoteRefusedFile(const std::string& hostPath, const std::string& reason);
// Why the file at hostPath was refused, if it was.
std::optional<std::string> RefusalOf(const std::string& hostPath);
// Off until the task start-up of the shipped program turns it on: the tools
// report refusals in their own words.
void SayRefusedFiles(bool on);
// Forgets every refusal (a test's fresh start).
void ForgetRefusedFiles();

}  // namespace platform

#endif
