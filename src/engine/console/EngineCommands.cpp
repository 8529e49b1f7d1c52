/*
 * Supplies the engine's console commands: free functions for small queries and settings, and
 * Command's own methods for the rest. registerConsoleCommands binds them all to the Command object
 * and puts them into Diagnostics, whose exec later calls them. The free functions reach the engine
 * through Command's static accessors and return the text to show.
 */
#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "engine/display/CameraModel.h"
#include "engine/display/Layout.h"
#include "engine/display/PlaceView.h"
#include "engine/tags/TagHandler.h"
#include "legacy/IsoViewOverlay.h"
#include "platform/display/Stage.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

std::string fullscreen() {
    const bool before = display::Stage::instance().isFullScreen();
    Command::instance().toggleFullScreen();
    // The toggle's success is judged by comparing the stage's state before and after.
    const bool changed = display::Stage::instance().isFullScreen() != before;
    return changed ? "Full screen toggled" : "Full screen toggle has generated an error";
}

// Groups the logged tag entries by the text before the first "|" and prints one tab-separated row
// per tag: name, count, total length. The length covers the whole message, name and separator
// included: "A|1" and "A|22" give "A", 2 and 7.
std::string analyze() {
    struct Usage {
        std::size_t count = 0;
        std::size_t length = 0;
    };
    OrderedMap<Usage> usageByTag;
    for (const auto& entry : Log::getAllLogEntries()) {
        if (entry.type != TagHandler::TAG)
            continue;
        auto& usage = usageByTag[before(entry.message, "|")];
        ++usage.count;
        usage.length += entry.message.size();
    }

    Strings lines;
    for (const auto& [tag, usage] : usageByTag)
        lines.push_back(fmt::format("{}\t{}\t{}", tag, usage.count, usage.length));
    return join(lines, "\n");
}

std::string view(const std::string& argument) {
    // Without an argument the mode is 3, and the answer names the mode in either case.
    const std::string mode = argument.empty() ? "3" : argument;
    Command::instance().universum().camera.viewMode.setValue(toInt(mode));
    return "Changing camera mode to " + mode;
}

std::string zoom(const std::string& argument) {
    if (argument == "in" || argument == "out") {
        Command::instance().addZoom(argument == "in" ? Command::ZOOM_STEP : -Command::ZOOM_STEP);
        return argument == "in" ? "zoomed in" : "zoomed out";
    }
    // Text that does not give a usable number ends here, and so does 0: "zoom 0" changes nothing.
    if (!truthy(toNumber(argument)))
        return "invalid parameter used";
    // Goes straight to the place view, not through CameraModel::zoom, whose listener calls the
    // same setZoom with a second argument of true.
    Command::instance().placeView().setZoom(toNumber(argument));
    return "zoom level set to " + argument;
}

std::string blocking(const std::string& argument) {
    // A reference into the layout, so the assignments below change the layer setting itself.
    bool& drawn = Command::layout().drawBlocking;
    if (argument.empty()) {
        drawn = !drawn;
        return "Blocking layer toggled";
    }
    // Whatever is not "on", "true" or "1" switches the layer off, so "blocking yes" turns it off.
    // Case does not matter: "ON" works.
    drawn = equalsIgnoreCase(argument, "on") || equalsIgnoreCase(argument, "true") || argument == "1";
    return drawn ? "Blocking layer toggled on" : "Blocking layer toggled off";
}

} // namespace

void Command::registerConsoleCommands() {
    // Both helpers declare the argument Optional, so Diagnostics rejects nothing and a function
    // that reads its argument must cope with "". fullscreen and analyze take no parameter, so text
    // after them has no effect. The function's type is left open because free functions and
    // methods of Command both pass through here.
    const auto command = [this](const char* name, auto function, const char* description) {
        Diagnostics::registerCommand(name, Diagnostics::Argument::Optional, {this, function}, description);
    };
    // Actions return no text, so typing "pause" is answered with "pause".
    const auto action = [this](const char* name, auto method, const char* description) {
        Diagnostics::registerAction(name, Diagnostics::Argument::Optional, {this, method}, description);
    };

    command("destroy", &Command::destroy, "Terminates the vindmere engine");
    command("fullscreen", fullscreen, "Toggles Fullscreen");
    command("analyze", analyze,
            "Displays the number of tags recieved and the total amount of bandwidth used for each");
    command("view", view,
            "Changes the camera mode of the current place.  You must include an integer parameter between 0 "
            "and 5");
    command(
        "zoom", zoom,
        "Changes the zoom level.  You must include a parameter of either 'in', 'out', or a number specifying "
        "the zoom level");
    command("blocking", blocking, "Toggles the grid layer blocking on and off");
    action("cameraTarget", &Command::doCameraTarget, "Test setting the place view to a game object");
    action("hideUI", &Command::doHideUI, "Toggle the UI visibility");
    action("pause", &Command::doPause, "Pause game");
    action("getProducts", &Command::getProducts, "Load all buyable products from itunes");
    action("buy", &Command::buyProduct, "Buy a product, given the productId");
    legacy::IsoViewOverlay::registerConsoleCommand();
}

} // namespace mirel::engine
