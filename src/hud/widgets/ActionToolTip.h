#pragma once

#include "hud/widgets/Widget.h"

namespace mirel::game {
class Buildable;
class SequenceStep;
} // namespace mirel::game

namespace mirel::hud {

/// The tooltip of a building: its name and what its step is about, or whose gift it is.
class ActionToolTip : public Widget {
public:
    /// Starts over from an object's "placer_id" and "toolTipData".
    void setGameProperties(const Value& properties) override;
    /// Takes "buildableUid,majorStep,minorStep,state,endOfWait".
    void _setup(const std::string& data);
    void callMethod(std::string_view name, const std::string& argument) override;

private:
    void onCreated() override { requestSkin("ActionToolTip_mc"); }
    void onSkin() override;
    void reset();
    void showStep(const game::SequenceStep& step, const Strings& fields);
    void showGift();
    void showAllyPicture(const std::string& address);
    void setTitle(const std::string& html);
    /// Hides the description for an empty text.
    void setDescription(const std::string& html);
    void resizeBackground();

    std::string _placerId;
};

} // namespace mirel::hud
