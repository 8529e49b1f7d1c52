#include "hud/widgets/Doober.h"

#include "engine/Command.h"
#include "engine/display/Layout.h"
#include "engine/place/SPlace.h"
#include "foundation/Clock.h"
#include "foundation/Mutator.h"
#include "game/guided/GuidedExperienceManager.h"
#include "game/module/contextMenu/ContextMenuModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "iso/world/DooberContainer.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/content/DooberType.h"
#include "model/content/NoticeType.h"
#include "model/player/PlaceModel.h"
#include "platform/Random.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace mirel::hud {

using namespace display;

namespace {

struct DooberEvents : EventDispatcher, Singleton<DooberEvents> {};

/// How long a drop's amount shows by its counter, and how long it then takes to fade.
constexpr Millis AMOUNT_SHOWS = 500ms;
constexpr Millis AMOUNT_FADES = 300ms;

/// The lines that the amounts of drops take by each counter. A reply of several goods brings its drops in at
/// nearly the same time: one that comes while another still shows by the same counter takes the next free
/// line, away from the counter, so that each stays readable.
class AmountLines : public Tracked, public Singleton<AmountLines> {
public:
    /// `place` names the counter; it is only compared.
    int take(const void* place) {
        const double now = Clock::currentTimeMS();
        std::erase_if(_taken, [now](const Taken& taken) { return taken.until <= now; });
        int line = 0;
        while (std::ranges::any_of(
            _taken, [&](const Taken& taken) { return taken.place == place && taken.line == line; }))
            ++line;
        _taken.push_back({place, line, now + double((AMOUNT_SHOWS + AMOUNT_FADES).count())});
        return line;
    }

private:
    struct Taken {
        const void* place;
        int line;
        double until;
    };
    std::vector<Taken> _taken;
};

/// The children of the top bar that a drop flies to, and that its amount shows under.
struct Counter {
    std::string_view icon;
    std::string_view text;
};

/// A building on the cursor, new or being moved, has its strip of Place, Turn and Cancel. A drop leaves the
/// menu alone meanwhile: without that strip the building could be neither put down nor let go.
bool holdsPlacementStrip() {
    auto* engine = engine::Command::existing();
    return engine && engine->sPlace().cursorObjControl().getGob();
}

/// None for an item that goes into the inventory.
std::optional<Counter> counterOf(const std::string& uid) {
    if (contains(uid, "GOLD"))
        return {{"SCALAR_GOLD.icon_mc", "SCALAR_GOLD.amount_txt"}};
    if (contains(uid, "XP"))
        return {{"level_mc.xpBar_mc", "level_mc.xp_txt"}};
    if (contains(uid, "GEMSTONE"))
        return {{"SCALAR_GEMSTONE.icon_mc", "SCALAR_GEMSTONE.amount_txt"}};
    if (contains(uid, model::Model::instance().placeModel().getExplorationItemForCurPlace().uid))
        return {{"SCALAR_LANTERN_OIL.icon_mc", "SCALAR_LANTERN_OIL.amount_txt"}};
    return std::nullopt;
}

Filters dropFilters(bool highlighted) {
    const double blur = highlighted ? 7 : 5;
    const std::uint32_t rim = highlighted ? 0xFF9933 : 0xFFFFFF;
    return {
        BevelFilter{.distance = 2, .angle = highlighted ? 45.0 : 43.0, .blurX = 5, .blurY = 5},
        GlowFilter{.color = rim, .blurX = blur, .blurY = blur, .strength = 8, .quality = 2},
        DropShadowFilter{.distance = 2, .alpha = 0.3, .blurX = 3, .blurY = 3, .strength = 8, .quality = 2}};
}

bool isConstantTrue(std::string_view uid) {
    return equalsIgnoreCase(constantText(uid), "true");
}

void tween(Property property, double end, Millis duration, Callback<> onEnd = {}) {
    Mutator::run(std::move(property), Mutator::LINEAR, end, duration, false, std::move(onEnd));
}

void fade(DisplayObject& object, double alpha, Millis duration, Callback<> onEnd = {}) {
    tween({&object, &DisplayObject::alpha, &DisplayObject::setAlpha}, alpha, duration, std::move(onEnd));
}

void resize(DisplayObject& object, Point scale, Millis duration) {
    tween({&object, &DisplayObject::scaleX, &DisplayObject::setScaleX}, scale.x, duration);
    tween({&object, &DisplayObject::scaleY, &DisplayObject::setScaleY}, scale.y, duration);
}

/// An amount that the shown balance lacks until it is released, at the latest when this dies.
class HeldAmount {
public:
    HeldAmount(std::string uid, std::uint32_t amount) : _uid(std::move(uid)), _amount(amount) {
        model::player().debit(_uid, _amount);
    }
    HeldAmount(const HeldAmount&) = delete;

