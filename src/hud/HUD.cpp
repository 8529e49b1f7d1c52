/*
 * Builds the interface in stages and keeps the order of its layers. onCreated waits for the model,
 * onContentComplete for the skins and onSkinsLoaded for HUD_mc; onSkin then makes the parts,
 * stacks them and has start announce that the HUD is ready. Until then the parts are unset, so
 * methods that may be called early test isReady or the part itself. Later changes work on the
 * child order of _sprite: revealTopBar lifts the bar and remembers its index, while toggleMode
 * moves children into _hidden and brings them back. Changes of play mode arrive in
 * onPlayModeChanged, which drives the managers for exploring and editing.
 */
#include "hud/HUD.h"

#include "engine/console/ConsoleCommands.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/editMode/EditMode.h"
#include "game/module/editMode/MobileBuildModeManager.h"
#include "game/module/exploration/ExploreMode.h"
#include "game/module/exploration/MobileExploreModeManager.h"
#include "game/module/flyText/FlyTextModule.h"
#include "game/module/friendBar/FriendBar.h"
#include "game/module/quest/NewQuestContainerView.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "iso/PlayMode.h"
#include "model/Model.h"
#include "model/player/WorldModel.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIDefinitionModule.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

using namespace display;

namespace {

// Stands apart from the HUD, so that others can listen before there is one.
struct HUDEvents : EventDispatcher, Singleton<HUDEvents> {};

} // namespace

EventDispatcher& HUD::eventDispatcher() {
    return HUDEvents::instance();
}

HUD::HUD()
    : _dooberLayer(create<Sprite>()), _flytextLayer(create<Sprite>()),
      _questDescriptorLayer(create<Sprite>()) {
    // Both switches are needed: the first covers the layer itself, the second what lies in it. The
    // quest descriptor layer turns off only the first, so its children still take the mouse.
    _flytextLayer->setMouseEnabled(false);
    _flytextLayer->setMouseChildren(false);
    _questDescriptorLayer->setName("questDescriptor_mc");
    _questDescriptorLayer->setMouseEnabled(false);
}

HUD::~HUD() = default;

void HUD::onCreated() {
    Log::info("HUD instantiated");
    auto& model = model::Model::instance();
    auto& controller = shell::FrontController::instance();
    listenToPlayer(model.playerData());
    // The present value is also the fallback, so a missing constant changes nothing.
    BOTTOM_BAR_OFFSET = toInt(model.constantCodec().numberOr("BOTTOM_BAR_OFFSET", BOTTOM_BAR_OFFSET));

    // Registered long before the skin arrives; its sprite joins the display list only in
    // stackLayers.
    _windowManager = create<ui::ModalWindowManager>();
    controller.registerWindowManager(*_windowManager);
    registerClientEvents();
    once(DisplayEvent::ADDED_TO_STAGE, this, &HUD::onAddedToStage);

    // Listening before any window manager does puts its layer back before it opens a window that it held.
    iso::PlayModeManager::instance().init();
    controller.addPlayModeListener(this, &HUD::onPlayModeChanged);
    model.worldModel().ready = false;

    // With the model already complete, a listener would depend on the event coming again, so the
    // step is taken directly.
    if (model.ready())
        onContentComplete();
    else
        model.once(model::Model::COMPLETE, this, &HUD::onContentComplete);
    engine::ConsoleCommands::instance();
}

void HUD::listenToPlayer(model::PlayerData& player) {
    player.addEventListener(model::PlayerData::LEVEL_UP, this, &HUD::userLevelUp);
    player.addEventListener(model::PlayerData::COLLECTION_COMPLETE, this,
                            [this](const DataEvent& event) { userCollectionComplete(event.data.text()); });
}

void HUD::registerClientEvents() {
    // What the outside announces to the interface.
    static constexpr std::pair<const char*, void (HUD::*)(const std::string&)> EVENTS[] = {
        {"setSale", &HUD::setSale},
        {"setHogSceneLeaderboard", &HUD::setHogSceneLeaderboard},
    };
    // A further event needs only a row above, with a member that takes its text.
    for (const auto& [type, handler] : EVENTS)
        shell::FrontController::instance().registerUIClientEventHandler(type, {this, handler});
}

