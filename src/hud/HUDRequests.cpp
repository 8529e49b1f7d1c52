// What the rest of the game asks of the HUD: windows to open, and news for the model.

#include "foundation/Log.h"
#include "game/module/boost/BoostWindow.h"
#include "game/module/conversation/ConversationWindow.h"
#include "game/module/inventory/InventoryWindow.h"
#include "game/module/minigame/HogLeaderboardCreator.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/quest/QuestIntroHandler.h"
#include "game/module/quest/ShowQuestDescription.h"
#include "game/module/social/RWTManager.h"
#include "game/module/staffing/StaffingView.h"
#include "hud/HUD.h"
#include "hud/SmallNotices.h"
#include "hud/popups/CollectionPopups.h"
#include "hud/popups/CompleteRewardPopup.h"
#include "hud/popups/NotEnoughWindow.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/player/BuildingStaff.h"
#include "model/player/PlayerQuests.h"
#include "model/player/PlayerSaleModel.h"
#include "shell/FrontController.h"
#include "system/ui/ConfirmWindow.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

// A registered module is asked first, so one registered as "INVENTORY" would win over the window
// built here. An unknown name is logged and opens nothing, and a module that yields no window ends
// the call silently.
void HUD::openModalWindow(const std::string& windowName, const std::string& gotoUid) {
    std::shared_ptr<ui::IWindow> window;
    if (auto* module = ui::UIRegistry::instance().hooks().getWindowed(windowName))
        window = module->createWindow(gotoUid);
    else if (windowName == "INVENTORY")
        window = create<game::InventoryWindow>(gotoUid);
    else
        Log::error("unknown window: " + windowName);
    if (!window)
        return;

    // The clip leaving the stage is what counts as closing, whoever took it off. A window without
    // a clip still opens, but sends no WINDOW_CLOSED. The listener goes on first because the next
    // step moves the window away.
    if (const auto clip = window->getSprite())
        clip->addEventListener(display::DisplayEvent::REMOVED_FROM_STAGE, this,
                               [this] { dispatchEvent(WINDOW_CLOSED); });
    _windowManager->openModalWindow(std::move(window));
}

void HUD::closeWindow() {
    qwindow = nullptr;
    _windowManager->closeWindow();
}

void HUD::gotoUI(const std::string& target) {
    // "INVENTORY:abc" splits into "INVENTORY" and "abc", so the inventory opens at uid abc. Plain
    // "HOG" has no second piece, hence pieceAt rather than parts[1].
    const Strings parts = split(target, ":");
    if (parts[0] == "HOG" || parts[0] == "INVENTORY")
        openModalWindow(parts[0], pieceAt(parts, 1));
    else
        Log::error("gotoUI() was passed invalid args: " + target);
}

// The field _notEnoughWindow doubles as the busy flag: it is set before loading starts and cleared
// by closeNotEnoughWindow, so a second shortfall is dropped even while the first is still loading.
// With "a,b" only a is used.
void HUD::notEnough(const std::string& uids) {
    if (_notEnoughWindow)
        return;
    const std::string uid = before(uids, ",");
    const auto* row = model::Model::instance().playerScalarCodec().find(uid);
    // A uid the codec does not find gives a null row, which the cast passes through as null, so
    // only known quests and the one named uid are refused here.
    if (dynamic_cast<const game::QuestType*>(row) || uid == "WORKER_ENROUTE")
        return Log::error(" sent an unsupported uid to HUD.notEnough: " + uid);

    const auto window = _notEnoughWindow = create<NotEnoughWindow>();
    // Both outcomes are listened for before setData hands over the uid, so neither is missed if it
    // comes during that call. The local pointer keeps the window alive should a failure clear the
    // field meanwhile.
    window->once(NotEnoughWindow::WINDOW_READY, this, &HUD::openNotEnoughWindow);
    window->once(NotEnoughWindow::WINDOW_FAILED, this, &HUD::closeNotEnoughWindow);
    window->setData(uid);
}

