#pragma once

#include "base/Result.h"

namespace mirel::display {

/// Turns a movie's source file into the self-contained bytes that `Movie::parse` takes: imports are merged,
/// and SVG and image files are inlined. A broken reference or symbol is a failure that names the file.
Result<std::string> bundleMovie(const std::string& sourcePath);

} // namespace mirel::display
