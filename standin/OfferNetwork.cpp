/*
 * Turns a report of a completed offer into a credit in the player's file, and reads those credits
 * back as tokens. `complete` checks the credentials, then the report, then the credits already
 * kept, and each check that fails returns its own status before anything is written. The ids and
 * secrets that it compares with come in the form that `applicationsOf` draws from a configuration.
 */
#include "OfferNetwork.h"

#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/native/AdsHalves.h"

#include <fmt/format.h>

#include <algorithm>

namespace mirel::standin {

namespace {

std::string creditsFile(const std::string& folder, const std::string& userId) {
    return fmt::format("{}/offers/{}.json", folder, percentEncode(userId));
}

} // namespace

int OfferNetwork::complete(const std::string& authorization, const std::string& body, double now) {
    const auto decoded = authorization.starts_with("Basic ") ? platform::base64Decode(authorization.substr(6))
                                                               : Result<std::string>(Failure{"no credentials"});
    // A header that cannot be decoded ends up where an unknown id does, so both answer 401.
    const auto application = decoded ? _applications.find(before(*decoded, ":")) : _applications.end();
    if (application == _applications.end() || !platform::secretsEqual(application->second, after(*decoded, ":")))
        return 401;
    // The device only names the offer: what it pays is the network's to say, since anyone who has the
    // application's secret can send a report.
    const auto report = parseJson(body);
    // A body that is no JSON leaves both ids empty, and is refused with 400 below.
    const std::string userId = report ? (*report)["userId"].toText() : "";
    const std::string offerId = report ? (*report)["offer"].toText() : "";
    const auto& offers = platform::native::OfferWallHalf::OFFERS;
    const auto* offer = std::ranges::find(offers, offerId, &platform::native::OfferWallHalf::Offer::id);
    // Credits are kept for the game server's players only: nobody else has a file made for them.
    if (userId.empty() || offer == std::end(offers) || !_isPlayer(userId))
        return 400;

    const std::string file = creditsFile(_folder, userId);
    Value credits = parseJson(_disk.read(file).value_or("[]")).valueOr(Value::list());
    for (const Value& credit : credits.items())
        if (credit["offer"].toText() == offerId)
            return 409; // each offer pays a player once
    // The "offer" member is what the loop above looks for: without it the same offer would pay
    // again.
    credits.push(Value::map({{"token", platform::toHex(platform::secureRandomBytes(8))},
                             {"date", now},
                             {"softCash", 0},
                             {"hardCash", offer->gems},
                             {"offer", offerId}}));
    _disk.write(file, toJson(credits));
    return 200;
}

Value OfferNetwork::tokens(const std::string& userId) const {
    return parseJson(_disk.read(creditsFile(_folder, userId)).value_or("[]")).valueOr(Value::list());
}

std::map<std::string, std::string> OfferNetwork::applicationsOf(const Value& configs) {
    std::map<std::string, std::string> applications;
    // When both platforms name the same id, the map holds it once, with the secret read last, the
    // one for "android".
    for (const char* platform : {"ios", "android"}) {
        const std::string id = configs[fmt::format("tapJoyAppID-{}", platform)].toText();
        if (!id.empty())
            applications[id] = configs[fmt::format("tapJoySecret-{}", platform)].toText();
    }
    return applications;
}

} // namespace mirel::standin