// The window may be ready before the HUD is built, when its manager is still null; the method then
// books itself for EVENT_HUD_READY and runs again. By that time the shortfall may have been
// closed, so the field is tested once more.
void HUD::openNotEnoughWindow() {
    if (!isReady())
        eventDispatcher().once(EVENT_HUD_READY, this, &HUD::openNotEnoughWindow);
    else if (_notEnoughWindow)
        _notEnoughWindowManager->openModalWindow(_notEnoughWindow);
}

void HUD::closeNotEnoughWindow() {
    if (!_notEnoughWindow)
        return;
    // This can run from the window's own WINDOW_FAILED event, so the last hold on it is kept until
    // the frame ends rather than dropped here. Emptying the field first also makes a repeated call
    // return at the guard.
    _notEnoughWindow->removeEventListeners(this);
    releaseAtFrameEnd(std::exchange(_notEnoughWindow, nullptr));
    // A load can fail before the HUD has built this manager.
    if (_notEnoughWindowManager)
        _notEnoughWindowManager->closeWindow();
}

void HUD::openQuestWindow(game::PlayerQuestProgress* quest) {
    Log::info("HUD.openQuestWindow: " + (quest ? quest->getType().uid : std::string()));
    // The constructor does all the work; the object itself is gone when the statement ends. A null
    // quest is allowed and is logged as an empty uid.
    game::ShowQuestDescription{quest};
}

void HUD::showQuest(std::string_view questUid) {
    auto& book = model::player().quests();
    if (!book.hasQuest(questUid))
        return;
    // The local shared pointer holds the quest while openQuestWindow works with the bare one.
    const auto quest = book.getPlayerQuestProgress(questUid);
    if (quest->isNew())
        quest->handleAccept();
    else
        openQuestWindow(quest.get());
}

void HUD::questPrompt(const std::string& questUid) {
    game::QuestIntroHandler::instance().handleQuestIntro(questUid);
}

void HUD::openConversationWindow(game::ConversationData& conversation, Callback<> onEnd) {
    game::Conversation(conversation).start(std::move(onEnd));
}

void HUD::openNotice(const std::string& noticeId, const std::string& extraText) {
    _windowManager->openModalWindow(create<General>(noticeId, extraText));
}

void HUD::showBoostWindow(const std::string& objectId, const std::string& buildableUid, int majorStep,
                          int timeRemaining, int totalTime) {
    _windowManager->openModalWindow(
        create<game::BoostWindow>(objectId, buildableUid, majorStep, timeRemaining, totalTime));
}

void HUD::userLevelUp() {
    const auto popup = create<CompleteRewardPopup>(CompleteRewardPopup::LEVEL_UP);
    // The popup is given the level after the one in the model: with the player at 4, it shows the
    // content for 5.
    popup->initLevelUpContent(model::player().level() + 1);
    _windowManager->openModalWindow(popup);
}

void HUD::userCollectionComplete(const std::string& itemUid) {
    create<CollectionCompletePopup>(itemUid);
}

void HUD::collectionTradeIn(const std::string& collectionUid, std::uint32_t count) {
    const auto popup = create<CollectionTradeIn>();
    popup->populate(collectionUid, count);
    _windowManager->openModalWindow(popup, ui::ModalWindowManager::POS_CENTER, true);
}

void HUD::confirmItemSale(const std::string& itemUid) {
    // A new request replaces an unanswered one. The older window loses its listeners first, so a
    // late event from it cannot act on the new confirmation.
    if (_saleConfirmation)
        _saleConfirmation->removeEventListeners(this);
    const auto window = _saleConfirmation = create<ui::ConfirmWindow>(itemUid);
    window->once("windowFailed", this,
                 [this] { releaseAtFrameEnd(std::exchange(_saleConfirmation, nullptr)); });
    // The lambda reads the field instead of capturing the window, which would make the window hold
    // itself through its own listener.
    window->once("windowReady", this, [this] { _windowManager->openModalWindow(_saleConfirmation); });
    window->once("windowConfirmYes", this, &HUD::onSaleAnswered);
    window->once("windowConfirmNo", this, &HUD::onSaleAnswered);
    window->load();
}

