#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::game {

/// Sends the player's posts, invitations and gifts to the web social service.
class Virals : public Singleton<Virals> {
public:
    // TODO: sending.
    void sendViral(const std::string& /*key*/) {}

    void setLocale(std::string code) { _locale = std::move(code); }
    void setVisiting(std::string worldId) { _visiting = std::move(worldId); }

private:
    std::string _visiting;
    std::string _locale;
};

} // namespace mirel::game
