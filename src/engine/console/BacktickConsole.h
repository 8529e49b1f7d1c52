#pragma once

#include "engine/console/BacktickConsoleGfx.h"
#include "engine/console/BacktickConsoleHistory.h"
#include "engine/physics/Mutator.h"

namespace mirel::engine {

/// The developer console's panel. It slides in by itself when it is created; `BacktickActivation` does that.
class BacktickConsole : public display::Sprite {
public:
    /// Whether lines that do not begin with "!" reach the engine's command line too.
    static constexpr bool consoleEnabled = false;

    /// Slides out, and then leaves the screen.
    void close();
    void showAnswer(const std::string& answer) { _gfx->showAnswer(answer); }

private:
    void onCreated() override;

    display::TextField& input() { return _gfx->inputTextField(); }
    void slideTo(double y, Callback<> onEnd = {});
    void onKeyDown(display::KeyboardEvent& event);
    void onTextChanged();
    void runLine();
    std::string clearConsoleHistory();

    std::shared_ptr<BacktickConsoleGfx> _gfx = create<BacktickConsoleGfx>();
    BacktickConsoleHistory _history{_gfx->inputTextField()};
    Mutator _slide;
};

} // namespace mirel::engine