// Serves both answers, and confirmedYes tells them apart: yes sends "confirmObjectSell 1", no
// sends "confirmObjectSell 0". Removing the listeners also drops the one for the answer that was
// not given.
void HUD::onSaleAnswered() {
    const auto window = std::exchange(_saleConfirmation, nullptr);
    releaseAtFrameEnd(window);
    window->removeEventListeners(this);
    shell::FrontController::instance().send("confirmObjectSell " + toText(window->confirmedYes() ? 1 : 0));
    closeWindow();
}

void HUD::staffing_openWindow(const std::string& arguments) {
    if (!model::Model::instance().ready())
        return Log::error("Staffing_openwindow called before model is ready: " + arguments);
    // "12,cook,ann bob" gives "12", "cook" and "ann bob": only commas split here, so the staff
    // reach the view as one text.
    const Strings fields = split(arguments, ",");
    const auto view = create<game::StaffingView>();
    view->init(fields[0], pieceAt(fields, 1), pieceAt(fields, 2));
    _windowManager->openModalWindow(view);
}

void HUD::setPlayerScalar(const std::string& uidAndAmount) {
    model::Model::instance().setPlayerScalar(uidAndAmount);
}

// An unknown name is logged and leaves the play mode as it was.
void HUD::setInteractionState(const std::string& playModeName) {
    if (const auto* mode = iso::PlayMode::named(playModeName))
        shell::FrontController::instance().setPlayMode(*mode);
    else
        Log::error("HUD.setInteractionState: unknown play mode: " + playModeName);
}

void HUD::updateQuest(const std::string& questStepAndProgress) {
    const Strings fields = split(questStepAndProgress, ",");
    // "s,3,-1" becomes s, 3 and 0, because negative progress is raised to zero.
    model::player().quests().update(fields[0], toUint(pieceAt(fields, 1)),
                                    std::max(0, toInt(pieceAt(fields, 2))));
}

void HUD::setDelayedQuestReward(const std::string& questUidAndQuantity) {
    const Strings fields = split(questUidAndQuantity, ",");
    const auto quest = model::player().quests().getPlayerQuestProgress(fields[0]);
    // "q,coin,50" has quest q hold back 50 of coin.
    quest->holdReward(pieceAt(fields, 1), toUint(pieceAt(fields, 2)));
}

void HUD::setStaffing(const std::string& buildingAndStaff) {
    const Strings fields = split(buildingAndStaff, ",");
    model::Model::instance().buildingStaff().setStaffing(fields[0], pieceAt(fields, 1));
}

void HUD::setSale(const std::string& saleAndSecondsLeft) {
    model::Model::instance().saleModel().initTimeLeft(saleAndSecondsLeft);
}

void HUD::setData(const std::string& contentVersion) {
    model::Model::instance().setGameCodeAndAppIDAndVersionAndEnvAndDataPaths(contentVersion);
}

void HUD::setZeroTime(const std::string& seconds) {
    model::Model::instance().setZeroTime(toNumber(seconds));
}

double HUD::time() const {
    return model::Model::instance().time();
}

void HUD::finishScene() {
    game::MinigameModule::instance().finishGame();
}

void HUD::setHogSceneLeaderboard(const std::string& leaderboard) {
    game::HogLeaderboardCreator{leaderboard};
}

void HUD::updateFacebookCredits() {
    game::RWTManager::instance().requestFriends(
        "getViewer", "fields=credit_balance,user_id,first_name,pic_square,is_app_user");
}

} // namespace mirel::hud
