#pragma once

#include "model/content/PlayerScalarItemType.h"

namespace mirel::game {

/// A minigame. No content table fills these rows.
class MinigameType : public model::PlayerScalarItemType {
public:
    const model::ColumnTable& columns() const override;

    /// The name of the game's movie, and of the container that shows it.
    std::string swf;
};

/// The minigames by uid.
class MinigameCodec : public model::Codec<MinigameType> {
public:
    MinigameType& getMinigame(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