void HUD::onAddedToStage() {
    auto& notifier = ui::UIRegistry::instance().layoutNotifier();
    // The notifier gets its stage before it is asked to lay anything out. The HUD itself has a
    // stage only from this event on.
    notifier.setup(stage(), this);
    notifier.reposition();
    shell::FrontController::instance().setStage(stage());
}

void HUD::onContentComplete() {
    // Registered first, so that the check that follows covers these skins.
    ui::UIDefinitionModule::instance().registerSkins();
    ui::UIRegistry::instance().checkAllSkinsLoaded({this, &HUD::onSkinsLoaded});
}

void HUD::onSkinsLoaded() {
    if (!ui::UIRegistry::instance().autoRetryGetSkin("HUD_mc", {this, &HUD::onSkin}))
        Log::warn("HUD: no skin library has HUD_mc, so \"hudReady\" cannot be sent");
}

void HUD::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = asClip(skin);
    // Names the base class because the HUD's own addChild throws. The three steps below depend on
    // their order: stackLayers places what buildParts made, and start announces the finished
    // stack.
    Sprite::addChild(_sprite);
    buildParts();
    stackLayers();
    start();
}

void HUD::buildParts() {
    _guided = create<guided::GuidedExperienceManager>();
    // The controller gets a bare pointer; the HUD keeps the manager alive.
    shell::FrontController::instance().setGuidedExpManager(_guided.get());
    Sprite::addChild(_guided->sprite());
    _sprite->addEventListener(BAD_CLICK, this, [this] { _guided->handleBadClick(); });

    _notEnoughWindowManager = create<ui::ModalWindowManager>();
    game::ContextMenuModule::instance().createMenu(_sprite.get());
    // Must follow createMenu, because the menu's container decides where the friend bar goes.
    addFriendBar();
    _topBar = create<TopBar>();
    game::FlyTextModule::instance().createFlyTextHandler(*_flytextLayer);
    _newQuestContainerView = create<game::NewQuestContainerView>();
}

void HUD::addFriendBar() {
    // Without a host page there is no friend bar, and setBarsEnabled then finds no clip by that
    // name.
    if (!platform::HostPage::instance().available())
        return;
    const auto skin = ui::UIRegistry::instance().getSkin("FriendBar_mc");
    if (!skin)
        return Log::warn("HUD: no skin library has FriendBar_mc");
    const auto clip = asClip(skin);
    clip->setName("friendBar_mc");
    // Below the menu, whose context strip may reach over it.
    auto* menu = game::ContextMenuModule::instance().container();
    // With the menu at index 3 the bar takes 3 and the menu moves up to 4. Without a menu in this
    // sprite the bar goes on top.
    const bool besideMenu = menu && menu->parent() == _sprite.get();
    _sprite->addChildAt(clip, besideMenu ? _sprite->getChildIndex(*menu) : _sprite->numChildren());
    _friendBar = create<game::FriendBar>(*clip);
}

// Each addChild puts its layer on top of those before, so the calls read from bottom to top.
// Moving a line changes what covers what.
void HUD::stackLayers() {
    const bool barIsLowest = constantText("HUD_TOPBAR_BELOW_BOTTOMBAR") == "true";
    if (const auto& bar = _topBar->sprite())
        _sprite->addChildAt(bar, barIsLowest ? 0 : _sprite->numChildren());
    // The skin brings a quest container of its own, which gives way to the new view's.
    _sprite->removeChild(_sprite->find("questContainer_mc"));
    _sprite->addChild(_newQuestContainerView->container());
    // Fly texts belong to the world: a window and its shade cover them like the rest of it.
    _sprite->addChild(_flytextLayer);
    _sprite->addChild(_windowManager->sprite());
    _sprite->addChild(_questDescriptorLayer);
    _sprite->addChild(_notEnoughWindowManager->sprite());
    _sprite->addChild(ui::ToolTips::instance().sprite());

    // Goes on the HUD itself, above the skin and the guide. toggleMode handles only the children
    // of _sprite, so this layer shows in every mode.
    Sprite::addChild(_dooberLayer);
}

