#include "hud/bars/TopBar.h"

#include "engine/Command.h"
#include "engine/CommandHandler.h"
#include "engine/ui/UILayer.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/sales/SaleButton.h"
#include "game/module/social/AlliesList.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/IndicatorScaleHelper.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/LocalizationModel.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/views/ScalarViews.h"

#include <fmt/format.h>

namespace mirel::hud {

using namespace display;

namespace {

struct LayoutClip {
    const char* name;
    const char* kind;
};

/// In the order of `TopBar::Layout`.
constexpr LayoutClip LAYOUT_CLIPS[] = {
    {"home_mc", "Home"}, {"visiting_mc", "Visiting"}, {"location_mc", "Location"}};

/// Children that hang below the strip and take no part in its size.
constexpr std::string_view HANGING[] = {"sale_btn", "newspaper_btn", "PVP"};

DisplayObjectContainer* hangingChild(MovieClip& bar, std::size_t index) {
    return dynamic_cast<DisplayObjectContainer*>(bar.getChildByName(std::string(HANGING[index])));
}

/// What hangs below a counter of the strip, as the energy's countdown does while a unit is on its way.
constexpr std::string_view HANGING_FROM_COUNTERS[] = {"energyRegenTime_mc"};

/// A showcase town, which is a place of the player's own world but looks like a visit.
constexpr std::string_view SHOWCASE_PLACE = "Aspirational1_l";

/// Null at home, and in a place that is no location.
const game::Location* awayLocation() {
    auto& model = model::Model::instance();
    const auto& places = model.placeModel();
    return places.isVisitingPlace() ? model.locationCodec().find(places.currentPlace()) : nullptr;
}

std::string currentPlaceTitle() {
    const auto* location = awayLocation();
    return location ? location->title->toString() : std::string();
}

/// Languages put the owner's name in different places, and some inflect it, so the name is a token of the
/// text.
std::string townNameOf(std::string_view key, std::string_view owner) {
    return owner.empty() ? std::string() : stringOf(key).format({{"playerName", std::string(owner)}});
}

void fillHome(MovieClip& clip) {
    if (!model::player().hasChosenName())
        return UIHelper::setFittedText(clip.findText("townName_txt"), textOf("HUD_TownNameYours"));
    UIHelper::setFittedName(clip.findText("townName_txt"), model::player().getName(),
                            [](std::string_view shown) { return townNameOf("HUD_TownNameOwner", shown); });
}

void fillBoosts(MovieClip& counter) {
    // Nothing in the game writes the count yet; an empty counter would read " / ".
    const std::string remaining = model::Model::instance().worldModel().getString("remainingBoosts");
    counter.setVisible(!remaining.empty());
    if (remaining.empty())
        return;
    const std::string most = constantText("MAX_VISITOR_BOOSTS");
    const std::string text = most.empty() ? remaining : remaining + "/" + most;
    if (auto* amount = counter.findText("amount_txt"); amount && amount->text() != text) {
        amount->setText(text);
        counter.gotoAndPlay(2);
    }
    ui::ToolTips::registerToolTip(counter, "NEIGHBOR_BOOSTS_REMAINING_TOOLTIP");
}

void fillVisiting(MovieClip& clip) {
    auto& model = model::Model::instance();
    const std::string& visited = model.worldModel().visitingID();
    auto* townName = clip.findText("townName_txt");
    if (const auto* ally = model.allyList().find(visited)) {
        UIHelper::setFittedName(townName, ally->label,
                                [](std::string_view shown) { return townNameOf("TopBar_TownNameOwner", shown); });
    } else {
        Log::warn("AutoPopulateTownInfo: could not get ally info for visitingID '" + visited + "'");
        if (model.placeModel().isVisitingPlace())
            UIHelper::setFittedText(townName, currentPlaceTitle());
    }
    if (auto* counter = clip.findClip("boostRemaining_mc"))
        fillBoosts(*counter);
    clip.setChildVisible("SCALAR_SOCIAL_CURRENCY", true);
}

void fillLocation(MovieClip& clip) {
    UIHelper::setFittedText(clip.findText("locationName_txt"), currentPlaceTitle());
}

void showPlayerEnergy(MovieClip* clip) {
    if (clip)
        create<ui::AutoPopulateEnergy>("ENERGY_COUNT", *clip);
}

} // namespace

AutoPopulateTownInfo::AutoPopulateTownInfo(MovieClip& clip) {
    static constexpr std::pair<std::string_view, void (*)(MovieClip&)> KINDS[] = {
        {"home", fillHome}, {"visiting", fillVisiting}, {"location", fillLocation}};
    const std::string name = toLower(clip.name());
    const auto* kind =
        std::ranges::find_if(KINDS, [&](const auto& each) { return contains(name, each.first); });
    if (kind != std::end(KINDS)) {
        kind->second(clip);
        ui::AutoPopulateUI(clip, false);
    } else {
        Log::error("_clip passed to TownInfoView is missing valid identifier in name prop: looking for "
                   "'home' or 'visiting'");
    }
    showPlayerEnergy(clip.findClip("energy_mc"));
}

void TopBar::onCreated() {
    auto& registry = ui::UIRegistry::instance();
    registry.layoutNotifier().registerUI(this);
    registry.autoRetryGetSkin("TopBar_mc", {this, &TopBar::onSkin});
}

void TopBar::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = asClip(skin);
    _xp = create<ui::AutoPopulateXP>();

