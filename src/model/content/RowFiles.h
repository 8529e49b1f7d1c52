#pragma once

#include "model/content/BaseItem.h"

namespace mirel::game {

// The addresses of the files that rows name. Where a row names none, `complaint` and the row's uid are logged
// and the address is empty.

/// A file under "icons/" whose absence is an error.
std::string requiredIconUri(const model::BaseItem& row, std::string_view fileName,
                            std::string_view complaint);
/// A file under "icons/" whose absence is worth a warning.
std::string optionalIconUri(const model::BaseItem& row, std::string_view fileName,
                            std::string_view complaint);
/// The movie of a piece of world art. Art that is baked into atlases has none, and that is no fault.
std::string animatedArtUri(const model::BaseItem& row, std::string_view artId, std::string_view complaint);

} // namespace mirel::game
