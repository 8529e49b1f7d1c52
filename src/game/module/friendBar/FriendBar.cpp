#include "game/module/friendBar/FriendBar.h"

#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "game/module/social/RWTManager.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/bars/TopBar.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "model/content/Location.h"
#include "model/player/WorldModel.h"
#include "platform/HostPage.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundUtils.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/carousel/SlidingTransition.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using model::Model;
using shell::FrontController;

namespace {

constexpr double PAGING_SPEED = 2000;
/// The quests' button and their icons stand in it, at the left edge.
constexpr double QUEST_COLUMN_WIDTH = 116;
/// Between the bar and the menu on the right, in the top bar's scale.
constexpr double MENU_GAP = 12;
constexpr const char* ENTRY_SKIN = "FriendBarItemView_mc";
constexpr const char* ASPIRATIONAL_WORLD = "Aspirational1_l";

bool giftsShown() {
    return !FriendBar::giftTestMode.empty() && FriendBar::giftTestMode != "false";
}

std::string ownWorld() {
    return Model::instance().worldModel().playerHomeWorld();
}

void visitFailed(const std::string& reason) {
    Log::error("visit failed: " + reason);
    FrontController::instance().setPlayerScalar("NOTICE_ERROR_VISIT,1");
}

/// A visit to a neighbour's village, which this game cannot open: the notice tells the player, and the log
/// notes it without calling it an error.
void visitRefused(const std::string& reason) {
    Log::info("visit refused: " + reason);
    FrontController::instance().setPlayerScalar("NOTICE_ERROR_VISIT,1");
}

void alreadyThere(const std::string& worldName) {
    Log::error(fmt::format("attempt to visit world we are currently in through friendbar dataworldName: {}  "
                           "ourWorldName: {}",
                           worldName, ownWorld()));
    FrontController::instance().setPlayerScalar("NOTICE_ALREADY_THERE,1");
}

/// A showcase world of the content rather than a friend's.
void visitAspirational(const std::string& worldName) {
    const double mayVisit = Model::instance().playerData().getScalar("CanVisitPellick_ps");
    if (worldName == ASPIRATIONAL_WORLD && mayVisit <= 0)
        return visitFailed(
            fmt::format("not able to visit aspirational yet. CanVisitPellick_ps == {}", toText(mayVisit)));
    if (Model::instance().worldModel().isVisiting())
        return alreadyThere(worldName);
    Log::info("Visiting Aspirational World: " + worldName);
    auto& front = FrontController::instance();
    front.setPlayerScalar("VISITING_ASPIRATIONAL_WORLD", 1);
    front.send("visitAspirationalWorld " + worldName);
}

} // namespace

// The entries.

FriendBarItemFactory::FriendBarItemFactory() : _sortByLevel(hud::constantText("SORT_FRIENDS_LEVEL") == "true") {}

void FriendBarItemFactory::refresh() {
    const std::string home = ownWorld();
    // Invitations go out through the host page: without one, no slot offers them.
    const bool invites = platform::HostPage::instance().available();
    std::vector<Entry> kept;
    for (const Ally* ally : Model::instance().allyList().getItems()) {
        const bool away = ally->isAlly && !ally->label.empty() && ally->worldName.value_or("") != home;
        if ((ally->isPlaceholder && invites) || away)
            kept.emplace_back(std::shared_ptr<const Ally>(), ally);
    }
    if (_sortByLevel)
        std::ranges::stable_sort(kept, std::greater{}, [](const Entry& ally) { return ally->level; });

    _entries.clear();
    _entries.insert(_entries.end(), kept.begin(), kept.end());
    if (!invites)
        return;
    const auto invitation = [] { return std::make_shared<const Ally>(true); };
    _entries.insert(_entries.begin(), invitation());
    const int perPage = std::max(_entriesPerPage, 1);
    const int invitations = perPage - static_cast<int>(_entries.size()) % perPage;
    for (int i = 0; i < invitations; ++i)
        _entries.push_back(invitation());
}

std::shared_ptr<DisplayObject> FriendBarItemFactory::create(int index) {
    if (index < 0 || index >= itemAmount())
        return nullptr;
    const auto view = FriendBarItemView::make();
    if (!view)
        return nullptr;
    view->setData(_entries[index]);
    // Each entry by its place in the list, so that scripted play can tell them apart.
    view->sprite()->setName(fmt::format("entry{}_mc", index + 1));
    _views[view->sprite().get()] = view;
    return view->sprite();
}

void FriendBarItemFactory::destroy(DisplayObject& item) {
    _views.erase(&item);
}

int FriendBarItemFactory::getIndexByWorldName(std::string_view worldId) const {
    const auto found =
        std::ranges::find_if(_entries, [&](const Entry& ally) { return ally->worldName == worldId; });
    return found == _entries.end() ? 0 : static_cast<int>(found - _entries.begin());
}

// One entry.

