#pragma once

#include "foundation/Mutator.h"
#include "foundation/Quiesce.h"
#include "game/module/flyText/FlyTextModule.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextFormat.h"

#include <array>

namespace mirel::game {

/// One message: it grows in, holds, and then rises and fades. It is used over and over.
class FlyText : public display::Sprite {
public:
    static constexpr const char* FLYTEXT_TEXT_SIZE_CONSTANT = "FLYTEXT_TEXT_SIZE";
    static constexpr int DEFAULT_TEXT_SIZE = 14;

    /// `onComplete` runs each time that it has faded.
    explicit FlyText(Callback<> onComplete) : _onComplete(std::move(onComplete)) {}

    /// Starts anew, whatever it was doing. `overrides` holds for this text only.
    void spawnText(const std::string& text, Point at, FlyTextTiming timing,
                   const display::TextFormat& overrides);

private:
    void onCreated() override;
    void write(const std::string& text, const display::TextFormat& overrides);
    void fitLines();
    void keepOnScreen();
    void fade();

    Callback<> _onComplete;
    /// Both are null when the skin is missing.
    display::DisplayObjectContainer* _container = nullptr;
    display::TextField* _field = nullptr;
    display::TextFormat _format;
    /// The field's place in the skin, which a text of more lines grows upwards from.
    Rectangle _resting;
    FlyTextTiming _timing;
    Mutator _grow;
    Mutator _rise;
    Mutator _fade;
    Quiesce _hold{this, &FlyText::fade, 0ms};
};

/// Shows a few fly texts on a layer; one more takes the place of the oldest.
class FlyTextHandler : public Tracked {
public:
    explicit FlyTextHandler(display::DisplayObjectContainer& layer) : _layer(&layer) {}

    void spawnFlyText(const std::string& text, Point at, FlyTextTiming timing,
                      const display::TextFormat& overrides = {});

private:
    void onCreated() override;

    Weak<display::DisplayObjectContainer> _layer;
    std::array<std::shared_ptr<FlyText>, 4> _pool;
    std::size_t _next = 0;
};

} // namespace mirel::game
