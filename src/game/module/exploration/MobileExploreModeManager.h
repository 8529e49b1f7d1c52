#pragma once

#include "base/Geometry.h"
#include "base/Instances.h"
#include "base/Text.h"

namespace mirel::game {

/// The mode in which taps reveal ground. The HUD switches it as the play mode changes.
class MobileExploreModeManager : public Singleton<MobileExploreModeManager> {
public:
    /// The opacity of the world's objects meanwhile.
    static constexpr double EXPLORE_MODE_ALPHA = 0.35;

    bool isActive() const { return _exploreModeActive; }
    /// Always answers true.
    bool activateExplorationMode();
    void deactivateExplorationMode();

    void disableWorldObjects();
    void enableWorldObjects();

    /// Whether the cell of that tile borders revealed ground.
    bool allowClick(int x, int y) const;
    /// Explores the cell, which the avatar has reached.
    void handleExplorationClick(int x, int y);
    Point getExplorePoint(int x, int y) const;

    // What a place brings along as it loads.

    void setQuestExploration(std::string uid);
    void setQuestExplorationProgress(int clicks);
    void setQuestDiscoveriesFound(Strings uids);
    void mergeExploreMap();

private:
    bool _exploreModeActive = false;
};

} // namespace mirel::game
