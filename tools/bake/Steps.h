#pragma once

#include "base/Text.h"

#include <string>

namespace mirel::bake {

class Bakery;

/// Its <defs> can be used by all world art.
inline constexpr const char* ART_DEFINITIONS = "art/defs.svg";

/// Bakes a content folder and answers what is wrong with it, a line for each problem.
Strings bakeAll(const std::string& sourceFolder, const std::string& outputFolder);

// The steps. Steps.cpp gives their order, and docs/content.md their sources.
void readTables(Bakery& bakery);
void bakeStrings(Bakery& bakery);
void bakePlaces(Bakery& bakery);
void bakeMaps(Bakery& bakery);
void bakeIcons(Bakery& bakery);
void bakeWorldImages(Bakery& bakery);
void bakeAtlases(Bakery& bakery);
void bakeMovies(Bakery& bakery);
void bakeVideos(Bakery& bakery);
void bakeSounds(Bakery& bakery);
void bakePlainFiles(Bakery& bakery);
void bakeBasePatch(Bakery& bakery);
/// `games/<code>.json`: the base patch of another game code, `patches/<code>.json`.
void bakeGamePatches(Bakery& bakery);
void checkReferences(Bakery& bakery);

} // namespace mirel::bake