std::shared_ptr<FriendBarItemView> FriendBarItemView::make() {
    auto skin = ui::UIRegistry::instance().getSkin(ENTRY_SKIN);
    if (!skin) {
        Log::error(fmt::format("no skin library has {}", ENTRY_SKIN));
        return nullptr;
    }
    auto view = mirel::create<FriendBarItemView>();
    view->takeSkin(hud::asClip(skin));
    return view;
}

void FriendBarItemView::takeSkin(std::shared_ptr<MovieClip> skin) {
    _sprite = std::move(skin);
    // The area's rectangle is drawn inside its shape, so its place is its bounds, not the shape's position.
    if (auto* rect = _sprite->find("picRect")) {
        _pictureBox = rect->getBounds(_sprite.get());
        _sprite->removeChild(rect);
    }
    _sprite->setChildVisible("gift_mc", false);
}

void FriendBarItemView::setData(std::shared_ptr<const Ally> ally) {
    _ally = std::move(ally);
    _sprite->removeEventListeners(MouseEvent::CLICK, this);
    if (_ally->isPlaceholder) {
        _sprite->gotoAndStop("_invite");
        Utilities::setDynamicText(*_sprite, true);
        _sprite->addEventListener(MouseEvent::CLICK, this, &FriendBarItemView::onClick);
    } else {
        if (toLower(hud::constantText("ALLOW_NEIGHBOR_VISITS")) == "false")
            ui::ToolTips::registerToolTip(*_sprite, "COMING_SOON");
        else
            _sprite->addEventListener(MouseEvent::CLICK, this, &FriendBarItemView::onClick);
        _sprite->gotoAndStop(Model::instance().worldModel().visitingID() == _ally->uid ? 2 : 1);
        hud::UIHelper::setFittedName(_sprite->findText("name_txt"), _ally->label,
                                     [](std::string_view name) { return escapeHtml(name); }, 4);
        // Level 0 is a level that the service has not told: no player is below 1.
        const bool levelKnown = _ally->level > 0;
        _sprite->setChildHtml("level_txt", levelKnown ? std::to_string(_ally->level) : "");
        _sprite->setChildVisible("levelBadge_mc", levelKnown);
    }
    _sprite->setButtonMode(true);
    _sprite->stop();
    showPicture();

    auto* gift = _sprite->findClip("gift_mc");
    if (!gift || !giftsShown())
        return;
    gift->gotoAndStop(_ally->canPlaceGift ? "_hasGift" : "_noGift");
    gift->setVisible(true);
}

void FriendBarItemView::disableGift() {
    if (!giftsShown())
        return;
    if (auto* gift = _sprite->findClip("gift_mc"))
        gift->gotoAndStop("_noGift");
}

void FriendBarItemView::onClick() {
    hud::playSound("SND_BUTTON_CLICK");
    if (!_ally->isPlaceholder)
        return visit(*_ally);
    FrontController::instance().endFullscreen();
    // The page asks whom to invite and says what it sent; the game hears neither, so the slot claims
    // nothing and stays an invitation.
    RWTManager::instance().invite();
}

/// A picture is an address, or the name of one of the content's icons.
void FriendBarItemView::showPicture() {
    if (const auto picture = std::exchange(_picture, nullptr); picture && picture->parent())
        picture->parent()->removeChild(picture.get());
    if (_ally->picURL.empty())
        return;
    const std::string address = contains(_ally->picURL, "http") ? _ally->picURL : model::iconUri(_ally->picURL);
    // Tied to this showing: a picture that comes after the entry shows another ally is dropped.
    hud::loadPicture(address, {this, [this, shown = _ally](const std::shared_ptr<BitmapData>& picture) {
                                   if (_ally != shown)
                                       return;
                                   if (!picture)
                                       return Log::error("pic didn't load in FriendBarItemView");
                                   placePicture(picture);
                               }});
}

void FriendBarItemView::placePicture(const std::shared_ptr<BitmapData>& picture) {
    if (picture->width() == 0 || picture->height() == 0)
        return;
    auto bitmap = mirel::create<Bitmap>(picture);
    bitmap->setSmoothing(true);
    const double scale = std::min(_pictureBox.width / picture->width(), _pictureBox.height / picture->height());
    bitmap->setScale(scale);
    // Centred in the frame, with its proportions kept.
    bitmap->setPosition(_pictureBox.x + (_pictureBox.width - picture->width() * scale) / 2,
                        _pictureBox.y + (_pictureBox.height - picture->height() * scale) / 2);
    bitmap->setMouseEnabled(false);
    _picture = bitmap;
    // Into the frame's rounded opening, whose holder stands where the box begins.
    if (auto* holder = _sprite->findClip("pic_mc")) {
        bitmap->setPosition(bitmap->x() - _pictureBox.x, bitmap->y() - _pictureBox.y);
        holder->addChild(bitmap);
        return;
    }
    auto* frame = _sprite->find("picFrame_mc");
    _sprite->addChildAt(bitmap, frame ? _sprite->getChildIndex(*frame) + 1 : 0);
}

