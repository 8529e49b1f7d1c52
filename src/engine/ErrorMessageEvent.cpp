/*
 * Turns a numeric error code into the title, text and time-out shown to the player. A fixed table
 * holds the known codes, and both the constructor and `getCode` look there. A known code overrides
 * what the caller passed; an unknown one keeps the caller's values, with "Error!" for an empty
 * title.
 */
#include "engine/ErrorMessageEvent.h"

#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::engine {
namespace {

// One message and the codes that share it. A row that names no time-out has 0; only the row of
// 1102 sets one, 10'000 ms.
struct KnownError {
    std::vector<unsigned> codes;
    std::string_view title;
    std::string_view text;
    unsigned timeoutMs = 0;
};

// Scans the rows in order and returns null for an unknown code. The result points into a static
// table, so it stays valid after the call.
const KnownError* findKnownError(unsigned code) {
    using E = ErrorMessageEvent;
    constexpr std::string_view BUSY = "The service is too busy to connect, please refresh your page.";
    static const KnownError KNOWN_ERRORS[] = {
        {{104}, E::TITLE_SERVICE_ERROR, BUSY},
        {{1101}, E::TITLE_CONNECTION_TIME_OUT, "We tried to reach this world, but we kept failing."},
        {{1102},
         E::TITLE_RETRYING_CONNECTION,
         "We tried to reach this world and failed.  This could be because the network connection is just "
         "slow, "
         "or because the world is not running right now.",
         10'000},
        {{1103},
         E::TITLE_CANNOT_WRITE_TO_SOCKET,
         "We just lost the network connection to the world.  Try again in a few minutes and see if it is "
         "back up."},
        {{1104, 1105, 1201, 1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209},
         E::TITLE_SOCKET_CLOSED,
         "The world server has shut down.  You may want to click refresh to re-enter or try again later."},
        {{1110, 3000, 3104}, E::TITLE_CANNOT_REACH_WNS, "The service is inaccessible."},
        {{1111}, E::TITLE_CANNOT_CONNECT, "Unable to connect to the service."},
        {{3032, 3048, 3110, 3408, 4110}, E::TITLE_CANNOT_CONNECT, BUSY},
        {{4000, 4104},
         E::TITLE_CANNOT_GET_LOGIN_TOKEN,
         "It looks like the Login Token Service is inaccessible."},
        {{4408},
         E::TITLE_CANNOT_GET_LOGIN_TOKEN,
         "The Login Token Service is taking a long time to respond."},
        {{4048},
         E::TITLE_CANNOT_GET_LOGIN_TOKEN,
         "The Login Token Service was unreachable, this may be related to a firewall on your connection."},
        {{3512}, E::TITLE_CANNOT_START_WORLD, "This world has been disabled."},
        {{3502, 3522, 3532}, E::TITLE_CANNOT_START_WORLD, "There was a problem starting this world."},
        {{3900}, E::TITLE_NO_WORLD_REQUESTED, "Error"},
        {{3902, 5404}, E::TITLE_CANNOT_FIND_WORLD, "The service could not find the world you wish to enter."},
        {{5000, 5048}, E::TITLE_FAILED_TO_CONNECT, "Check your firewall and try refreshing the page."},
        {{4300},
         E::TITLE_LOGIN_FAILURE,
         "You failed to login to this world, this may be because of specific browser security settings."},
    };
    for (const auto& error : KNOWN_ERRORS)
        if (contains(error.codes, code))
            return &error;
    return nullptr;
}

} // namespace

ErrorMessageEvent::ErrorMessageEvent(std::string givenText, unsigned givenTimeoutMs,
                                     std::string_view givenTitle, unsigned code)
    : Event(ERROR_MESSAGE), code(code), title(givenTitle.empty() ? "Error!" : givenTitle),
      text(std::move(givenText)), timeoutMs(givenTimeoutMs) {
    // A known code replaces all three values, the time-out included: 1103 with a given time-out of
    // 5000 ends with 0. The default code 0 is in no row, so an event made without a code keeps the
    // caller's words.
    if (const auto* known = findKnownError(code)) {
        title = known->title;
        text = known->text;
        timeoutMs = known->timeoutMs;
    }
    Log::error(fmt::format("User Facing Error Message: {} : {}", givenTitle, text));
}

std::optional<ErrorMessageEvent> ErrorMessageEvent::getCode(unsigned code) {
    // The constructor accepts unknown codes too, so they must be turned away here: 9999 would
    // otherwise give an event titled "Error!" with no text.
    if (!findKnownError(code))
        return std::nullopt;
    return ErrorMessageEvent("", 0, "", code);
}

} // namespace mirel::engine
