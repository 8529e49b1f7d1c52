#pragma once

#include "engine/ISendCommands.h"
#include "engine/NetParameters.h"
#include "engine/tags/TagHandler.h"
#include "engine/tags/WaitForTag.h"

#include <deque>

namespace mirel::engine {

class WorldDefinition;

/// An entry of a server's list of worlds.
struct WorldListing {
    std::uint32_t id = 0;
    std::string name;
    std::string server;
    std::uint32_t port = 0;
    std::string description;
    std::string creator;
    std::string displayName;
    std::string styleSheet;
};

/// The queue of tag lines. Despite its name it sends and receives nothing: lines come from `echo` alone.
class Network : public EventDispatcher,
                public ISendCommands,
                public IDispatchTags,
                public Singleton<Network> {
public:
    static constexpr std::string_view CONFIG_READY = "CONFIG_READY";
    static constexpr std::size_t MAX_LINES_PER_FRAME = 100;

    /// Queues each line of the text, empty ones included.
    std::string echo(std::string_view text);
    std::size_t queuedLines() const { return _buffer.size(); }

    /// Dispatches the oldest lines. Those that their handlers queue wait for a later pass. When a handler
    /// throws, its line is lost and the rest stay queued.
    void parseNetworkPackets();

    void waitForTag(const std::string& name, TagCallback callback) override;
    void stopWaitForTag(const std::string& name, TagCallback callback) override;

    /// There is no server to send to, so the text is dropped.
    void sendCommand(std::string_view, bool = false) override {}

    /// Sends CONFIG_READY.
    void setContext() { dispatchEvent(CONFIG_READY); }

    /// Logs out and drops the queued lines, also in the middle of a pass.
    void closeGameSocket();

    bool isLoggedIn() const { return _loggedIn; }
    void setLoggedIn(bool loggedIn);

    void registerWorld(const WorldListing& world);
    WorldDefinition getWorldDefinition() const;

    TagHandler& tagHandler() { return _tagHandler; }

    void destroy();

    NetParameters params;
    std::string sDisconnectMsg;
    int sDisconnectCode = 0;

private:
    friend class mirel::Factory;
    Network() = default;
    void onCreated() override;

    void forwardToWaiting(const std::string& line);

    bool _loggedIn = false;
    bool _bufferCleared = false;
    std::deque<std::string> _buffer;
    TagJumpStart _tagHandler;
    WaitForTag _waitForTag;
};

} // namespace mirel::engine
