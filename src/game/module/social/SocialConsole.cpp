/*
 * Adds the "social" command to the developer console and carries out what is typed after it. The
 * first word picks the branch: no word gives a one-line summary, while the other branches start
 * operations of the manager and return at once. The returned text therefore tells only what was
 * asked for; the outcome reaches the log through the callback passed along. A text that begins
 * with "error: " means that nothing was started.
 */
#include "engine/console/Diagnostics.h"
#include "foundation/Log.h"
#include "game/module/gifts/GiftsModule.h"
#include "game/module/social/KPLXUtils.h"
#include "game/module/social/SocialConnectionManager.h"
#include "model/content/GiftType.h"

namespace mirel::game {
namespace {

constexpr const char* SOCIAL_HELP =
    "social: the handle, neighbours and requests; social refresh; social gift GIFT NAME; social accept [ID...]; "
    "social handle NAME";

// The names are the ones the gift branch matches against, so a neighbour's name printed by the
// summary is the text to type there.
std::string describe(SocialConnectionManager& social, const UserList& users) {
    Strings names;
    for (const auto& user : users)
        names.push_back(social.getPreferredName(user.get()));
    return join(names, ", ");
}

} // namespace

void SocialConnectionManager::onCreated() {
    engine::Diagnostics::registerCommand("social", engine::Diagnostics::Argument::Optional,
                                         {this, &SocialConnectionManager::consoleLine}, SOCIAL_HELP);
}

std::string SocialConnectionManager::consoleLine(const std::string& line) {
    const std::string verb = before(trim(line), " ");
    const std::string rest = trim(after(trim(line), " "));
    if (verb.empty()) {
        Strings requests;
        // The local list hides the member function of the same name, so the call needs `this->`.
        for (const auto& request : this->requests()) {
            requests.push_back(fmt::format("{} {} from {} ({})", request->type.toString(),
                                           request->requestTypeSpecificID, getPreferredName(request->sender.get()),
                                           request->requestID));
        }
        return fmt::format("handle: {}; neighbours: {}; facebook: {}; requests: {}; accepts left: {}",
                           playerHandle(), describe(*this, neighbors()), describe(*this, fbFriends()),
                           join(requests, ", "), getGiftAcceptsRemaining());
    }
    if (verb == "refresh") {
        getRequests({this, [](const KPLXStatus& status) { Log::info("social: requests " + status.toString()); }});
        // The neighbours are asked of the SDK's manager directly, so the off state has to be
        // tested here; getRequests above deals with it by itself.
        if (!isOff())
            KPLXManager::instance().getNeighbors();
        return "refreshing";
    }
    if (verb == "gift") {
        // Only the first word is the gift, so the name may hold spaces: "social gift ROSE Anna
        // Lee" looks for the gift ROSE and the neighbour "Anna Lee".
        const std::string giftUid = before(rest, " ");
        const std::string name = trim(after(rest, " "));
        auto& gifts = GiftsModule::instance().giftsCodec();
        if (!gifts.contains(giftUid))
            return "error: no gift " + giftUid;
        const auto found = std::ranges::find_if(neighbors(), [&](const auto& user) {
            return KPLXUtils::nameMatches(getPreferredName(user.get()), name);
        });
        if (name.empty() || found == neighbors().end())
            return "error: no neighbour named " + name;
        sendRequest(kplx::KPLXRequestType::GIFT, gifts.getGiftType(giftUid), {*found},
                    {this, [](const KPLXStatus& status, const auto&) { Log::info("social: gift " + status.toString()); }});
        return "sending " + giftUid + " to " + getPreferredName(found->get());
    }
    if (verb == "accept") {
        // By id, those listed; else every one.
        std::optional<RequestList> named;
        for (const auto& id : split(rest, " ")) {
            if (id.empty())
                continue;
            const auto found = std::ranges::find_if(requests(), [&](const auto& request) {
                return request && request->requestID == id;
            });
            // One unknown id ends the command before replyRequests is reached: with "social accept
            // 7 99" and no request 99, request 7 is not accepted either.
            if (found == requests().end())
                return "error: no request " + id;
            // Created with the first id and kept for the later ones; without ids it stays unset,
            // which stands for every request.
            named = named.value_or(RequestList{});
            named->push_back(*found);
        }
        // What the network accepted is claimed whatever else went wrong, by the social SDK's owner.
        replyRequests(true, named, {this, [](const KPLXStatus& status, const std::optional<RequestList>&) {
                                        Log::info("social: accepted " + status.toString());
                                    }});
        return "accepting";
    }
    if (verb == "handle") {
        changePlayerHandle(rest, {this, [](const KPLXStatus& status) { Log::info("social: handle " + status.toString()); }});
        return "asking for " + rest;
    }
    return std::string("error: ") + SOCIAL_HELP;
}

} // namespace mirel::game
