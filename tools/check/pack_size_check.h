// Whether a sequence's frame files take far more room than their pictures
// need: run-length encoded files of busy pictures can take twice their
// uncompressed size, which the saver reads just the same, only slower.
#ifndef TOVIK_TOOLS_CHECK_PACK_SIZE_CHECK_H
#define TOVIK_TOOLS_CHECK_PACK_SIZE_CHECK_H

#include "tools/check/check_report.h"

namespace check {

// A warning in report when the BMP frame files its effects list (each file
// once) take more than a quarter more, and 256 KiB more, than the same
// pictures uncompressed at their own depth.
void CheckPackSize(Report& report);

}  // namespace check

#endif
