// Whether a sequence's frame files take far more room than their pictures
// need: run-length encoded files of busy pictures can take twice their
// uncompressed size, which the saver reads just the same, only slower.
#ifndef TOVIK_TOOLS_CHECK_PACK_SIZE_CHECK_H
#define TOVIK_TOOLS_CHECK_PACK_SIZE_CHECK_H

#include "tools/check/check_report.h"
#include "tools/check/frame_file.h"

namespace check {

// The sizes CheckPackSize weighs, kept in frame from the facts of its file
// as the frame is checked, so that no file is read again for them.
void NoteFrameSize(const FrameFileFacts& facts, FrameReport& frame);

// A warning in report when the BMP frame files its effects list (each file
// once, by the sizes NoteFrameSize kept) take more than a quarter more, and 256 KiB more, than the
// same pictures uncompressed at their own depth.
void CheckPackSize(Report& report);

}  // namespace check

#endif
