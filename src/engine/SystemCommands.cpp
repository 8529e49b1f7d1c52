/*
 * Compares a line of text with the "$" commands, runs the one that matches and answers whether
 * there was one; `$echo ` hands the rest of the line to Network's queue of tags.
 */
#include "engine/SystemCommands.h"

#include "engine/Command.h"
#include "engine/Network.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "game/module/interaction/InteractionGuide.h"

namespace mirel::engine {
namespace {

constexpr std::string_view ECHO = "$echo ";
constexpr double ZOOM_STEP = 0.1;

void stepZoom(double amount) {
    auto& view = Command::instance().placeView();
    view.setZoom(view.zoom() + amount, true);
}

// Takes `$MOUSESTATE 2` as the state "2"; without a second word the state stays, yet `process`
// still answers true.
void setInteractionState(const Strings& words) {
    if (words.size() > 1)
        Command::layout().interactionGuide().setState(words[1]);
}

} // namespace

bool SystemCommands::process(std::string_view text) {
    if (text == "$cmd_ZoomPlus")
        stepZoom(ZOOM_STEP);
    else if (text == "$cmd_ZoomMinus")
        stepZoom(-ZOOM_STEP);
    else if (text == "$cmd_FullScreen")
        Command::instance().toggleFullScreen();
    else if (text.starts_with(ECHO))
        Network::instance().echo(text.substr(ECHO.size()));
    else if (text.starts_with("$MOUSESTATE"))
        setInteractionState(split(text, " "));
    else
        return false;
    return true;
}

} // namespace mirel::engine
