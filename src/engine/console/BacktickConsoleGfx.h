#pragma once

#include "platform/display/Sprite.h"

namespace mirel::engine {

/// What the console looks like: a bar with the input field, the engine's version, and the last answer.
class BacktickConsoleGfx : public display::Sprite {
public:
    /// The room left and right of it.
    static constexpr double MARGIN = 16;

    display::TextField& inputTextField() { return *_input; }

    /// Fits the bar to the input's lines.
    void refreshBG();

    /// An empty answer hides its box. A long one scrolls with the wheel.
    void showAnswer(const std::string& answer);

private:
    void onCreated() override;
    void fitToStage();

    display::TextField* _input = nullptr;
    display::TextField* _version = nullptr;
    display::TextField* _answer = nullptr;
    display::TextField* _more = nullptr;
};

} // namespace mirel::engine
