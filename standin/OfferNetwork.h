#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <functional>
#include <map>
#include <string>

namespace mirel::standin {

/// The offer wall's network: it hears, with the application's id and secret, that a player completed one of
/// its offers, and keeps a credit of that offer's gems for that player, once an offer, which the game server
/// hands out as a monetization token. Each player's credits are a file of their own.
class OfferNetwork {
public:
    /// Whether a user id names a player of the game server.
    using IsPlayer = std::function<bool(const std::string& userId)>;

    OfferNetwork(Disk& disk, std::string folder, std::map<std::string, std::string> applications,
                 IsPlayer isPlayer)
        : _disk(disk), _folder(std::move(folder)), _applications(std::move(applications)),
          _isPlayer(std::move(isPlayer)) {}

    /// The HTTP status of the answer: 200 credited, 409 that offer was credited before, 400 no player of the
    /// game server or an offer the network does not have, 401 not the application's credentials.
    int complete(const std::string& authorization, const std::string& body, double now);
    /// [{"token", "date", "softCash", "hardCash"}]
    Value tokens(const std::string& userId) const;

    /// The offer wall's application ids and secrets in a configuration.
    static std::map<std::string, std::string> applicationsOf(const Value& configs);

private:
    Disk& _disk;
    std::string _folder;
    std::map<std::string, std::string> _applications;
    IsPlayer _isPlayer;
};

} // namespace mirel::standin
