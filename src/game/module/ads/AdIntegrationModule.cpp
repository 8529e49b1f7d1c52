#include "game/module/ads/AdIntegrationModule.h"

#include "foundation/Clock.h"
#include "foundation/Properties.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/social/RWTManager.h"
#include "model/Model.h"
#include "model/content/ConstantCodec.h"
#include "model/player/FriendItem.h"
#include "model/player/PlayerData.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::game {

using display::MouseEvent;
using model::Model;

namespace {

constexpr std::string_view OPERATORS = "*<>=";

/// The settings that say where the payments service and the web social service are, with their defaults.
constexpr std::pair<const char*, const char*> PAYMENTS_HOST{"paymentsHost", "pay.mirel.example"};
constexpr std::pair<const char*, const char*> PAYMENTS_TEST_HOST{"paymentsTestHost", "pay-test.mirel.example"};
constexpr std::pair<const char*, const char*> WEB_SOCIAL_URL{"webSocialUrl", "https://social.mirel.example/rwt"};

std::string settingOr(const std::pair<const char*, const char*>& setting) {
    std::string value = shell::Properties::instance().setting(setting.first);
    return value.empty() ? setting.second : value;
}

struct Condition {
    std::int64_t amount = 0;
    char comparison = 0;
    std::string name;
};

/// "N", an operator and a name; the name ends at a further occurrence of the operator. None without one.
std::optional<Condition> parse(std::string_view text) {
    const auto at = text.find_first_of(OPERATORS);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view rest = text.substr(at + 1);
    return Condition{toInt(parseInt(text.substr(0, at))), text[at], std::string(rest.substr(0, rest.find(text[at])))};
}

} // namespace

void AdIntegrationModule::setup() {
    if (_tapCount > 0)
        return;
    auto& model = Model::instance();
    model.setCastingRule("WEB", _webCodec);
    if (model.ready())
        start();
    else
        model.addEventListener(Model::COMPLETE, this, &AdIntegrationModule::start);
}

void AdIntegrationModule::start() {
    auto& model = Model::instance();
    model.removeEventListener(Model::COMPLETE, this, &AdIntegrationModule::start);
    if (model.constantCodec().getConstant("ENABLE_AD_INTEGRATION").string != "true")
        return;

    // The offer names the player to the page: ask the page who the player is, unless someone has already.
    auto& page = RWTManager::instance();
    if (!shell::FrontController::instance().viewer && !page.handleViewerCallback) {
        page.handleViewerCallback = {this, &AdIntegrationModule::takeViewer};
        page.requestFriends(RWTManager::GET_VIEWER, RWTManager::FRIENDS_PARAM);
    }
    model.playerData().addEventListener(Event::CHANGE, this, &AdIntegrationModule::evaluate);
    display::Stage::instance().addEventListener(MouseEvent::CLICK, this, &AdIntegrationModule::onTap);
    for (const WebType* row : _webCodec.getListByTag(TAG)) {
        for (const std::string& text : row->conditions) {
            const auto condition = parse(text);
            if (!condition || condition->name != CLICKS)
                continue;
            _clickMap.insert(condition->amount);
            _highestTap = std::max(_highestTap, condition->amount);
        }
    }
}

void AdIntegrationModule::takeViewer(const FriendItem* viewer) {
    if (viewer)
        shell::FrontController::instance().viewer = std::make_shared<FriendItem>(*viewer);
}

void AdIntegrationModule::onTap() {
    ++_tapCount;
    if (_clickMap.contains(_tapCount))
        evaluate();
    if (_tapCount > _highestTap)
        display::Stage::instance().removeEventListener(MouseEvent::CLICK, this, &AdIntegrationModule::onTap);
}

/// The first row in the table's order whose conditions all hold shows its offer; one at most.
void AdIntegrationModule::evaluate() {
    for (const WebType* row : _webCodec.getListByTag(TAG)) {
        if (!std::ranges::all_of(row->conditions, [this](const auto& text) { return holds(text, _tapCount); }))
            continue;
        if (MinigameModule::instance().container()) {
            if (!std::exchange(_waiting, row))
                Clock::addEnterFrameCallBack({this, &AdIntegrationModule::showWaiting});
            return;
        }
        return showOverlay(*row);
    }
}

void AdIntegrationModule::showWaiting() {
    if (MinigameModule::instance().container())
        return;
    Clock::removeEnterFrameCallBack({this, &AdIntegrationModule::showWaiting});
    if (const WebType* row = std::exchange(_waiting, nullptr))
        showOverlay(*row);
}

bool AdIntegrationModule::holds(std::string_view text, std::uint32_t taps) {
    const auto condition = parse(text);
    if (!condition)
        return false;
    const double value = condition->name == CLICKS ? double(taps) : model::player().getScalar(condition->name);
    const double amount = double(condition->amount);
    switch (condition->comparison) {
    case '*':
        return value >= amount;
    case '<': // as the content writes it: the amount is less than the value
        return value > amount;
    case '>':
        return value < amount;
    default:
        return value == amount;
    }
}

/// Each value is percent-encoded, so that a user id or game code cannot add to the query. The page shows the
/// offer in the language that the player plays in, which may not be the device's.
std::string AdIntegrationModule::overlayUrl() const {
    auto& model = Model::instance();
    const std::string host = settingOr(model.env() == "dev" ? PAYMENTS_TEST_HOST : PAYMENTS_HOST);
    const auto& viewer = shell::FrontController::instance().viewer;
    const std::string userId = viewer && viewer->user_id ? *viewer->user_id : "no_user_id";
    return fmt::format("https://{}/adunit?app={}&network=facebook&currency=hard&zone=popup&userId={}&baseUrlPath={}"
                       "&locale={}",
                       host, percentEncode(model.gameCode()), percentEncode(userId),
                       percentEncode(settingOr(WEB_SOCIAL_URL)), percentEncode(model.locale()));
}

void AdIntegrationModule::showOverlay(const WebType& row) const {
    if (!row.hasTag(TAG))
        return;
    RWTManager::instance().showMonetizationOverlay(overlayUrl(), row.getMeta("width"), row.getMeta("height"),
                                                   row.getMeta("country"), row.getMeta("htmlClass"),
                                                   row.getMeta("closeButtonClass"));
}

} // namespace mirel::game
