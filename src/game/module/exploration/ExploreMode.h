#pragma once

#include "game/module/editMode/ModeBar.h"

namespace mirel::game {

/// The bar of explore mode, with a counter of what exploring uses up.
class ExploreMode : public ModeBar {
public:
    ExploreMode();

private:
    void onSkinReady() override;
    void onRemoved() override;
    bool backKeyLeaves() const override;

    void refreshCounter();
    void buyMore();

    std::string _consumableUid;
    double _openTime = 0;
    double _amountAtOpening = 0;
};

} // namespace mirel::game
