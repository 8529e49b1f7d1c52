/*
 * Maps qualified class names to functions that make the matching native display object.
 * MovieLoader asks here first and turns to its resource loader only when the answer is null, so a
 * name in the table takes precedence over a symbol of the same name in a library.
 */
#include "engine/ui/HostedMovie.h"
#include "game/module/editMode/MobileBuildButtons.h"
#include "hud/HUD.h"
#include "hud/MouseCursor.h"
#include "hud/widgets/ActionToolTip.h"
#include "hud/widgets/Doober.h"
#include "hud/widgets/Indicators.h"
#include "hud/widgets/Progress.h"

namespace mirel::engine {
namespace {

using Hosted = std::shared_ptr<display::DisplayObjectContainer>;

// Gives every class the same signature, so that one table of plain function pointers can hold them
// all.
template <class T>
Hosted makeHosted() {
    return create<T>();
}

/// There is one HUD, however often it is hosted.
Hosted theHud() {
    // Shares ownership of the existing instance, so each request yields the same object.
    return hud::HUD::instance().shared<hud::HUD>();
}

// Names are compared exactly, including case, and the first match wins. Two names may share a
// class, as the two that make a BucketsIndicator do.
constexpr std::pair<std::string_view, Hosted (*)()> HOSTED_CLASSES[] = {
    {"com.jastrel.tessark.game.module.socialHud.HUD", theHud},
    {"kt_proj05.UI.ActionProgressBar", makeHosted<hud::ActionProgressBar>},
    {"kt_proj05.UI.ActionToolTip", makeHosted<hud::ActionToolTip>},
    {"kt_proj05.UI.Doober", makeHosted<hud::Doober>},
    {"kt_proj05.UI.progress.ProgressDial", makeHosted<hud::ProgressDial>},
    {"kt_proj05.UI.reward.BucketsIndicator", makeHosted<hud::BucketsIndicator>},
    {"kt_proj05.UI.reward.BuildableIndicator", makeHosted<hud::BuildableIndicator>},
    {"kt_proj05.UI.reward.NPCBarnRaisingIndicator", makeHosted<hud::BucketsIndicator>},
    {"kt_proj05.UI.reward.NeighborBoostIndicator", makeHosted<hud::NeighborBoostIndicator>},
    {"kt_proj05.UI.reward.RewardsIndicator", makeHosted<hud::RewardsIndicator>},
    {"kt_proj05.UI.reward.ToonRewardIndicator", makeHosted<hud::ToonRewardIndicator>},
    {"kt_proj05.UI.MouseCursor", makeHosted<hud::MouseCursor>},
    {game::MobileBuildButtons::CLASS_NAME, makeHosted<game::MobileBuildButtons>},
};

} // namespace

std::shared_ptr<display::DisplayObjectContainer> createHostedClass(std::string_view className) {
    for (const auto& [name, make] : HOSTED_CLASSES) {
        if (name == className)
            return make();
    }
    return nullptr;
}

} // namespace mirel::engine