    auto& model = model::Model::instance();
    const std::initializer_list<EventDispatcher*> sources{&model.playerData(), &model.worldModel(),
                                                          &model.placeModel(), &model.localization()};
    for (auto* source : sources)
        source->addEventListener(Event::CHANGE, this, &TopBar::update);

    auto& registry = ui::UIRegistry::instance();
    registry.layoutNotifier().reposition();
    Utilities::setDynamicText(*_sprite);
    registry.hooks().setSkin(_sprite.get());
    for (const auto& layout : LAYOUT_CLIPS)
        onClick(*_sprite, std::string(layout.name) + ".settings_btn", this,
                [] { engine::CommandHandler::instance().sendCommand("showSettingsPopup"); });
    if (auto* sale = _sprite->findClip("sale_btn"))
        _saleButton = create<game::SaleButton>(*sale);
    _sprite->addEventListener(DisplayEvent::ENTER_FRAME, this, &TopBar::giveWayToMarkers);
    update();
}

void TopBar::update() {
    if (auto& model = model::Model::instance(); !model.ready())
        return model.once(model::Model::COMPLETE, this, &TopBar::update);

    showLayout(wantedLayout());
    // The race game has no settings window: its button would do nothing.
    if (auto* settings = _shownLayout ? _shownLayout->find("settings_btn") : nullptr)
        settings->setVisible(engine::CommandHandler::instance().handles("showSettingsPopup"));
    if (const auto* hud = HUD::existing(); !hud || !hud->exploreModeHUD())
        _sprite->setVisible(true);
    updateLocationEnergy();

    auto* level = _shownLayout ? _shownLayout->findClip("level_mc") : nullptr;
    _xp->populate(level ? level : _sprite->findClip("home_mc.level_mc"));
    if (!_sprite->find("home_mc.energy_mc"))
        showPlayerEnergy(_sprite->findClip("energy_mc"));
}

TopBar::Layout TopBar::wantedLayout() const {
    auto& model = model::Model::instance();
    if (model.placeModel().currentPlace() == SHOWCASE_PLACE)
        return Layout::VISITING;
    if (awayLocation() && _sprite->find("location_mc"))
        return Layout::LOCATION;
    return model.worldModel().isVisiting() ? Layout::VISITING : Layout::HOME;
}

void TopBar::showLayout(Layout wanted) {
    const auto& [name, kind] = LAYOUT_CLIPS[static_cast<std::size_t>(wanted)];
    auto* clip = _sprite->findClip(name);
    if (!clip)
        return Log::error(fmt::format("TopBar::_show{}UI - {} is null", kind, name));

    AutoPopulateTownInfo{*clip};
    if (_shownLayout == clip)
        return;
    for (const auto& layout : LAYOUT_CLIPS)
        _sprite->removeChild(_sprite->find(layout.name));
    _sprite->addChild(clip);
    _shownLayout = clip;
}

void TopBar::updateLocationEnergy() {
    const auto* location = awayLocation();
    const bool hasOwnEnergy = location && location->uid != SHOWCASE_PLACE && location->hasTag("@ENERGY_UI") &&
                              location->energyScalar;
    showLocationEnergy(hasOwnEnergy);

    auto* clip = _sprite->findClip("home_mc.loc_energy_mc");
    if (!clip)
        clip = _sprite->findClip("location_mc.loc_energy_mc");
    if (!hasOwnEnergy || !clip)
        return;
    if (_placeEnergy)
        _placeEnergy->stopUpdateTimer();
    _placeEnergy = create<ui::AutoPopulateEnergy>(location->energyScalar->uid, *clip);
    loadIntoHolder(location->energyScalar->getIconURN(), clip->findClip("icon_mc"));
}

void TopBar::showLocationEnergy(bool show) {
    // The location's own layout has room for it beside everything else, but only a place with energy fills
    // it.
    if (auto* away = _sprite->findClip("location_mc"))
        away->setChildVisible("loc_energy_mc", show);
    auto* home = _sprite->findClip("home_mc");
    if (!home || !home->find("loc_energy_mc"))
        return;
    home->setChildVisible("loc_energy_mc", show);
    for (const auto* displaced : {"info_btn", "townName_txt", "other_stuff_mc", "image_mc"})
        home->setChildVisible(displaced, !show);
}

