/*
 * Routes a viral key such as "publish:harvest" to the web social service. After leaving fullscreen
 * it splits the key at ":" and lets the kind pick the way out: posts and invitations go through
 * RWTManager, requests and gifts straight to functions of the host page. Those last two need the
 * host page to be available and otherwise end in an error log, as do an empty key and an unknown
 * kind.
 */
#include "game/module/social/Virals.h"

#include "foundation/Log.h"
#include "game/module/social/RWTManager.h"
#include "platform/HostPage.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {
namespace {

/// The first `count` names (all when `count` is absent), each with the value at its position, as text.
void addNamedValues(Value& object, const std::optional<Strings>& names,
                    const std::optional<Value::List>& values, std::optional<std::size_t> count = {}) {
    if (!names)
        return;
    // Three names with a count of 1 give one entry, and with a count of 5 still three.
    const std::size_t taken = std::min(names->size(), count.value_or(names->size()));
    // A name without a value at its position is still set, to an empty text.
    for (std::size_t i = 0; i < taken; ++i)
        object.set((*names)[i], values && i < values->size() ? (*values)[i].toText() : std::string());
}

} // namespace

void Virals::sendViral(const std::string& key, const std::optional<Strings>& paramNames,
                       const std::optional<Value::List>& paramValues) {
    if (key.empty())
        return Log::error("Virals.sendViral() was passed a key of null; unable to process viral.");
    shell::FrontController::instance().endFullscreen();

    const Strings pieces = split(key, ":");
    const std::string kind = pieceAt(pieces, 0);
    const std::string name = pieceAt(pieces, 1);
    // With the locale "de", "harvest" is posted as "harvest_de", while "en_GB" keeps the bare
    // name.
    const std::string posted = _locale.starts_with("en") ? name : name + "_" + _locale;
    auto& bridge = RWTManager::instance();
    const auto& page = platform::HostPage::instance();

    if (kind == "publish")
        return bridge.publishActivity(posted, paramNames, paramValues);
    if (kind == "u2u") {
        if (_visiting.empty())
            return Log::error("You need to  set Visiting ID on Virals, publish failed");
        return bridge.publishActivity(posted, Strings{"recipientId"}, Value::List{_visiting});
    }
    if (kind == "invite")
        return bridge.invite(name);
    if (kind == "generic") {
        if (!page.available())
            return Log::error("sendViral generic failed due to EI not available");
        Value request = Value::map({{"eventType", name}});
        addNamedValues(request, paramNames, paramValues);
        page.call("RWQ.startGenericRequest", {request});
        return;
    }
    if (kind == "gifting") {
        if (!page.available())
            return Log::error("sendViral gifting failed due to EI not available");
        Value gift = Value::map({{"giftingType", "send"}});
        // Of the caller's pairs, only the first goes into a gift.
        addNamedValues(gift, paramNames, paramValues, 1);
        page.call("RWQ.startGifting", {gift});
        return;
    }
    Log::error(fmt::format("unhandled viral type: {} , {}", kind, name));
}

} // namespace mirel::game
