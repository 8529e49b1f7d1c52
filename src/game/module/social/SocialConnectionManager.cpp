/*
 * Stands between the game and KPLXManager, so that callers need not know whether the social SDK is
 * in use. When isOff says it is not, methods answer from the manager's own members or report
 * success at once; otherwise they forward the call. Operations that need the network go through
 * testConnection first. Log-in and publishing keep their arguments in _pending while they wait,
 * and publishing may pass through a Facebook log-in and then start again.
 */
#include "game/module/social/SocialConnectionManager.h"

#include "core/vexlin/ServerCommunicationManager.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "game/module/viral/ViralModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "loading/WebConnectionTester.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/ViralType.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/NoticePopup.h"

#include <set>

namespace mirel::game {
namespace {

constexpr const char* CONNECTION_REQUIRED = "CONNECTION_REQUIRED";

// The fallback of showGiftNotSent, used whenever the limit cannot be shown to be the cause.
constexpr const char* GIFT_NOT_SENT = "GIFT_SEND_FAIL";
constexpr const char* GIFT_LIMIT_REACHED = "GIFT_SEND_LIMIT";

KPLXStatus success() {
    return KPLXStatus(KPLXStatus::SUCCESS);
}

/// A notice whose description is made for the occasion.
class FilledNoticePopup : public ui::NoticePopup {
public:
    FilledNoticePopup(const hud::NoticeType* notice, std::string description)
        : NoticePopup(notice, true), _description(std::move(description)) {}

private:
    void _setNoticeText() override {
        // The base class fills in its text first and the description is put in afterwards, so that
        // the base cannot overwrite it. A sprite without desc_txt keeps what the base set.
        NoticePopup::_setNoticeText();
        if (auto* desc = _sprite->findText("desc_txt"))
            hud::UIHelper::setFittedText(desc, _description);
    }