    ~HeldAmount() {
        // A credit may open a window, which must not happen in the middle of a teardown.
        if (_amount > 0 && !Instances::clearing())
            Clock::schedule(Callback<>::unowned([uid = _uid, amount = _amount] { credit(uid, amount); }),
                            0ms);
    }

    void release() { credit(_uid, std::exchange(_amount, 0)); }

private:
    static void credit(const std::string& uid, std::uint32_t amount) {
        if (amount > 0 && model::player().getPendingScalar(uid) > 0)
            model::player().credit(uid, amount);
    }

    std::string _uid;
    std::uint32_t _amount;
};

/// The life of one drop. It starts in its widget and moves to the HUD when it is picked up, so its flight
/// goes on whatever becomes of the widget.
class Drop : public Sprite {
public:
    Drop(const model::PlayerScalarItemType& item, double quantity, std::uint32_t index,
         std::uint32_t parentId)
        : _item(item), _quantity(quantity), _index(index), _parentId(parentId),
          _held(item.uid, toUint(quantity)), _counter(counterOf(item.uid)) {}

    // The tutorial may have taken the skin to its own layer.
    ~Drop() override {
        if (_skin && _skin->parent() != this && !Instances::clearing())
            _skin->removeFromParent();
    }

private:
    static constexpr double ICON_SIZE = 40;

    void onCreated() override;
    void offerToTutorial();
    void showIcon(const std::shared_ptr<BitmapData>& picture);
    void chooseLanding();
    void startSlide();
    void slide();
    void bounce();
    void takePointer();
    void userAttain();
    void attain();
    void attainUnlessGuided();
    void stopWaiting();
    void moveToHud(HUD& hud);
    DisplayObject* target(std::string_view Counter::*part) const;
    void fly();
    void arrive();
    void placeText(const TextField& text);
    void pulse();
    void end();

    bool isSticky() const { return _item.hasTag("@STICKY"); }

