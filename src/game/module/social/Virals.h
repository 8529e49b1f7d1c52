#pragma once

#include "base/Instances.h"
#include "base/Value.h"

#include <optional>
#include <string>

namespace mirel::game {

/// Spreads the player's posts, invitations, requests and gifts through the web social service. A viral
/// is named by a key, its kind, ":" and its name: "publish" (a feed post), "u2u" (a post to the neighbour
/// being visited), "invite", "generic" (a request) or "gifting".
class Virals : public Singleton<Virals> {
public:
    void sendViral(const std::string& key, const std::optional<Strings>& paramNames = {},
                   const std::optional<Value::List>& paramValues = {});

    /// Feed posts outside English go by their name, "_" and this code.
    void setLocale(std::string code) { _locale = std::move(code); }
    /// The service id of the neighbour being visited. Coming home leaves it.
    void setVisiting(std::string userId) { _visiting = std::move(userId); }
    const std::string& getVisiting() const { return _visiting; }

private:
    friend class mirel::Factory;
    Virals() = default;

    std::string _visiting;
    std::string _locale;
};

} // namespace mirel::game
