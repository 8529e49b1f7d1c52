/*
 * Passes the game's social requests to functions of the host page and shares out the answers that
 * come back. Outgoing operations first check that the page is there, then call it by function
 * name. Lookup answers arrive in flashDataHandler, which sorts them into friends, sent to the
 * listeners, and a viewer, sent to handleViewerCallback. init has to run before a lookup, as it
 * gives the page the function to answer through. The _answered flag links a lookup by ids with its
 * later time-out check.
 */
#include "game/module/social/RWTManager.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "platform/HostPage.h"
#include "services/InGameBITracking.h"

#include <fmt/format.h>

namespace mirel::game {
namespace {

constexpr Millis TEST_ANSWER_TIME = 200ms;
constexpr const char* TEST_PICTURE = "friend_portrait.png";
constexpr const char* DATA_CALL = "RWT.flashDataInterface.call";
constexpr const char* DATA_PREFIX = "RWT.data.";

// The names that requestFriends accepts; a new lookup has to be listed here or it is refused with
// an error.
constexpr std::string_view DATA_FUNCTIONS[] = {RWTManager::GET_VIEWER, RWTManager::GET_FRIENDS,
                                               RWTManager::GET_APP_FRIENDS, RWTManager::GET_NON_APP_FRIENDS};

/// Tells the page which of the game's functions takes the answer.
Value callbackOptions() {
    return Value::map({{"callback", RWTManager::ANSWER_FUNCTION}});
}

Value callPage(const std::string& function, Value::List arguments = {}) {
    return platform::HostPage::instance().call(function, arguments);
}

/// Each name with the value at its position, as text.
Value namedValues(const Strings& names, const std::optional<Value::List>& values) {
    Value object = Value::map();
    // The names lead: names a and b with the single value x give a the text x and b an empty text.
    // Surplus values are dropped.
    for (std::size_t i = 0; i < names.size(); ++i)
        object.set(names[i], values && i < values->size() ? (*values)[i].toText() : std::string());
    return object;
}

// Used for the error log of publishActivity, where absent values have to print as empty text.
std::string joinValues(const std::optional<Value::List>& values) {
    Strings texts;
    if (values) {
        for (const auto& value : *values)
            texts.push_back(value.toText());
    }
    return join(texts, ",");
}

} // namespace

bool RWTManager::pageAvailable() {
    return platform::HostPage::instance().available();
}

void RWTManager::init() {
    if (!pageAvailable()) {
        _initialised = true;
        return Log::error("External interface called but not available");
    }
    // exchange yields the old flag while setting it, so only the first pass enters the branch.
    if (!std::exchange(_initialised, true))
        callPage("RovenWeftTrellis.flashDataInterface.registerSwf", {"flashcontent"});
    platform::HostPage::instance().addCallback(ANSWER_FUNCTION, {this, &RWTManager::flashDataHandler});
}

void RWTManager::showMonetization() {
    if (!pageAvailable())
        return Log::error("showMonitization failed due to EI not available");
    callPage("RWQ.showMonetization");
}

void RWTManager::showSaleMonetization(const std::string& zone) {
    if (!pageAvailable())
        return Log::error("showSaleMonetization failed due to EI not available");
    // An empty zone is replaced, so the page is given a zone name in either case.
    callPage("RWQ.showSaleModal", {zone.empty() ? "custom" : zone});
}

void RWTManager::invite(const std::string& eventName) {
    if (!pageAvailable())
        return Log::error("startAllyInvite failed due to EI not available");
    if (eventName.empty())
        callPage("RWQ.startAllyInvite");
    else
        callPage("RWQ.startAllyInvite", {Value::map({{"eventType", eventName}})});
}

void RWTManager::staff(const std::string& staffingUid, int staffSize) {
    if (!pageAvailable())
        return Log::error("staff call Failed: external interface not available.");
    // The size picks the template by name: a staffSize of 5 asks for "staff5".
    callPage("RWQ.startStaffing",
             {Value::map({{"templateId", fmt::format("staff{}", staffSize)}, {"staffingUId", staffingUid}})});
}

void RWTManager::sendGiftRequest(const std::string& itemUid) {
    if (!pageAvailable())
        return Log::error("giftRequest failed due to EI not available");
    callPage("RWQ.startGifting", {Value::map({{"giftingType", "request"}, {"giftId", itemUid}})});
}

void RWTManager::publishActivity(const std::string& eventType, const std::optional<Strings>& paramNames,
                                 const std::optional<Value::List>& paramValues) {
    if (!pageAvailable())
        return Log::error(fmt::format("EI not available for publish activity {},{},{}", eventType,
                                      paramNames ? join(*paramNames, ",") : std::string(),
                                      joinValues(paramValues)));
    // Absent names and an empty list of names differ: the empty list gives a map with no entries.
    const Value parameters = paramNames ? namedValues(*paramNames, paramValues) : Value::map({{"", ""}});
    callPage("RovenWeftTrellis.virals.publishActivity", {eventType, parameters});
}

void RWTManager::requestUsersByIDs(const Strings& ids, const std::string&, int secondsBeforeError) {
    // Test mode adds a made-up answer and does not stop the real request. Where there is a page it
    // is asked as well, so listeners can be called twice for one lookup.
    if (testing)
        Clock::schedule({this, [this, ids] { answerAsTest(ids); }}, TEST_ANSWER_TIME);
    if (!pageAvailable())
        return;

    // The flag is cleared before the page is called, so that an answer given during the call is
    // not wiped out and later reported as missing.
    _answered = false;
    _latestTimeout = secondsBeforeError;
    Clock::schedule({this, &RWTManager::checkAnswered}, secondsBeforeError * 1s);
    callPage(DATA_CALL, {fmt::format("{}getUsers", DATA_PREFIX), Value(ids), callbackOptions(),
                         Value::map({{"fields", FRIENDS_PARAM}})});
}

void RWTManager::requestFriends(const std::string& dataFunctionName, const std::string& params) {
    Log::info(fmt::format("RWTManager.requesFriends: {} params: {}", dataFunctionName, params));
    if (std::ranges::find(DATA_FUNCTIONS, dataFunctionName) == std::end(DATA_FUNCTIONS))
        return Log::error(dataFunctionName + " not valid data funciton");

    // Without a page the answer is null and comes before this method returns, so a caller has to
    // be ready for it before asking.
    if (!pageAvailable()) {
        Log::info("RWTManager.requestFriends not available");
        if (dataFunctionName == GET_VIEWER)
            handleViewerCallback(nullptr);
        else
            dispatchFriends(nullptr);
        return;
    }
    callPage(DATA_CALL,
             {DATA_PREFIX + dataFunctionName, callbackOptions(), Value::map({{"fields", params}})});
}

void RWTManager::awardAchievement(const std::string& achievementUrl) {
    if (!pageAvailable())
        return Log::error("achievement failed due to EI not available");
    callPage("Jastrel.sendSocialAction", {"achievement", Value::map({{"url", achievementUrl}})});
}

void RWTManager::showMonetizationOverlay(const std::string& url, const std::string& width,
                                         const std::string& height, const std::string& countries,
                                         const std::string& htmlClassCSS,
                                         const std::string& closeButtonClassCSS,
                                         const std::string& closeButtonCallback) {
    // Phones and tablets have no host page and so never show this overlay: a normal state, not a failure.
    if (!pageAvailable())
        return Log::warn("showMonetizationOverlay failed due to EI not available");

    // Options that were not given are left out of the map instead of being sent as empty text.
    Value options = Value::map();
    if (!htmlClassCSS.empty())
        options.set("htmlClass", htmlClassCSS);
    if (!closeButtonClassCSS.empty())
        options.set("closeButtonClass", closeButtonClassCSS);
    if (!closeButtonCallback.empty())
        options.set("onClose", closeButtonCallback);

    // The page names the country, and the overlay opens only if that is one of the space-separated
    // entries: "us ca" admits us and ca.
    const std::string country = callPage("RWT.getCountry").toText();
    if (!contains(split(countries, " "), country))
        return;
    // Height goes before width here, the reverse of this method's own parameters. Both travel as
    // text.
    callPage("RodirevozuvaZoze.popOverlay",
             {url, height.empty() ? "320" : height, width.empty() ? "640" : width, options});
}

void RWTManager::addFriendsListener(FriendsListener listener) {
    if (std::ranges::find(_friendsListeners, listener) == _friendsListeners.end())
        _friendsListeners.push_back(std::move(listener));
}

void RWTManager::removeFriendsListener(const FriendsListener& listener) {
    std::erase(_friendsListeners, listener);
}

/// The page's answers: a kind and its data, or a single value whose shape tells the kind.
Value RWTManager::flashDataHandler(const Value::List& arguments) {
    std::string kind;
    Value data;
    if (arguments.size() == 1) {
        data = arguments[0];
        // A lone value is sorted by its shape. The viewer test has to come first: a viewer's
        // record is a map too and would otherwise pass for friends. A list of users holds
        // first_name in its entries, not at the top.
        kind = data.contains("first_name")     ? "viewer"
               : data.isList() || data.isMap() ? "friends"
                                               : data.toText();
    } else if (arguments.size() > 1) {
        kind = arguments[0].toText();
        data = arguments[1];
    }
    Log::info(fmt::format("_flashDataHandler name: {} data: {}", kind, toJson(data)));

    if (kind == "friends") {
        // The records live only until this branch ends and listeners get a pointer to them, so a
        // listener has to copy what it wants to keep.
        const FriendItems friends = recordsOf(data);
        // Set before the listeners run, and even when there are none: the flag tells that the page
        // answered, not that anyone took the answer.
        _answered = true;
        if (_friendsListeners.empty())
            Log::error("handleFriendsCallback not set");
        else
            dispatchFriends(&friends);
    } else if (kind == "viewer") {
        const FriendItem viewer = FriendItem::fromValue(data);
        if (!handleViewerCallback)
            Log::error("handleViewerCallback not set");
        else
            handleViewerCallback(&viewer);
    } else {
        Log::info("unhandled flash data");
    }
    // The page gets null back in all cases, so it cannot tell from the result whether its data was
    // used.
    return nullptr;
}

/// Over a copy, so that a listener may remove itself or another; one removed meanwhile is not called.
void RWTManager::dispatchFriends(const FriendItems* friends) {
    const auto listeners = _friendsListeners;
    for (const auto& listener : listeners) {
        if (std::ranges::find(_friendsListeners, listener) != _friendsListeners.end())
            listener(friends);
    }
}

// Runs once for each id lookup that reached a page. The flag and _latestTimeout are shared between
// lookups, so any friends answer in the meantime keeps it quiet, and the time it reports is that
// of the latest lookup.
void RWTManager::checkAnswered() {
    if (!_answered)
        services::InGameBITracking::trackError(
            "", "custom",
            fmt::format("RWT.data.getUsers failed to respond within {} seconds.", _latestTimeout));
}

// Sends a made-up list through flashDataHandler, so that test answers take the same way through
// sorting, records and listeners as real ones. Two ids give the users testName0 and testName1.
void RWTManager::answerAsTest(const Strings& ids) {
    Value users = Value::list();
    for (std::size_t i = 0; i < ids.size(); ++i)
        users.push(Value::map({{"jastrel_user_id", ids[i]},
                               {"pic_square", TEST_PICTURE},
                               {"first_name", fmt::format("testName{}", i)}}));
    flashDataHandler({users});
}

FriendItems RWTManager::recordsOf(const Value& data) {
    FriendItems records;
    // An entry that is not a map is logged and left out, so the result can be shorter than the
    // page's answer.
    const auto take = [&](const Value& entry) {
        if (entry.isMap())
            records.push_back(FriendItem::fromValue(entry));
        else
            Log::error("getFriends recieved unanticipated type");
    };
    // Users may come as a list or as a map with the records as its values; the keys of such a map
    // are not used.
    if (data.isList()) {
        for (const auto& entry : data.items())
            take(entry);
    } else {
        for (const auto& [name, entry] : data.members())
            take(entry);
    }
    return records;
}

// The service's user record.

std::optional<std::string>* FriendItem::field(std::string_view name) {
    using Field = std::optional<std::string> FriendItem::*;
    // Pairs each property name with a pointer to its member. A member added to the record has to
    // be listed here too, or fromValue will log its name as unsupported and leave it unset.
    static constexpr std::pair<std::string_view, Field> FIELDS[] = {
        {"jastrel_user_id", &FriendItem::jastrel_user_id},
        {"user_id", &FriendItem::user_id},
        {"first_name", &FriendItem::first_name},
        {"last_name", &FriendItem::last_name},
        {"pic_square", &FriendItem::pic_square},
        {"profile_pic", &FriendItem::profile_pic},
        {"profile_pic_1", &FriendItem::profile_pic_1},
        {"profile_pic_2", &FriendItem::profile_pic_2},
        {"gender", &FriendItem::gender},
        {"is_app_user", &FriendItem::is_app_user},
        {"birthday_date", &FriendItem::birthday_date},
        {"location", &FriendItem::location},
        {"credit_balance", &FriendItem::credit_balance},
    };
    for (const auto& [fieldName, member] : FIELDS) {
        // The result points into this very record, so it is good only as long as the record lives.
        if (fieldName == name)
            return &(this->*member);
    }
    // Null means an unknown name; a known field without a value gives a pointer to an empty
    // optional instead.
    return nullptr;
}

FriendItem FriendItem::fromValue(const Value& source) {
    FriendItem record;
    // Only properties present in the source are written. The others stay unset, which toString
    // shows as "null", unlike a property that came with empty text.
    for (const auto& [name, value] : source.members()) {
        // Booleans are spelled out, so a flag such as is_app_user is held as the text "true" or
        // "false".
        if (auto* slot = record.field(name))
            *slot = value.isBool() ? std::string(value.truthy() ? "true" : "false") : value.toText();
        else
            Log::info("FriendItem does not support prop: " + name);
    }
    Log::info("RWTManager._getFriend " + record.toString());
    return record;
}

std::string FriendItem::toString() const {
    const auto shown = [](const std::optional<std::string>& text) { return text.value_or("null"); };
    return fmt::format(
        "FriendItem name: {} jastrel id: {} user id: {} app user: {} pic: {} location: {} credits: {}",
        shown(first_name), shown(jastrel_user_id), shown(user_id), shown(is_app_user), shown(pic_square),
        shown(location), shown(credit_balance));
}

} // namespace mirel::game
