#pragma once

#include "base/Instances.h"
#include "platform/Time.h"
#include "system/ui/IModule.h"

namespace mirel::display {
class DisplayObjectContainer;
}
namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::game {

class FlyTextHandler;

/// How long a fly text holds still, and how long it then takes to rise and fade.
struct FlyTextTiming {
    Millis pause = 200ms;
    Millis fade = 400ms;
};

/// Short messages that pop up over the world and drift away. Texts are HTML, and positions screen pixels.
class FlyTextModule : public Tracked, public ui::IModule, public Singleton<FlyTextModule> {
public:
    void setup() override;

    /// Nothing is shown until this has been called, which needs the skins to be in.
    void createFlyTextHandler(display::DisplayObjectContainer& layer);

    void spawnGenericFlyTextFromLocation(const std::string& text, double x, double y);
    void spawnImportantFlyTextFromLocation(const std::string& text, double x, double y);
    /// The same in the layer of a handler of its own, such as one over the windows, which cover this one's.
    void spawnImportantFlyTextFromLocation(FlyTextHandler& handler, const std::string& text, double x, double y);
    /// These two show the `notEnoughFlytext` and the label of a scalar.
    void spawnNotEnoughFlyTextFromLocation(std::string_view scalarUid, double x, double y);
    void spawnLabelFlyTextFromLocation(std::string_view scalarUid, double x, double y);
    void spawnCostTextFromLocation(const model::PlayerScalarItemType* item, int amount, double x, double y);

private:
    void readTimings();
    void spawn(const std::string& text, double x, double y, FlyTextTiming timing);
    static void spawn(FlyTextHandler& handler, const std::string& text, double x, double y, FlyTextTiming timing);

    std::shared_ptr<FlyTextHandler> _flyTextHandler;
    FlyTextTiming _generic;
    FlyTextTiming _important;
};

} // namespace mirel::game
