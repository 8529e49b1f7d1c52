#pragma once

#include "base/Geometry.h"

namespace mirel::game {
class FoWType;
class RevealMask;
} // namespace mirel::game

/// Sorts covered tiles by how deep in the fog they lie. A tile off the map is of no kind.
namespace mirel::game::FoWTileHelper {

bool isRevealed(const RevealMask& mask, int x, int y);

/// The second ring around revealed ground.
bool isTileEdgeTile(const RevealMask& mask, int x, int y);

/// The ring at the fog's `liningDistance` behind the edge.
bool isLiningTile(const FoWType& fog, const RevealMask& mask, int x, int y);

/// The index of the inner layer that the tile belongs to, or -1.
int isValidInnerTile(const FoWType& fog, const RevealMask& mask, int x, int y);

/// The shift that takes a cloud of that size away from the nearest revealed ground, in world pixels.
Point getFogOffset(const RevealMask& mask, int x, int y, Point cloudSize);

} // namespace mirel::game::FoWTileHelper