void HUD::start() {
    auto& model = model::Model::instance();
    // Sent before the layout pass, so that whatever listeners add in answer is laid out with the
    // rest.
    eventDispatcher().dispatchEvent(EVENT_HUD_READY);
    ui::UIRegistry::instance().layoutNotifier().reposition();
    _guided->modelReady();
    if (model.gameCode() == "talvorn")
        Utilities::setButtonSounds(*_sprite);
    Log::info("HUD init() complete");
    // Comes last, so that the notices find every part built and in place.
    model.playerData().popNotices();
}

// Keeps outsiders from upsetting the order of the layers; addBelowNotEnoughLayer is the way in for
// them.
void HUD::addChild(ChildRef) {
    throw std::logic_error("dont add child to hud.");
}

void HUD::addBelowNotEnoughLayer(DisplayObject& layer) {
    if (!_notEnoughWindowManager)
        throw std::logic_error("the HUD takes no layers before it is ready");
    layer.removeFromParent();
    // The layer may be waiting in _hidden and not on display. Left there, it would be added a
    // second time when the mode ends.
    std::erase(_hidden, layer.shared());

    const auto& above = _notEnoughWindowManager->sprite();
    // While a mode keeps children in _hidden, the layer is lined up there just before the
    // not-enough windows, and so returns right below them.
    if (_hidden.empty())
        _sprite->addChildAt(layer, _sprite->getChildIndex(above));
    else
        _hidden.insert(std::find(_hidden.begin(), _hidden.end(), above), layer.shared());
}

bool HUD::isGuiding() {
    // Asks for a HUD without making one; with none, nothing is guiding.
    const auto* hud = existing();
    return hud && hud->_guided && hud->_guided->isActive();
}

double HUD::topBarBottom() const {
    // Zero until the top bar is built.
    return _topBar ? _topBar->stripOnStage().bottom() : 0;
}

// Null until the skin has arrived and the quest view is made.
DisplayObject* HUD::questList() const {
    return _newQuestContainerView ? _newQuestContainerView->questList() : nullptr;
}

DisplayObject* HUD::questMenuButton() const {
    return _newQuestContainerView ? _newQuestContainerView->menuButton() : nullptr;
}

void HUD::forceShowQuestIndicators() {
    if (_newQuestContainerView)
        _newQuestContainerView->forceShowQuestIndicators();
}

void HUD::lockTopAndBottomBar() {
    Log::info("lockTopAndBottomBar");
    setBarsEnabled(false);
    if (isReady())
        ui::ToolTips::instance().killToolTip();
}

void HUD::unlockTopAndBottomBar() {
    Log::info("unlockTopAndBottomBar");
    setBarsEnabled(true);
}

void HUD::setBarsEnabled(bool enabled) {
    // The menu module stands on its own and is switched even before the HUD is ready.
    game::ContextMenuModule::instance().enableMenu(enabled);
    if (!isReady())
        return;
    for (auto* bar :
         {_topBar->sprite().get(), _sprite->findClip("bottomBar_mc"), _sprite->findClip("friendBar_mc")}) {
        // Null is normal here, as for the friend bar without a host page.
        if (bar) {
            bar->setMouseEnabled(enabled);
            bar->setMouseChildren(enabled);
        }
    }
}

void HUD::revealTopBar() {
    const int index = isReady() ? _sprite->getChildIndex(_topBar->sprite()) : -1;
    // A second reveal must not overwrite the remembered index with the lifted one. A negative
    // index means that the HUD is not ready or the bar is not in the sprite.
    if (index < 0 || _topBarIndex >= 0)
        return;
    _topBarIndex = index;
    // With the bar at 2 and the windows at 6, taking the bar out drops the windows to 5, and the
    // bar lands at 6, right above them.
    _sprite->setChildIndex(_topBar->sprite(), _sprite->getChildIndex(_windowManager->sprite()));
    // Above the window only the strip shows: the buttons below it would cover the window's corner and its
    // close button on a small screen.
    _topBar->showHanging(false);
}

