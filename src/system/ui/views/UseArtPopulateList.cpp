/*
 * Shows scalars written as "amount*uid" in clips: amount, label, icon and a button to buy more.
 * The list classes differ in where their clips come from (given ones, freshly made ones, or
 * children found by name), and they pass every entry they show to
 * PlayerScalarView::setScalarString. Views may be mere temporaries, so what must outlast them, the
 * click listeners and the icon each holder waits for, belongs to one shared object.
 */
#include "system/ui/UseArtPopulateList.h"

#include "base/WeakKeyMap.h"
#include "foundation/Log.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/player/PlaceModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"

namespace mirel::ui {

using namespace display;

namespace {

/// Owns the listeners of all buy-more buttons, and knows whose icon each holder is to show.
struct ScalarViews : Tracked, Singleton<ScalarViews> {
    // The uid last asked for, by holder. A picture that arrives late for another uid is recognised
    // by it and dropped.
    WeakKeyMap<std::string> wantedIcons;
};

// An empty filter lets the list through as it is. Otherwise an entry stays if some tag of its
// scalar contains the filter text anywhere, and its amount is multiplied: "5*XP" times 3 becomes
// "15*XP". Entries without an amount do not pass a filter.
Strings filterByTag(const Strings& scalars, std::string_view tagFilter, std::uint32_t multiplier = 1) {
    if (tagFilter.empty())
        return scalars;
    Strings kept;
    for (const auto& entry : scalars) {
        const Strings parts = split(entry, "*");
        const auto matches = [&](const std::string& tag) { return contains(tag, tagFilter); };
        if (parts.size() > 1 && std::ranges::any_of(hud::scalarRow(parts[1]).tags, matches))
            kept.push_back(toText(double(toUint(parts[0])) * multiplier) + "*" + parts[1]);
    }
    return kept;
}

} // namespace

void showScalarIcon(MovieClip& holder, const model::PlayerScalarItemType& item) {
    // The wish is recorded before loading starts. If it was the same already, the picture is there
    // or on its way, so frequent refreshes such as the energy countdown do not load it again.
    if (std::exchange(ScalarViews::instance().wantedIcons[holder], item.uid) == item.uid)
        return;
    const auto show = [&holder, uid = item.uid](const std::shared_ptr<BitmapData>& picture) {
        // Looked up anew when the picture arrives, as the holder may have been given another
        // scalar in the meantime.
        auto& wanted = ScalarViews::instance().wantedIcons[holder];
        if (wanted != uid)
            return;
        const Rectangle box = holder.localBounds();
        // Without a picture, or without an area to measure, the wish is cleared so that the next
        // call tries again instead of returning early.
        if (!picture || box.width <= 0 || box.height <= 0)
            return wanted.clear();

        // The box is measured before the children go, since they are what gives it a size. The
        // picture is square: in a box of 40 by 60 a holder with several frames gets 40, and one
        // with a single frame gets 60.
        const double side = holder.totalFrames() > 1 ? box.width : box.height;
        holder.stop();
        holder.removeChildren();
        holder.addNew<Bitmap>(picture).setSize(side, side);
    };
    hud::loadPicture(item.getIconURN(), {&holder, show});
}

PlayerScalarView::PlayerScalarView(MovieClip* clip, bool knockOver) : _clip(clip), _knockOver(knockOver) {}

void PlayerScalarView::setScalarString(std::string_view text) {
    if (!_clip)
        return;
    // "25*XP" splits into an amount of 25 and the uid XP; a bare "XP" is a uid without an amount,
    // which then counts as zero.
    const Strings parts = split(text, "*");
    const bool hasAmount = parts.size() > 1;
    const auto& item = hud::scalarRow(parts[hasAmount ? 1 : 0]);
    _amount = hasAmount ? toUint(parts[0]) : 0;

    showAmount(hasAmount);
    if (auto* label = _clip->findText("label_txt"))
        hud::UIHelper::setFittedText(label, "<b>" + item.label->toString() + "</b>");
    // Other icon art, with one frame and no or several children, is kept as drawn.
    if (auto* icon = _clip->findClip("icon_mc");
        icon && (icon->totalFrames() > 1 || icon->numChildren() == 1)) {
        icon->setVisible(true);
        showScalarIcon(*icon, item);
    }
    _clip->removeChild(_clip->find("unlocked_mc"));
    offerMore(item);
}

void PlayerScalarView::showAmount(bool hasAmount) {
    constexpr double ICON_GAP = 15;
    auto* field = _clip->findText("amount_txt");
    if (!field)
        return;
    if (!hasAmount)
        _clip->removeChild(field);
    // Text that already reads the same is not fitted again.
    if (const std::string html = "<b>" + toText(_amount) + "</b>"; html != field->htmlText())
        hud::UIHelper::setFittedText(field, html);

    // An icon moves only up to an amount that is drawn at the right edge of its field. One that is drawn from
    // the left edge begins where the icon was drawn to end, and one in the middle stays whole under it.
    auto* icon = _clip->find("icon_mc");
    // With a field at 100 that is 80 wide, text of 30 and an icon of 20, the text begins at 150
    // and the icon goes to 115, ending 15 before it. The place is worked out from the field, not
    // from the icon's old place, so repeated calls do not make it drift.
    if (_knockOver && icon && field->getTextFormat().align == TextAlign::RIGHT)
        icon->setX(field->x() + field->width() - field->textWidth() - icon->width() - ICON_GAP);
}

void PlayerScalarView::offerMore(const model::PlayerScalarItemType& item) {
    auto* button = _clip->find("more_btn");
    if (!button)
        return;
    auto* hitArea = _clip->find("hitarea");
    auto& target = hitArea ? *hitArea : *_clip;
    auto* owner = &ScalarViews::instance();
    // The listener of an earlier call goes first, even when the button ends up hidden; otherwise
    // one click would buy for two scalars, or for one that is no longer shown. This works across
    // views because they share the owner.
    target.removeEventListeners(MouseEvent::CLICK, owner);
    button->setVisible(item.hasTag("@BUYMORE") && shell::FrontController::instance().canBuyMore(item.uid));
    if (!button->visible())
        return;

    if (hitArea)
        hitArea->setAlpha(0);
    // The uid is copied into the listener, since the view is often gone by the time of the click.
    target.addEventListener(MouseEvent::CLICK, owner,
                            [uid = item.uid] { shell::FrontController::instance().buyMore(uid); });
}

void PlayerScalarView::greyOutZero() {
    constexpr double H = 0.5;
    constexpr double Q = 0.25;
    // The three factors of each colour row add up to 1, so white stays white and brightness is
    // roughly kept while most of the colour goes. The last row leaves opacity alone.
    static const ColorMatrixFilter GREY{{H, Q, Q, 0, 0, Q, H, Q, 0, 0, Q, Q, H, 0, 0, 0, 0, 0, 1, 0}};
    // An amount above zero takes the filter off again, so the same view can go back and forth.
    if (_clip)
        _clip->setFilters(_amount == 0 ? Filters{GREY} : Filters{});
}

UseArtPopulateList::UseArtPopulateList(const Strings& scalars, const std::vector<MovieClip*>& clips,
                                       std::string_view tagFilter, bool knockOver) {
    const Strings entries = filterByTag(scalars, tagFilter);
    if (entries.size() > clips.size())
        Log::warn("UseArtPopulateList was given more data than could be displayed");

    // Driven by the clips: those with no entry are hidden, and entries beyond the last clip are
    // not shown. A null clip is tolerated on both paths.
    for (std::size_t index = 0; index < clips.size(); ++index) {
        if (const std::string& entry = pieceAt(entries, index); !entry.empty())
            _views.emplace_back(clips[index], knockOver).setScalarString(entry);
        else if (clips[index])
            clips[index]->setVisible(false);
    }
}

void UseArtPopulateList::greyOutZeros() {
    for (auto& view : _views)
        view.greyOutZero();
}

MakeArtPopulateList::MakeArtPopulateList(DisplayObjectContainer& parent, int size, int padding,
                                         std::string_view alignment, const Strings& scalars, ItemArt itemArt,
                                         std::string_view tagFilter, std::uint32_t multiplier) {
    const Strings entries = filterByTag(scalars, tagFilter, multiplier);
    const int step = size + padding;
    // Three entries of size 50 with padding 10 step by 60, and the row starts at -85. The items
    // stand at -85, -25 and 35, and the last ends at 85, so the row is centred on the parent's
    // origin.
    const int rowStart = -(static_cast<int>(entries.size()) * step - padding) / 2;
    parent.removeChildren();

    for (const auto& entry : entries) {
        if (entry.empty())
            continue;
        const auto item = itemArt();
        PlayerScalarView(item.get()).setScalarString(entry);
        // Counting the children added so far, not the entries, leaves no hole where an empty entry
        // was skipped.
        const int offset = parent.numChildren() * step;
        if (alignment == "vertical")
            item->setPosition(0, offset);
        else
            item->setPosition(rowStart + offset, 0);
        hud::UIHelper::fitToRect(*item, {0, 0, double(size), double(size)}, 1);
        parent.addChild(item);
    }
}

AutoPopulateUI::AutoPopulateUI(DisplayObjectContainer& clip, bool knockOver) {
    constexpr std::string_view MARK = "SCALAR_";
    for (const auto& child : clip.children()) {
        if (!contains(child->name(), MARK))
            continue;
        // A child named "SCALAR_XP" shows the scalar XP.
        std::string uid = after(child->name(), MARK);
        // A scalar with this tag is a placeholder for the item of the current place, so the uid is
        // exchanged before the amount is read.
        if (hud::scalarRow(uid).hasTag("@EXPLORE_ITEM"))
            uid = model::Model::instance().placeModel().getExplorationItemForCurPlace().uid;
        // A child that is not a MovieClip becomes null here, and the view ignores it.
        PlayerScalarView(dynamic_cast<MovieClip*>(child.get()), knockOver)
            .setScalarString(toText(model::player().getScalar(uid)) + "*" + uid);
    }
}

} // namespace mirel::ui
