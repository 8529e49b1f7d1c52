#pragma once

#include "base/Result.h"

namespace mirel::display {

/// Turns a movie's source file into the self-contained bytes that `Movie::parse` takes: imports are merged,
/// and SVG and image files are inlined. A broken reference or symbol is a failure that names the file. What
/// each loose drawing draws is measured, and kept in the bytes for the game to find unmeasured.
Result<std::string> bundleMovie(const std::string& sourcePath);

} // namespace mirel::display