void FriendBarItemView::visit(const Ally& ally) {
    auto& world = Model::instance().worldModel();
    Log::info(fmt::format("FriendBarItemView visit: visiting id: {} uid: {} worldName: {}", world.visitingID(),
                          ally.uid, ally.worldName.value_or("null")));
    if (ally.uid == world.visitingID())
        return alreadyThere(ally.worldName.value_or(""));
    if (!ally.worldName)
        return visitFailed("world name is null");
    const std::string& worldName = *ally.worldName;
    if (!contains(worldName, ally.uid)) {
        if (FrontController::instance().getLocationCodec().contains(worldName))
            return visitAspirational(worldName);
        return visitFailed(fmt::format(
            "target friend's world is not a valid FB world! world id, world name == {},{}", ally.uid, worldName));
    }
    if (worldName.empty())
        return visitFailed("friend has no world Name");
    if (hud::HUD::isGuiding())
        return visitFailed("GuidedExperienceControl is currently active");
    // No neighbour's world is ever sent to this game, so the visit is refused before the bars lock, where it
    // would leave them locked waiting for a world that never comes.
    visitRefused("no world of a neighbour can be loaded: " + worldName);
}

// The bar.

void FriendBar::onCreated() {
    _factory = mirel::create<FriendBarItemFactory>();
    _carousel.setupAuto(*_sprite, _factory, true);
    _factory->numSlots(_carousel.indexProvider().numPerPage());
    _paging.hookupUI(*_sprite, _carousel);
    _carousel.setTransition(mirel::create<ui::SlidingTransition>(PAGING_SPEED));

    auto& model = Model::instance();
    if (model.ready())
        settleGiftTestMode();
    else
        model.once(model::Model::COMPLETE, this, &FriendBar::settleGiftTestMode);

    model.allyList().events.addEventListener(Event::CHANGE, this, &FriendBar::update);
    model.localization().addEventListener(Event::CHANGE, this, &FriendBar::update);
    update();
    _carousel.indexProvider().gotoIndex(_rememberedFirstEntry);
    _carousel.indexProvider().events.addEventListener(Event::CHANGE, this, &FriendBar::rememberFirstEntry);
    sound::SoundUtils::addSoundsToClipButtons(*_sprite);
    ui::UIRegistry::instance().layoutNotifier().registerUI(this);
    // The bar takes the top bar's scale, which is known only once the top bar has followed the screen.
    hud::HUD::eventDispatcher().addEventListener(hud::HUD::EVENT_HUD_READY, this, [this] {
        if (auto* topBar = hud::HUD::instance().topBar())
            topBar->events().addEventListener(hud::TopBar::RESIZE, this, [this] {
                const auto& stage = Stage::instance();
                reposition(stage.stageWidth(), stage.stageHeight());
            });
    });
}

void FriendBar::settleGiftTestMode() {
    if (giftTestMode.empty())
        giftTestMode = toLower(hud::constantText("FRIENDBAR_SHOW_GIFT_ICON"));
    update();
}

/// The bars are left as they are: no visit from the bar locks them, and the tutorial may hold them.
void FriendBar::update() {
    _factory->refresh();
    _carousel.refresh();
}

void FriendBar::rememberFirstEntry() {
    _rememberedFirstEntry = _carousel.indexProvider().minDisplayedIndex();
}

DisplayObject* FriendBar::getFriendMcByWorldId(std::string_view worldId) const {
    const auto index = static_cast<std::size_t>(_factory->getIndexByWorldName(worldId));
    const auto& items = _carousel.items();
    return index < items.size() ? items[index].get() : nullptr;
}

/// At the foot of the screen, right of the quests' column and in the scale of the top bar, as the menu on the right
/// is; smaller where the open menu would otherwise cover its last page button.
void FriendBar::reposition(int width, int height) {
    const auto* topBar = hud::HUD::instance().topBar();
    const double barScale = topBar ? topBar->getScaleX() : 1;
    const double x = hud::HUD::BOTTOM_BAR_OFFSET + QUEST_COLUMN_WIDTH * barScale;
    // The page button on the right is what must stay clear; the entries that slide in are no measure.
    const auto* next = _sprite->find("nextPage_btn");
    const double ownWidth = next ? next->x() + next->width() : _sprite->width() / _sprite->scaleX();
    const double room = width - ContextMenuModule::instance().defaultStripOpenWidth() - MENU_GAP * barScale - x;
    _sprite->setScale(ownWidth > 0 && room > 0 ? std::min(barScale, room / ownWidth) : barScale);
    _sprite->setPosition(x, height - _sprite->height() - hud::HUD::BOTTOM_BAR_OFFSET);
}

} // namespace mirel::game
