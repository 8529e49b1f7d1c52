/*
 * Routes what the game's parts ask of each other through one shared controller. Notices pass from
 * a scalar change through `setPlayerScalar` to `doNotice`, which parks them until a window manager
 * is registered and then lets `claim` decide whether they open. Text runs two ways: `send` carries
 * it out through the channel and to a host page, and `handleUIClientEvent` hands incoming messages
 * to the handler registered for their type. Parts are held by pointer, so whatever is registered
 * must outlive its use here.
 */
#include "shell/FrontController.h"

#include "engine/CommandHandler.h"
#include "foundation/Log.h"
#include "hud/HUD.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"
#include "services/PlayerIdleMonitor.h"
#include "shell/PurchaseCommands.h"
#include "system/ui/ErrorPopup.h"
#include "system/ui/ModalWindowManager.h"

#include "platform/HostPage.h"

#include <fmt/format.h>

namespace mirel::shell {

void FrontController::makeModel() {
    // Making the model has to fill the controller's slots, because `fromModel` dereferences its
    // slot as soon as this returns. The introduction lent in `connectLowerFolders` does that, so
    // the lending must come before the first such getter.
    model::Model::instance();
}

void FrontController::setCallback(Callback<void(const std::string&)> channel) {
    // The channel is stored before the event goes out, so a listener can call `send` at once.
    _channel = std::move(channel);
    _events.dispatchEvent(Event::COMPLETE);
}

void FrontController::send(const std::string& text) {
    // Nothing in the game answers these; a page that the game runs in may.
    if (!text.starts_with('$') && platform::HostPage::instance().available())
        platform::HostPage::instance().call(SEND_FUNCTION, {text});
    // The page has been served by now, so it gets the text even while no channel is set.
    if (!_channel)
        return Log::error("Call back is not set up: " + text);
    // The text `ready` goes out as `"ready"`, while `$cmd_FullScreen` goes bare; the page got
    // `ready` without quotes.
    _channel(text.starts_with('$') ? text : fmt::format("\"{}\"", text));
}

void FrontController::endFullscreen() {
    if (!_stage)
        return Log::error("Can't endFullScreen _stage is null");
    platform::Window::instance().setFullScreen(false);
}

void FrontController::registerUIClientEventHandler(const std::string& type,
                                                   Callback<void(const std::string&)> handler) {
    // `emplace` leaves an existing entry alone, so a second handler for a type is dropped with a
    // warning.
    if (!_uiClientEventHandlers.emplace(type, std::move(handler)).second)
        Log::warn(fmt::format("FrontController::registerUIClientEventHandler - event: {} already registered",
                              type));
}

void FrontController::handleUIClientEvent(std::string_view message) {
    const std::string type = before(message, ",");
    if (type.empty())
        return Log::error("FrontController::handleUIClientEvent - message is missing event type");
    const auto handler = _uiClientEventHandlers.find(type);
    if (handler == _uiClientEventHandlers.end())
        return Log::error(
            fmt::format("FrontController::handleUIClientEvent - handler not registered ::{}::", type));

    // The message `shop,3` gives the type `shop` and the arguments `3`.
    const std::string arguments = after(message, ",");
    try {
        handler->second(arguments);
    } catch (const std::exception& error) {
        Log::error(fmt::format("{}({}) - {}", type, arguments, error.what()));
    }
}

const iso::PlayMode& FrontController::getPlayMode() const {
    // Until a mode is set, callers see `PLAY`, and no event announces that default.
    return _playMode ? *_playMode : iso::PlayMode::PLAY;
}

void FrontController::setPlayMode(const iso::PlayMode& mode) {
    _playMode = &mode;
    _events.dispatchEvent(PLAYMODE_CHANGE);
}

void FrontController::registerWindowManager(ui::ModalWindowManager& manager) {
    _windowManager = &manager;
}

void FrontController::registerAlertWindowManager(ui::ModalWindowManager& manager) {
    _alertWindowManager = &manager;
}

void FrontController::registerHogWindowManager(ui::ModalWindowManager& manager) {
    _hogWindowManager = &manager;
}

void FrontController::openModalWindow(std::shared_ptr<ui::IWindow> window, std::string_view position) {
    // A null window leaves before the slide-out is touched, so it changes nothing on screen.
    if (!window)
        return;
    if (!_windowManager)
        return Log::error("FrontController::openModalWindow - there is no window manager yet");
    _closeQuestSlideOut();
    _windowManager->openModalWindow(std::move(window), position);
}

void FrontController::closeWindow() {
    if (_windowManager)
        _windowManager->closeWindow();
}

void FrontController::closeHogWindow() {
    if (_hogWindowManager)
        _hogWindowManager->closeWindow();
}

void FrontController::doNotice(const hud::NoticeType& notice) {
    if (!_windowManager) {
        // Only the address is kept, so the notice must live until the HUD is ready. It is not
        // claimed yet; if it was queued twice, `claim` sorts that out on the second showing.
        _waitingNotices.push_back(&notice);
        hud::HUD::eventDispatcher().addEventListener(hud::HUD::EVENT_HUD_READY, this,
                                                     &FrontController::showWaitingNotices);
        return;
    }

    if (!claim(notice))
        return;
    if (notice.openCommand.empty())
        ui::NoticePopup::show(&notice);
    else
        engine::CommandHandler::instance().sendCommand(notice.openCommand);
}

void FrontController::doAlertNotice(const hud::NoticeType& notice) {
    if (claim(notice))
        ui::NoticePopup::show(&notice, true);
}

void FrontController::noticeClosed(const hud::NoticeType& notice) {
    _openNotices.erase(notice.uid);
}

bool FrontController::claim(const hud::NoticeType& notice) {
    // The order matters: a notice that is not due must not enter the set, or it would count as
    // open without ever having been shown. The uid stays until `noticeClosed` removes it.
    return notice.showPopup(scalarStorage().getScalar(notice.uid)) && _openNotices.insert(notice.uid).second;
}

void FrontController::showWaitingNotices() {
    // The list is emptied before the loop, so a notice that still has to wait is pushed to a fresh
    // list and not to the one being walked.
    for (const auto* notice : std::exchange(_waitingNotices, {}))
        doNotice(*notice);
}

void FrontController::setPlayerScalar(std::string_view uid, double amount) {
    if (toInt(amount) <= 0)
        return;
    if (_cutscenes && _cutscenes->contains(uid))
        _cutsceneQueue.emplace_back(uid);
    // A shiny notice waits for its drop to be picked up.
    if (const auto* notice = getNoticeCodec().find(uid); notice && !notice->hasTag("@SHINY"))
        doNotice(*notice);
}

void FrontController::setPlayerScalar(std::string_view uidAndAmount) {
    const Strings fields = split(uidAndAmount, ",");
    setPlayerScalar(fields[0], toNumber(pieceAt(fields, 1)));
}

bool FrontController::canBuyMore(const std::string& uid) const {
    // Follows the same choice as `buyMore`: with a callback the answer is yes for any uid,
    // otherwise the command decides.
    return _buyMoreCallback || BuyMoreCommand(uid).leadsAnywhere();
}

void FrontController::buyMore(const std::string& uid) {
    if (_buyMoreCallback)
        return _buyMoreCallback(uid);
    Log::info("FrontController - _buyMoreCallback not registered");
    BuyMoreCommand(uid).execute();
}

void FrontController::startPlayerIdleMonitor() {
    if (!_stage)
        return Log::error("FrontController: Failed to init PlayerIdleMonitor; _stage is not set.");
    services::PlayerIdleMonitor::instance().init(*_stage);
}

} // namespace mirel::shell