    std::string _description;
};

} // namespace

SocialConnectionManager::~SocialConnectionManager() {
    // The time-out calls back into this manager, so it is cancelled before the manager goes.
    // Clock::existing is asked first because the clock may already be gone at shutdown.
    if (_loginClockID && Clock::existing())
        Clock::cancel(*_loginClockID);
}

bool SocialConnectionManager::isKPLXEnabled() const {
    // The text, not a boolean: a configuration that says true in another form has not asked for it.
    const Value& enabled = shell::Properties::instance().appConfig()["KPLXEnabled"];
    return enabled.isText() && enabled.text() == "true";
}

// The desktop counts as off whatever the configuration says. Methods that forward to KPLXManager
// ask this on each call, so no state has to be switched over.
bool SocialConnectionManager::isOff() const {
    return !isKPLXEnabled() || shell::Properties::instance().onDesktop();
}

bool SocialConnectionManager::gameCenterEnabled() const {
    return KPLXManager::instance().GAMECENTER_ENABLED();
}

const KPLXSocialNetwork& SocialConnectionManager::fbNetwork() const {
    // This asks onDesktop, not isOff: on a device with KPLX disabled the network still comes from
    // KPLXManager. The two lookups below follow the same rule.
    return shell::Properties::instance().onDesktop() ? _fbNetwork : KPLXManager::instance().fbNetwork();
}

const KPLXSocialNetwork& SocialConnectionManager::gcNetwork() const {
    return shell::Properties::instance().onDesktop() ? _gcNetwork : KPLXManager::instance().gcNetwork();
}

const KPLXSocialNetwork& SocialConnectionManager::commNetwork() const {
    return shell::Properties::instance().onDesktop() ? _commNetwork : KPLXManager::instance().commNetwork();
}

// Without a tester, next runs at once, before this returns. With one, next runs only if there is a
// connection; otherwise it is dropped, so callbacks that wait behind it are not called.
void SocialConnectionManager::testConnection(Callback<> next) {
    auto* tester = vexlin::ServerCommunicationManager::instance().connectionTester();
    if (!tester)
        return next();
    tester->testConnection({this, [next](bool connected) {
                                if (connected)
                                    next();
                            }},
                           CONNECTION_REQUIRED);
}

bool SocialConnectionManager::isLoggedIntoFacebook() {
    return !isOff() && KPLXManager::instance().isLoggedIn(KPLXManager::instance().fbNetwork());
}

// When off, the answer is yes, unlike the log-in queries beside it, which answer no.
bool SocialConnectionManager::canUserBeSentGift(const KPLXUser& user) const {
    return isOff() || KPLXManager::instance().canUserBeSentGift(user);
}

bool SocialConnectionManager::isLoggedIntoGameCenter() {
    return !isOff() && KPLXManager::instance().isLoggedIn(KPLXManager::instance().gcNetwork());
}

void SocialConnectionManager::facebookLogin(SocialStatusCallback finishCallback) {
    networkLogin(KPLXManager::instance().fbNetwork(), std::move(finishCallback));
}

void SocialConnectionManager::gameCenterLogin(SocialStatusCallback finishCallback) {
    networkLogin(KPLXManager::instance().gcNetwork(), std::move(finishCallback));
}

void SocialConnectionManager::networkLogin(const KPLXSocialNetwork& network, SocialStatusCallback finishCallback) {
    // There is one slot for log-ins, so a second one started before the first is finished replaces
    // its callback and network.
    _pending.loginFinishCallback = std::move(finishCallback);
    _pending.loginNetwork = network;
    testConnection({this, [this] {
                        // Checked after the connection test, so even a log-in that has nothing to
                        // do waits for a connection before it reports success.
                        if (isOff())
                            return _pending.loginFinishCallback(success());
                        if (_pending.loginNetwork.is(KPLXSocialNetwork::GAMECENTER)) {
                            // A second log-in's time-out replaces the first: the first must not fire.
                            if (_loginClockID)
                                Clock::cancel(*_loginClockID);
                            // Scheduled before login is called, so that an answer given during
                            // that call finds the time-out and cancels it.
                            _loginClockID = Clock::schedule(
                                {this,
                                 [this] { onNetworkLoginCallback(KPLXStatus(KPLXStatus::OPERATION_IN_PROGRESS)); }},
                                GAME_CENTER_LOGIN_TIMEOUT);
                        }
                        KPLXManager::instance().login(_pending.loginNetwork,
                                                      {this, &SocialConnectionManager::onNetworkLoginCallback});
                    }});
}

void SocialConnectionManager::onNetworkLoginCallback(const KPLXStatus& status) {
    // An answer from the network ends the time-out. The time-out itself also arrives here, as
    // OPERATION_IN_PROGRESS, and then shows the Game Center notice.
    if (_loginClockID)
        Clock::cancel(*_loginClockID);
    const bool facebook = _pending.loginNetwork.is(KPLXSocialNetwork::FACEBOOK);
    // The finish callback runs only in the default branch, which includes success. The failures
    // named here end in a notice or in silence, so a caller must not count on hearing of them.
    switch (status.value()) {
    case KPLXStatus::GENERIC_ERROR:
    case KPLXStatus::NETWORK_ERROR:
        return showPopup(facebook ? "FB_FAIL_GENERIC" : "GC_FAIL_GENERIC");
    case KPLXStatus::NOT_AUTHORIZED:
        // For Facebook, a refused or cancelled log-in ends without a notice; only the other
        // network shows one.
        if (!facebook)
            showPopup("KPLX_GC_NO_AUTH");
        return;
    case KPLXStatus::USER_CANCELED:
        if (!facebook)
            showPopup("KPLX_GC_AUTH");
        return;
    case KPLXStatus::OPERATION_IN_PROGRESS:
        return showPopup(facebook ? "KPLX_FB_AUTH" : "KPLX_GC_AUTH");
    default:
        _pending.loginFinishCallback(status);
    }
}

void SocialConnectionManager::facebookLogout(SocialStatusCallback finishCallback) {
    if (isOff())
        return finishCallback(success());
    KPLXManager::instance().logout(KPLXManager::instance().fbNetwork(), std::move(finishCallback));
}

void SocialConnectionManager::gameCenterLogout(SocialStatusCallback finishCallback) {
    if (isOff())
        return finishCallback(success());
    KPLXManager::instance().logout(KPLXManager::instance().gcNetwork(), std::move(finishCallback));
}

// An empty text stands both for being off and for a player without a handle; the handle editor
// treats the two alike.
std::string SocialConnectionManager::playerHandle() const {
    return isOff() ? std::string() : KPLXManager::instance().playerHandle();
}

const UserList& SocialConnectionManager::fbFriends() {
    return isOff() ? _fbFriends : KPLXManager::instance().fbFriends();
}
const UserList& SocialConnectionManager::gcFriends() {
    return isOff() ? _gcFriends : KPLXManager::instance().gcFriends();
}
const UserList& SocialConnectionManager::neighbors() {
    return isOff() ? _neighbors : KPLXManager::instance().neighbors();
}
void SocialConnectionManager::refreshNeighbors() {
    if (!isOff())
        KPLXManager::instance().getNeighbors();
}

const UserList& SocialConnectionManager::communityMembers() {
    return isOff() ? _communityMembers : KPLXManager::instance().communityMembers();
}
const UserList& SocialConnectionManager::invitedUsers() {
    return isOff() ? _invitedUsers : KPLXManager::instance().invitedUsers();
}
// The list goes to the same side that invitedUsers reads from, so what is set here can be read
// back while isOff keeps its answer.
void SocialConnectionManager::setInvitedUsers(UserList users) {
    if (isOff())
        _invitedUsers = std::move(users);
    else
        KPLXManager::instance().setInvitedUsers(std::move(users));
}
const RequestList& SocialConnectionManager::requests() {
    return isOff() ? _requests : KPLXManager::instance().requests();
}
const std::map<std::string, Value, std::less<>>& SocialConnectionManager::neighborGameData() {
    return isOff() ? _neighborGameData : KPLXManager::instance().neighborGameData();
}

// When off, listeners get a dispatcher of this manager's own, so they can be added and removed
// without a check by the caller.
EventDispatcher& SocialConnectionManager::events() {
    return isOff() ? _idleEvents : KPLXManager::instance();
}

bool SocialConnectionManager::canAcceptGifts() {
    return !isOff() && KPLXManager::instance().canAcceptGifts();
}

std::int32_t SocialConnectionManager::getGiftAcceptsRemaining() {
    return isOff() ? 0 : KPLXManager::instance().getGiftAcceptsRemaining();
}

KPLXStatus SocialConnectionManager::getStrangers(StrangersCallback onComplete) {
    if (!isOff())
        return KPLXManager::instance().getStrangers(std::move(onComplete));
    // When off, the callback runs before this method returns, so the caller has to be ready for
    // it. getRequests does the same.
    onComplete(success(), UserList{});
    return success();
}

KPLXStatus SocialConnectionManager::getRequests(SocialStatusCallback onComplete) {
    if (!isOff())
        return KPLXManager::instance().getRequests(std::move(onComplete));
    onComplete(success());
    return success();
}

void SocialConnectionManager::sendRequest(std::int32_t type, const GiftType& gift, const UserList& recipients,
                                          SendRequestCallback onComplete) {
    // The recipients are copied but the gift is held by its address, so the GiftType has to live
    // until the connection test has answered.
    testConnection({this, [this, type, gift = &gift, recipients, onComplete] {
                        if (isOff())
                            return onComplete(success(), nullptr);
                        KPLXManager::instance().sendRequest(type, *gift, recipients, onComplete);
                    }});
}

void SocialConnectionManager::replyRequests(bool accept, std::optional<RequestList> requestsArray,
                                            ReplyCallback onComplete, std::optional<std::int32_t> type) {
    // The arguments travel in the lambda, not in _pending, so several replies can wait for their
    // tests without replacing one another.
    testConnection({this, [this, accept, requestsArray, onComplete, type] {
                        if (isOff())
                            return onComplete(success(), std::nullopt);
                        KPLXManager::instance().replyRequests(accept, requestsArray, onComplete, type);
                    }});
}

void SocialConnectionManager::sendInvitesToUsers(const UserList& users, SocialStatusCallback onComplete) {
    testConnection({this, [this, users, onComplete] {
                        if (isOff())
                            return onComplete(success());
                        KPLXManager::instance().sendInvitesToUsers(users, onComplete);
                    }});
}

KPLXStatus SocialConnectionManager::getPhoto(const KPLXSocialNetwork& network, const std::shared_ptr<KPLXUser>& user,
                                             const std::shared_ptr<display::DisplayObjectContainer>& destination,
                                             UserCallback onComplete) {
    if (!isOff())
        return KPLXManager::instance().getPhoto(network, user, destination, std::move(onComplete));
    // When off, the user is handed back at once and the destination is left as it was, without a
    // photo being added.
    onComplete(user);
    return success();
}

std::string SocialConnectionManager::getPreferredName(const KPLXUser* user, std::optional<KPLXSocialNetwork> network) {
    // A missing name becomes empty text, so callers need not tell it from the off state.
    // getNameForNetwork does likewise.
    return isOff() ? std::string() : KPLXManager::instance().getPreferredName(user, network).value_or("");
}

std::string SocialConnectionManager::getNameForNetwork(const KPLXUser* user, const KPLXSocialNetwork& network) {
    return isOff() ? std::string() : KPLXManager::instance().getNameForNetwork(user, network).value_or("");
}

KPLXSocialNetwork SocialConnectionManager::getPreferredNetwork(const KPLXUser& user) {
    return isOff() ? fbNetwork() : KPLXManager::instance().getPreferredNetwork(user);
}

std::shared_ptr<KPLXUser> SocialConnectionManager::getKPLXUserByKPLXID(const std::string& kplxID,
                                                                       const UserList* specificArray) {
    return isOff() ? nullptr : KPLXManager::instance().getKPLXUserByKPLXID(kplxID, specificArray);
}

// This makes no connection test of its own; onChangeHandle runs one before it gets here.
void SocialConnectionManager::changePlayerHandle(const std::string& handle, SocialStatusCallback callback) {
    if (isOff())
        return callback(success());
    KPLXManager::instance().changePlayerHandle(handle, std::move(callback));
}

void SocialConnectionManager::publishViral(const std::string& viralUID, const Value& formatData,
                                           SocialStatusCallback finishCallback) {
    auto& virals = ViralModule::instance().viralCodec();
    // An unknown uid is only logged, and the finish callback does not run.
    if (!virals.contains(viralUID))
        return Log::warn("SocialConnectionManager.publishViral, uid " + viralUID + " is invalid");
    // Only the address is kept, so the codec's entry has to stay in place until publishing is
    // done. As with log-ins there is one slot, and a second call replaces what the first left
    // waiting.
    _pending.publishViral = &virals.getViral(viralUID);
    _pending.publishFormatData = formatData;
    _pending.publishFinishCallback = std::move(finishCallback);
    testConnection({this, &SocialConnectionManager::publish});
}

// Can run twice for one publishViral: once to find that the player is not logged in, and again
// after the log-in, when the activity is sent.
void SocialConnectionManager::publish() {
    if (isOff())
        return _pending.publishFinishCallback(success());
    auto& manager = KPLXManager::instance();
    if (manager.isLoggedIn(manager.fbNetwork()))
        return manager.publishFBActivity(*_pending.publishViral, _pending.publishFormatData,
                                         _pending.publishFinishCallback);
    facebookLogin({this, [this](const KPLXStatus& loggedIn) {
                       // After a log-in the connection is tested again, as time may have passed.
                       // Failures that onNetworkLoginCallback handles with a notice or in silence
                       // do not get this far, so the other branch sees only the rest.
                       if (loggedIn.isSuccess())
                           testConnection({this, &SocialConnectionManager::publish});
                       else
                           _pending.publishFinishCallback(loggedIn);
                   }});
}

// Tells the player why a gift did not go out. The limit notice appears only if every recipient is
// at the limit; otherwise the general notice is shown.
void SocialConnectionManager::showGiftNotSent(const UserList& recipients) {
    auto& kplx = KPLXManager::instance();
    Strings names;
    std::optional<std::int32_t> opens;
    for (const auto& user : recipients) {
        const auto at = user && !isOff() ? kplx.giftOpensAgainAt(*user) : std::nullopt;
        // One recipient who is null, has no reopening time or can be sent a gift now is enough to
        // rule out the limit as the whole cause. A null user gives no time above, so it is not
        // dereferenced here.
        if (!at || canUserBeSentGift(*user))
            return showPopup(GIFT_NOT_SENT);
        // Names are text chosen by other people, so they are escaped before they go into the
        // description.
        names.push_back(escapeHtml(getPreferredName(user.get())));
        // Keeps the earliest time: with recipients that reopen at 500 and 300, the notice counts
        // down to 300.
        opens = std::min(opens.value_or(*at), *at);
    }
    const auto* notice = model::Model::instance().noticeCodec().find(GIFT_LIMIT_REACHED);
    // An empty recipient list leaves opens unset and so ends in the general notice too.
    if (!notice || !opens)
        return showPopup(GIFT_NOT_SENT);
    // By the game server's clock: the device's may be set anywhere.
    const EpochMs now = model::Model::instance().time();
    // The reopening time is in seconds and the clock in milliseconds. With opens at 10000 and now
    // at 9400000 the wait is 10000 - 9400 = 600 seconds. Anything below a minute, even a time
    // already past, is shown as 60. The device's clock is used only when the model has no time
    // yet.
    const double wait = std::max(60.0, *opens - (std::isnan(now) ? platform::Time::epochMs() : now) / 1000);
    create<FilledNoticePopup>(notice, notice->desc->format({{"limit", toText(kplx.sentGiftLimit())},
                                                            {"names", join(names, ", ")},
                                                            {"time", Utilities::convertTimeSec(wait, true)}}));
}

// A uid that the notice codec does not know shows nothing.
void SocialConnectionManager::showPopup(const std::string& noticeUid) {
    if (const auto* notice = model::Model::instance().noticeCodec().find(noticeUid))
        shell::FrontController::instance().doAlertNotice(*notice);
}

// Two users count as the same if they share a kplxID or a Facebook id. Null entries are kept, and
// the remaining users stay in their order.
void SocialConnectionManager::filterOutDuplicates(UserList& users) const {
    std::set<std::string, std::less<>> seen;
    std::vector<bool> repeated(users.size(), false);
    const auto& facebook = fbNetwork();
    // Walking from the end means that the last record of a user stays and earlier ones go, the
    // opposite of KPLXUtils::getUniqueUserListFromLists.
    for (std::size_t index = users.size(); index-- > 0;) {
        if (!users[index])
            continue;
        for (const auto& key : {std::optional(users[index]->kplxID()), users[index]->getID(facebook)}) {
            if (!key || key->empty())
                continue;
            // A repeated record still adds its other id. With A (k1, f1), B (k1, f2) and C (f2
            // only), C is met first, B repeats f2 but adds k1, and A then repeats k1, so only C is
            // left.
            if (!seen.insert(*key).second)
                repeated[index] = true;
        }
    }
    std::size_t index = 0;
    // The marks are kept by original position, so erasing waits until the walk is over. The
    // counter is captured by reference, so it goes on counting even if the algorithm copies the
    // predicate.
    std::erase_if(users, [&](const auto&) { return repeated[index++]; });
}

} // namespace mirel::game
