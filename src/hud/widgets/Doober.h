#pragma once

#include "hud/widgets/Widget.h"

namespace mirel::hud {

/// A reward that springs out of a world object, waits for a tap or for its time, and flies to its counter.
///
/// Until it arrives its amount is held back from the balance that the player sees. A drop that is deleted
/// before then releases the amount all the same.
class Doober : public Widget {
public:
    /// Sent after each pick-up by the player.
    static constexpr const char* EVT_ATTAIN_DOOBER = "doober";
    static EventDispatcher& eventDispatcher();

    /// Takes "uid,quantity,index,parentId". The index spreads the drops of one reward apart.
    void setDoober(const std::string& arguments);
    void callMethod(std::string_view name, const std::string& argument) override;

private:
    void followZoom();
};

} // namespace mirel::hud
