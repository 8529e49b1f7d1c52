#pragma once

#include "engine/ui/HostedMovie.h"
#include "platform/display/Sprite.h"

namespace mirel::game {

/// The verbs of a placement as buttons that follow the ghost, for content that has no menu bar.
class MobileBuildButtons : public display::Sprite, public engine::IHostedMovie {
public:
    static constexpr const char* CLASS_NAME = "com.jastrel.tessark.game.module.editMode.MobileBuildButtons";

    /// The engine calls it at every step of the ghost.
    void callMethod(std::string_view, const std::string&) override { showWhatApplies(); }

private:
    void onCreated() override;
    void showWhatApplies();
};

} // namespace mirel::game
