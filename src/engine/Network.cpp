/*
 * Queues tag lines and feeds them to the tag handler, a limited number per call. `echo` fills the
 * buffer and `parseNetworkPackets` empties it; code waiting for a certain tag gets its fields
 * through the handler's `forward` hook. Logging in starts the asset load of a place that is
 * loading.
 */
#include "engine/Network.h"

#include "engine/Command.h"
#include "engine/console/Diagnostics.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/WorldDefinition.h"

namespace mirel::engine {

void Network::onCreated() {
    Diagnostics::registerCommand("params", Diagnostics::Argument::Optional,
                                 {this, &shell::NetParameter::debug},
                                 "Displays all network parameters used in the application");
    Diagnostics::registerCommand("echo", Diagnostics::Argument::Required, {this, &Network::echo},
                                 "Echoes the parameters passed to the network buffer");
}

std::string Network::echo(std::string_view text) {
    for (auto& line : split(text, "\n"))
        _buffer.push_back(std::move(line));
    return "command echo: " + std::string(text);
}

void Network::parseNetworkPackets() {
    _bufferCleared = false;
    // The count is fixed before the first tag runs, so lines that a tag echoes wait for the next
    // call. A tag may also close the socket and empty the buffer; without the flag the loop would
    // go on to read the front of an empty queue.
    for (auto count = std::min(_buffer.size(), MAX_LINES_PER_FRAME); count > 0 && !_bufferCleared; --count) {
        const auto line = std::move(_buffer.front());
        _buffer.pop_front();
        _tagHandler.doTag(line);
    }
}

void Network::waitForTag(const std::string& name, TagCallback callback) {
    // The hook is set at the first wait, so until then no line is forwarded here.
    if (!_tagHandler.forward)
        _tagHandler.forward = {this, &Network::forwardToWaiting};
    _waitForTag.waitForTag(name, std::move(callback));
}

void Network::stopWaitForTag(const std::string& name, TagCallback callback) {
    _waitForTag.stopWaitForTag(name, std::move(callback));
}

void Network::forwardToWaiting(const std::string& line) {
    const auto name = before(line, "|");
    if (!_waitForTag.isWaitingFor(name))
        return;
    // For "W_PLACE|a|b" the name is "W_PLACE" and the callback's fields are "a" and "b".
    const auto fields = split(line, "|");
    _waitForTag.tagReceived(name, TagFields({fields.begin() + 1, fields.end()}));
}

void Network::closeGameSocket() {
    setLoggedIn(false);
    _buffer.clear();
    _bufferCleared = true;
}

void Network::setLoggedIn(bool loggedIn) {
    _loggedIn = loggedIn;
    if (!loggedIn)
        return;
    // There is no model unless a place is loading or its loading screen is still up.
    if (auto* load = Command::instance().worldLoadingModel())
        load->startAssetLoad();
}

void Network::registerWorld(const WorldListing&) {
    if (!Command::instance().worldLoadingModel())
        Log::info("registerWorld() failed - WNS message recieved after world started.");
}

WorldDefinition Network::getWorldDefinition() const {
    return {};
}

void Network::destroy() {
    closeGameSocket();
    _tagHandler.destroy();
    expire();
    // The instance is released only at the frame's end, so a tag may lead here while
    // `parseNetworkPackets` is still running on it.
    releaseAtFrameEnd(releaseInstance());
}

} // namespace mirel::engine
