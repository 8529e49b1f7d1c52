#pragma once

#include "model/content/BaseItem.h"

namespace mirel::game {

/// A row of the table "MovieClip": a full-screen movie. The tag "@INTRO" marks the one for new players.
class CutsceneType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// The cached copy when the device has one. Empty, with an error in the log, for a row without a file.
    std::string movieUrl() const;

    /// Under "movies/".
    std::string file;
    Strings completeReward;
};

} // namespace mirel::game