double TopBar::getScaleX() const {
    return _sprite ? _sprite->scaleX() : 1;
}

Rectangle TopBar::stripBounds() const {
    // Bounds count hidden children too, and a sign that hangs below the strip comes and goes: measured with
    // it, the camera and the windows would move whenever a sale is set up.
    // Within a board, a part that the place does not show, such as the energy of a place that has none of
    // its own, does not count: it would move the windows lower away from home than at home.
    // Nor does what hangs from a counter.
    const auto withoutHanging = [](const DisplayObject& part) {
        const auto hangs = [](const DisplayObject& piece) {
            return std::ranges::find(HANGING_FROM_COUNTERS, piece.name()) != std::end(HANGING_FROM_COUNTERS);
        };
        const auto* pieces = part.asContainer();
        if (!pieces || std::ranges::none_of(pieces->children(), [&](const auto& piece) { return hangs(*piece); }))
            return part.localBounds();
        Rectangle kept;
        for (const auto& piece : pieces->children()) {
            if (!hangs(*piece))
                kept = kept.united(piece->localToParent().apply(piece->localBounds()));
        }
        return kept;
    };
    const auto boardBounds = [&](const DisplayObject& board) {
        const auto* parts = board.asContainer();
        if (!parts || parts->numChildren() == 0)
            return board.localBounds();
        Rectangle shown;
        for (const auto& part : parts->children()) {
            if (part->visible())
                shown = shown.united(part->localToParent().apply(withoutHanging(*part)));
        }
        return shown;
    };
    Rectangle bounds;
    for (const auto& child : _sprite->children()) {
        if (std::ranges::find(HANGING, child->name()) == std::end(HANGING))
            bounds = bounds.united(child->localToParent().apply(boardBounds(*child)));
    }
    return bounds;
}

void TopBar::showHanging(bool shown) {
    static_assert(std::size(HANGING) == std::tuple_size_v<decltype(_hangingTaps)>);
    static_assert(std::size(HANGING) == std::tuple_size_v<decltype(_givingWay)>);
    if (!_sprite || shown == _hangingShown)
        return;
    _hangingShown = shown;
    for (std::size_t index = 0; index < std::size(HANGING); ++index) {
        if (auto* child = hangingChild(*_sprite, index))
            applyHanging(index, *child);
    }
}

void TopBar::giveWayToMarkers() {
    auto* command = engine::Command::existing();
    if (!command || !_sprite->stage())
        return;
    for (std::size_t index = 0; index < std::size(HANGING); ++index) {
        auto* child = hangingChild(*_sprite, index);
        if (!child)
            continue;
        const bool under = child->visible() && command->uiLayer().marksWithin(child->getBounds(nullptr));
        if (under != _givingWay[index]) {
            _givingWay[index] = under;
            applyHanging(index, *child);
        }
    }
}

void TopBar::applyHanging(std::size_t index, DisplayObjectContainer& child) {
    // By their alpha, which nothing else sets, as their own code shows and hides them as the game goes; taps
    // are kept from them while they are hidden, and get to them as before once they show again. Even faint,
    // a sign over a timer would mix its words with the timer's.
    const bool open = _hangingShown && !_givingWay[index];
    child.setAlpha(open ? 1 : 0);
    auto& kept = _hangingTaps[index];
    if (open == !kept)
        return;
    if (open) {
        child.setMouseEnabled(kept->first);
        child.setMouseChildren(kept->second);
        kept.reset();
        return;
    }
    kept = {child.mouseEnabled(), child.mouseChildren()};
    child.setMouseEnabled(false);
    child.setMouseChildren(false);
}

Rectangle TopBar::stripOnStage() const {
    if (!_sprite || !_sprite->visible() || !_sprite->stage())
        return {};
    return _sprite->concatenatedMatrix().apply(stripBounds());
}

void TopBar::reposition(int width, int height) {
    if (!_sprite || width <= 0 || height <= 0)
        return;
    // As wide as the screen at most, and no larger than the windows below it.
    const Rectangle natural = stripBounds();
    _sprite->setScale(std::min(width / natural.width, Stage::instance().uiScale()));
    const double shownWidth = natural.width * _sprite->scaleX();
    const double shownHeight = natural.height * _sprite->scaleY();
    _sprite->setPosition((width - shownWidth) / 2, shownHeight / 10);
    HUD::TOP_BAR_HEIGHT = toInt(shownHeight);
    if (auto* world = gpurenderer::World::existing())
        world->camera().setTopInset(_sprite->y() + shownHeight);
    // The widgets over the world are as large as the bar.
    IndicatorScaleHelper::updateIndicatorScales();
    _events.dispatchEvent(RESIZE);
}

} // namespace mirel::hud