void HUD::replaceTopBar() {
    // Without a reveal the index is -1 and nothing happens. If the bar has left the sprite, its
    // old index means nothing, and only the strip and the mark are reset.
    if (_topBarIndex >= 0 && _topBar->sprite()->parent() == _sprite.get())
        _sprite->setChildIndex(_topBar->sprite(), _topBarIndex);
    if (_topBarIndex >= 0)
        _topBar->showHanging(true);
    _topBarIndex = -1;
}

// Enters the mode when `overlay` is null and leaves it otherwise. `keep` names a child that stays
// on display during the mode; null keeps none.
template <class Overlay>
void HUD::toggleMode(std::shared_ptr<Overlay>& overlay, const DisplayObject* keep) {
    if (!isReady())
        return;
    if (overlay) {
        _sprite->removeChild(overlay->sprite());
        // The member is null at once, but the overlay lives on to the end of the frame, since the
        // call may come from its own code.
        releaseAtFrameEnd(std::exchange(overlay, nullptr));
        // Those that lay below the kept child go back below it.
        int index = 0;
        // For children A, B, K and C with K kept, _hidden holds A, B and C, and two lay below. A
        // returns to 0 and B to 1, under K, and C goes on top. The member is emptied first, so
        // addBelowNotEnoughLayer works on the sprite again.
        for (const auto& child : std::exchange(_hidden, {})) {
            if (index < _hiddenBelowKept)
                _sprite->addChildAt(child, index);
            else
                _sprite->addChild(child);
            ++index;
        }
        // This layer stayed while the others came and went, so its place is lost. It is taken out
        // before the index is read; otherwise its own removal could shift the windows by one.
        _sprite->removeChild(_flytextLayer);
        _sprite->addChildAt(_flytextLayer, _sprite->getChildIndex(_windowManager->sprite()));
        return;
    }

    // A window that leads into the mode may close only after its bar has been put away.
    replaceTopBar();
    // The world's fly texts show in every mode.
    _hiddenBelowKept = 0;
    bool keptSeen = false;
    // Walks a copy, because removing a child changes the sprite's own list.
    for (const auto& child : Children(_sprite->children())) {
        keptSeen = keptSeen || child.get() == keep;
        if (child.get() != keep && child != _flytextLayer) {
            // Adds one for each child met before the kept one. Without a kept child it stays 0,
            // and all return by addChild in their old order.
            _hiddenBelowKept += keep && !keptSeen;
            _hidden.push_back(child);
            _sprite->removeChild(child);
        }
    }
    overlay = create<Overlay>();
    overlay->reposition(Stage::instance().stageWidth(), Stage::instance().stageHeight());
    if (overlay->sprite())
        _sprite->addChild(overlay->sprite());
}

void HUD::toggleExploreMode() {
    toggleMode(_exploreModeHUD, nullptr);
}

void HUD::toggleEditMode() {
    auto& menu = game::ContextMenuModule::instance();
    // The menu stays on display because it serves in edit mode too. It toggles under the same test
    // as the overlay, so the two do not drift apart.
    toggleMode(_editModeHUD, menu.container());
    if (isReady())
        menu.toggleEditMode();
}

void HUD::onPlayModeChanged() {
    using iso::PlayMode;
    const PlayMode& mode = shell::FrontController::instance().getPlayMode();
    // Placing an object leaves exploring and editing as they are.
    if (mode == PlayMode::PLACE_NEW || mode == PlayMode::PLACE_FROM_INVENTORY)
        return;

    // Only one overlay can show, so each is left before the other is entered.
    auto& exploring = game::MobileExploreModeManager::instance();
    auto& editing = game::MobileBuildModeManager::instance();
    const bool explores = mode == PlayMode::PLAY_EXPLORE;
    if (!explores && exploring.isActive())
        exploring.deactivateExplorationMode();
    // Modes not named here leave editing on. From EDIT to PLAY_EXPLORE, editing ends here and
    // exploring starts below.
    if (explores || mode == PlayMode::PLAY || mode == PlayMode::USE_INVENTORY)
        editing.deactivateEditMode();

    if (explores && !exploring.isActive())
        exploring.activateExplorationMode();
    else if (mode == PlayMode::EDIT)
        editing.activateEditMode();
}

void HUD::configureCallBack(TextChannel sender) {
    shell::FrontController::instance().setCallback(std::move(sender));
}

} // namespace mirel::hud
