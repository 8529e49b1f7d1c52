#pragma once

#include "base/Instances.h"
#include "base/Value.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Lets the player choose another crop for a plot, when the client event "showFarming" asks for that.
class FarmingModule : public Tracked, public ui::IWindowed, public Singleton<FarmingModule> {
public:
    static constexpr const char* CROP_SELECTOR = "FARM";
    /// Takes the plot's id and the crop's uid.
    static constexpr const char* SWAP_CROP_COMMAND = "swapCrop";

    void setup() override;
    std::shared_ptr<ui::IWindow> createWindow(const std::string& plotId = {}) override;

    /// The plot of the window that is open.
    std::string currentlySelectedPlotId;

private:
    void swapCrop(const Value& arguments);
};

} // namespace mirel::game
