/*
 * Answers the requests that load the player and a place, and those that read or write client
 * storage and scalars directly. Loading the player comes first: fetching a place and regenerating
 * scalars both refuse with PLAYER_NOT_FOUND until a player is loaded. Most commands reply before
 * `run()` returns, but the place is fetched through a callback, so its response is held open until
 * that callback has run. The storing commands reply with what the storage holds afterwards.
 */
#include "core/localserver/commands/PlayerCommands.h"

#include "core/localserver/service/PlaceService.h"
#include "core/localserver/service/PlayerService.h"
#include "core/localserver/service/rules/AvatarService.h"
#include "platform/Application.h"

#include <cmath>

namespace mirel::localserver {

namespace {

/// One byte a part: "1.2.3" is 0x010203. Reading stops at the first part that is no number.
std::uint32_t packVersion(const std::string& version) {
    // The first part gets the highest byte in use: for "1.2.3" the shifts are 16, 8 and 0. The
    // shift counts from the number of parts, readable or not, so "1.2.x" gives 0x010200. A part
    // has to stay within 0 to 255, or its bits run into the next byte.
    const Strings parts = split(version, ".");
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const double part = parseInt(parts[i], 10);
        if (std::isnan(part))
            break;
        // The remainder keeps the shift below 32, the width of the result, since a wider shift is
        // undefined in C++.
        packed |= toUint(part) << (8 * (parts.size() - 1 - i) % 32);
    }
    return packed;
}

} // namespace

void PlayerGetCommand::run() {
    PlayerService::instance().init();
    // A result of 0, as for a text that starts with no number, leaves the stored VERSION_NUMBER as
    // it is.
    if (const std::uint32_t version = packVersion(platform::Application::instance().versionNumber))
        scalars().setScalar("VERSION_NUMBER", version);
    scalars().regenerate();
    reply(player().getPlayerForResponse());
}

void PlayerPlaceGetCommand::run() {
    // Objects take their ids from the player's counter.
    if (!isPlayerLoaded())
        return fail(GameStatus::PLAYER_NOT_FOUND);

    // `respondLater()` runs while the lambda is built, so the response is already held open when
    // the place is asked for. The lambda keeps only `respond`, and none of the command's
    // arguments.
    const auto onLoaded = [respond = respondLater()] {
        if (isSuccess()) {
            AvatarService::instance().parseAvatarsForPlace();
            reply(place().getPlaceForResponse());
        }
        // Outside the check on purpose: a failed load has to end the held response too, or the
        // request would stay open.
        respond();
    };
    places().getPlayerPlace(textArg("placeId"), {this, onLoaded});
}

void StoreStringCommand::run() {
    const std::string key = requiredTextArg("contentKey");
    clientStorage().setClientStorageString(key, textArg("value"));
    reply(clientStorage().getClientStorage(key));
}

void StoreLongCommand::run() {
    const std::string key = requiredTextArg("contentKey");
    clientStorage().setClientStorageNumber(key, numberArg("value"));
    reply(clientStorage().getClientStorage(key));
}

void GetStringCommand::run() {
    reply(clientStorage().getClientStorage(textArg("contentKey")));
}

void PlayerGetScalarCommand::run() {
    reply(scalars().getScalar(textArg("scalar")));
}

void RegenerateScalarsCommand::run() {
    if (!isPlayerLoaded())
        return fail(GameStatus::PLAYER_NOT_FOUND);
    reply(scalars().regenerate());
}

void CheatPlayerSetScalarCommand::run() {
    const std::string uid = requiredTextArg("scalar");
    scalars().setScalar(uid, numberArg("value"));
    // The reply repeats the argument's own text and doesn't read the scalar back.
    reply(uid + "," + arg("value").toText("0"));
}

} // namespace mirel::localserver
