#pragma once

#include "Synth.h"
#include "base/Result.h"

namespace mirel::bake {

/// Reads the text of a ".sound" file, as docs/content.md describes it. A failure names the line.
Result<std::vector<Score>> parseScores(std::string_view text);

/// The bytes of an MP3 file of these mono samples.
Result<std::string> encodeMp3(const std::vector<float>& samples);

} // namespace mirel::bake