    const model::PlayerScalarItemType& _item;
    double _quantity;
    std::uint32_t _index;
    std::uint32_t _parentId;
    HeldAmount _held;
    std::optional<Counter> _counter;
    std::shared_ptr<MovieClip> _skin;
    std::shared_ptr<MovieClip> _icon;
    std::shared_ptr<MovieClip> _label;
    Quiesce _autoCollect{this, &Drop::attainUnlessGuided, 0ms};
    Quiesce _slideDelay{this, &Drop::startSlide, 0ms};
    Point _landing;
    double _slideStart = 0;
    /// From 0 to 2; none until the bounce starts.
    std::optional<double> _bouncePhase;
    bool _hasAskedForMenu = false;
    bool _isPickedUp = false;
};

void Drop::onCreated() {
    using iso::DooberContainer;
    using platform::Random;
    _skin = requireSkin("Doober_mc");
    _skin->setName("drop_" + _item.uid);
    _icon = _skin->require<MovieClip>("doober_mc").shared<MovieClip>();
    _label = _skin->require<MovieClip>("reward_mc").shared<MovieClip>();

    _skin->setVisible(false);
    _skin->setAlpha(0);
    _label->setVisible(false);
    _icon->setFilters(dropFilters(false));
    _skin->addEventListener(MouseEvent::CLICK, this, &Drop::userAttain);
    _skin->once(DisplayEvent::ADDED_TO_STAGE, this, &Drop::offerToTutorial);
    addChild(_skin);

    if (!isSticky())
        _autoCollect.resetWithTime(Millis(DooberContainer::getAutoCollectWaitTime() +
                                          Random::next() * DooberContainer::getDooberWaitVariance()));
    chooseLanding();
    _slideDelay.resetWithTime(300ms * Random::next());

    auto& tiers = model::Model::instance().dooberCodec();
    const bool graduated = isConstantTrue("USE_GRADUATED_DOOBER_ICONS");
    loadPicture(graduated ? tiers.getIconURN(_item, _quantity) : _item.getIconURN(), {this, &Drop::showIcon});
}

void Drop::offerToTutorial() {
    if (const auto* hud = HUD::existing(); hud && hud->guided() && !_isPickedUp)
        hud->guided()->addDoober(*_skin);
}

void Drop::showIcon(const std::shared_ptr<BitmapData>& picture) {
    if (!picture)
        return;
    const auto bitmap = create<Bitmap>(picture);
    bitmap->setSize(ICON_SIZE, ICON_SIZE);
    bitmap->setPosition(-ICON_SIZE / 2, -ICON_SIZE);
    _icon->removeChildAt(0);
    _icon->addChildAt(bitmap, 0);
    _skin->setVisible(true);
}

void Drop::chooseLanding() {
    // Even drops go left and odd ones right, each pair a drop's width further out. A long reply fills rows
    // of four below one another, so that its drops stay close by what gave them.
    constexpr std::uint32_t PER_ROW = 4;
    const double pair = _index % PER_ROW / 2;
    const double row = _index / PER_ROW;
    const double scatter = 25 * platform::Random::next();
    const double width = _icon->width();
    const double x = _index % 2 == 0 ? -50 - (pair - 1) * width - scatter : 50 + pair * width + scatter;
    _landing = {std::trunc(x), std::trunc(row * 0.6 * _icon->height() + 40 * platform::Random::next())};
}

void Drop::startSlide() {
    playSound(sound::SoundConst::SHINIES_APPEAR);
    _slideStart = Clock::currentTimeMS();
    addEventListener(DisplayEvent::ENTER_FRAME, this, &Drop::slide);
}

void Drop::slide() {
    constexpr double SLIDE_MS = 750;
    constexpr double ARC_HEIGHT = 150;
    const double left = 1 - std::min((Clock::currentTimeMS() - _slideStart) / SLIDE_MS, 1.0);
    const double way = 1 - left * left;
    _icon->setPosition(way * _landing.x, way * _landing.y - ARC_HEIGHT * std::sin(way * std::numbers::pi));
    _icon->setScale(0.6 + 0.4 * way);
    _skin->setAlpha(way < 1 ? std::min(1.0, _skin->alpha() + 0.1) : 1);

    if (way >= 0.96 && !_bouncePhase) {
        _bouncePhase = 0;
        addEventListener(DisplayEvent::ENTER_FRAME, this, &Drop::bounce);
    }
    if (way == 1)
        removeEventListener(DisplayEvent::ENTER_FRAME, this, &Drop::slide);
}

void Drop::bounce() {
    const double phase = *_bouncePhase = std::min(*_bouncePhase + 0.1, 2.0);
    _icon->setY(_icon->y() - 3 * std::sin(phase * std::numbers::pi));
    if (phase <= 0.3)
        _icon->setScaleY(_icon->scaleY() - 0.2);
    else if (phase > 0.4)
        _icon->setScaleY(std::min(1.0, _icon->scaleY() + 0.2));

    if (phase == 2) {
        removeEventListener(DisplayEvent::ENTER_FRAME, this, &Drop::bounce);
        takePointer();
    }
}

void Drop::takePointer() {
    if (isConstantTrue("COLLECT_DOOBER_ON_MOUSEOVER") && !isSticky())
        _skin->addEventListener(MouseEvent::MOUSE_OVER, this, &Drop::userAttain);
    else
        _skin->addEventListener(MouseEvent::MOUSE_OVER, this,
                                [this] { _icon->setFilters(dropFilters(true)); });
    _skin->addEventListener(MouseEvent::MOUSE_OUT, this, [this] { _icon->setFilters(dropFilters(false)); });
    if (auto* hud = HUD::existing(); hud && hud->guided())
        hud->guided()->dooberLanded(*_skin);
}

void Drop::userAttain() {
    attain();
    Doober::eventDispatcher().dispatchEvent(Doober::EVT_ATTAIN_DOOBER);
}

/// A drop that the tutorial points at waits for the player's tap.
void Drop::attainUnlessGuided() {
    if (const auto* hud = HUD::existing(); hud && hud->guided() && hud->guided()->holdsDoober(*_skin))
        return _autoCollect.resetWithTime(Millis(iso::DooberContainer::getAutoCollectWaitTime()));
    attain();
}

void Drop::attain() {
    auto* hud = HUD::existing();
    if (!hud || !hud->isReady())
        return HUD::eventDispatcher().once(HUD::EVENT_HUD_READY, this, &Drop::attain);
    if (_isPickedUp)
        return;
    stopWaiting();

    auto& menu = game::ContextMenuModule::instance();
    if (!_counter && !menu.defaultMenuOpen() && !holdsPlacementStrip() &&
        !std::exchange(_hasAskedForMenu, true)) {
        // A menu that cannot open now, as in edit mode, must not keep the reward from the player.
        constexpr Millis LONGEST_WAIT = 1000ms;
        _autoCollect.resetWithTime(LONGEST_WAIT);
        menu.dispatcher().once(game::ContextMenuModule::MENU_OPENED, this, &Drop::userAttain);
        return menu.showDefaultMenu(true);
    }

    _isPickedUp = true;
    moveToHud(*hud);
    playSound(sound::SoundConst::SHINIES_COLLECTED);
    hud->guided()->dooberIsGone(*_skin);
    if (const auto* notice = model::Model::instance().noticeCodec().find(_item.uid))
        shell::FrontController::instance().doNotice(*notice);
    fly();
}

void Drop::stopWaiting() {
    _autoCollect.stop();
    _slideDelay.stop();
    removeEventListeners(this);
    _skin->removeEventListeners(this);
    _skin->setAlpha(1);
    game::ContextMenuModule::instance().dispatcher().removeEventListeners(this);
}

/// Over an open window a drop flies behind it, with the rest of the village and the bars' counters: the
/// window's header covers its flight and its amount, as it covers the names that rise over the world.
bool aWindowIsOpen(const HUD& hud) {
    const auto* windows = shell::FrontController::instance().windowManager();
    const auto* shortfalls = hud.notEnoughWindowManager();
    return (windows && windows->activeWindow()) || (shortfalls && shortfalls->activeWindow());
}

void Drop::moveToHud(HUD& hud) {
    const Point position = _skin->localToGlobal({});
    const double scale = _skin->localToGlobal({1, 0}).x - position.x;
    (aWindowIsOpen(hud) ? hud.flytextLayer() : hud.dooberLayer()).addChild(*this);
    addChild(_skin);
    _skin->setPosition(globalToLocal(position));
    _skin->setScale(scale);
    setMouseEnabled(false);
    setMouseChildren(false);
}

/// Null when it is not on the screen.
DisplayObject* Drop::target(std::string_view Counter::*part) const {
    DisplayObject* found = nullptr;
    if (!_counter)
        found = game::ContextMenuModule::instance().getDefaultMenuItemByCommand("INVENTORY");
    else if (const auto* layout = HUD::instance().topBar()->shownLayout())
        found = layout->find(*_counter.*part);
    return found && found->stage() ? found : nullptr;
}

void Drop::fly() {
    Point landing = _icon->position();
    if (const auto* goal = target(&Counter::icon)) {
        // The bars grow with the screen, and the drop grows to match on its way.
        const double growth = HUD::instance().topBar()->getScaleX();
        const Rectangle box = goal->getBounds(_skin.get());
        const Point offset = _counter ? Point{0.3 * growth * _icon->width(), 0.7 * growth * _icon->height()}
                                      : Point{box.width / 2, box.height / 2};
        landing = {box.x + offset.x, box.y + offset.y};
        resize(*_icon, {growth * goal->scaleX(), growth * goal->scaleY()}, 400ms);
    }
    tween({_icon.get(), &DisplayObject::x, &DisplayObject::setX}, landing.x, 400ms);
    tween({_icon.get(), &DisplayObject::y, &DisplayObject::setY}, landing.y, 400ms, {this, &Drop::arrive});
    fade(*_icon, 0, 500ms, {this, &Drop::pulse});
}

void Drop::arrive() {
    _held.release();
    if (_item.label == model::NO_VALUE)
        return;

    auto& text = _label->require<TextField>("reward_txt");
    text.setWordWrap(false);
    text.setAutoSize(AutoSize::CENTER);
    text.setTextColor(0xC2E902);
    text.setHtmlText(fmt::format("+{} {}", toText(_quantity), _item.label->toString()));
    text.setFilters({GlowFilter{.color = 0, .blurX = 7, .blurY = 7, .strength = 3}});
    placeText(text);

    _label->setVisible(true);
    _label->setAlpha(0);
    fade(*_label, 1, 300ms);
    resize(*_label, {1, 1}, 200ms);
    const auto fadeAway = [this] {
        fade(*_label, 0, AMOUNT_FADES);
        resize(*_label, {0.2, 0.2}, 200ms);
    };
    Clock::schedule({this, fadeAway}, AMOUNT_SHOWS);
}

void Drop::placeText(const TextField& text) {
    const auto* goal = target(&Counter::text);
    const Rectangle box = (goal ? goal : _icon.get())->getBounds(_skin.get());
    const bool below = _counter && goal;
    const double leftEdge = _skin->globalToLocal({}).x + text.width() / 2;
    const double rightEdge =
        _skin->globalToLocal({double(Stage::instance().stageWidth()), 0}).x - text.width() / 2;
    // Without a counter on the screen the amount shows over the drop itself, which no other drop shares.
    const int line = AmountLines::instance().take(goal ? static_cast<const void*>(goal) : this);
    _label->setPosition(std::max(leftEdge, std::min(box.x + box.width / 2, rightEdge)),
                        below ? box.y + box.height + 10 + line * text.height()
                              : box.y - (line + 1) * text.height());
}

void Drop::pulse() {
    const Point scale{_icon->scaleX(), _icon->scaleY()};
    _icon->setFilters(counterIconFilters());
    resize(*_icon, {1.3 * scale.x, 1.3 * scale.y}, 300ms);
    fade(*_icon, 1, 100ms);

    const auto shrink = [this, scale] {
        resize(*_icon, scale, 300ms);
        fade(*_icon, 0, 100ms, {this, &Drop::end});
    };
    Clock::schedule({this, shrink}, 600ms);
    auto& menu = game::ContextMenuModule::instance();
    const auto backToDefault = [&menu] {
        if (!holdsPlacementStrip())
            menu.showDefaultMenu();
    };
    Clock::schedule({&menu, backToDefault}, 1000ms);
}

void Drop::end() {
    removeFromParent();
    if (isSticky())
        shell::FrontController::instance().send(fmt::format("dooberCollect {} {}", _parentId, _item.uid));
}

} // namespace

EventDispatcher& Doober::eventDispatcher() {
    return DooberEvents::instance();
}

void Doober::callMethod(std::string_view name, const std::string& argument) {
    if (name == "setDoober")
        setDoober(argument);
}

void Doober::setDoober(const std::string& arguments) {
    const Strings fields = split(arguments, ",");
    const double quantity = toNumber(pieceAt(fields, 1));
    if (!(quantity >= 1))
        return;
    const auto& item = scalarRow(fields[0]);
    if (!item.hasTag("@SHINY"))
        return setVisible(false);

    followZoom();
    if (auto* layout = engine::Layout::latestInstance())
        layout->addZoomChangeEvent(makeListener(this, &Doober::followZoom));
    addNew<Drop>(item, quantity, toUint(pieceAt(fields, 2)), toUint(pieceAt(fields, 3)));
}

void Doober::followZoom() {
    setScale(model::Model::instance().constantCodec().numberOr("DOOBER_SCALE", 1) / cameraZoom());
}

} // namespace mirel::hud
