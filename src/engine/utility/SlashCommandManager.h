/*
 * Formats commands as single lines of text, a slash and a name followed by fields separated by
 * spaces, and returns them to the caller without sending them. The builders are static and read no
 * state; the shared instance only holds the sender given to `setCommandManager`.
 */
#pragma once

#include "base/Instances.h"
#include "base/Text.h"
#include "engine/ISendCommands.h"

namespace mirel::engine {

/// Builds the slash commands of the older engine server.
class SlashCommandManager : public Singleton<SlashCommandManager> {
public:
    static constexpr std::string_view ATTR_TILETYPE_BLOCKING = "blocking";
    static constexpr std::string_view ATTR_TILETYPE_URL = "url";
    static constexpr std::string_view ATTR_TILETYPE_BLEND = "blend";
    static constexpr std::string_view ATTR_TILETYPE_TILEID = "tid";
    static constexpr std::string_view ATTR_TILETYPE_NAME = "name";
    static constexpr std::string_view ATTR_TILETYPE_MODE = "elevMode";

    static void setCommandManager(ISendCommands& sender) { instance()._sender = &sender; }

    static std::string token(const std::string& code) { return "/token " + code; }
    static std::string reload(const std::string& objectId) { return "/reload " + objectId; }
    // The key is percent-encoded, so a space in it cannot split the field. The path is added after
    // " #" only when there is one.
    static std::string login(const std::string& network, std::string_view key, const std::string& path = {}) {
        return "/login " + network + " " + percentEncode(key) + (path.empty() ? "" : " #" + path);
    }
    // Writes the key as it stands, so it must hold no spaces if the three fields are to stay
    // apart.
    static std::string login_ver1_5(const std::string& network, const std::string& playerId,
                                    const std::string& key) {
        return "/login " + network + " " + playerId + " " + key;
    }
    static std::string ready() { return "/ready"; }
    static std::string place_ready() { return "/place_ready"; }
    static std::string echo(const std::string& text) { return "/echo " + text; }

private:
    Weak<ISendCommands> _sender;
};

} // namespace mirel::engine
