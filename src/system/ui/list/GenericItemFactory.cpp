/*
 * Fills carousel skins from generic rows. The constructor drops sales that are not running and
 * settles the order, so an index given to `create` refers to that final list. `create` takes a
 * skin from the registry and lets a short-lived `GenericItem` fill the children the skin has, then
 * names it and gives it a tooltip. Pictures and clicks are handled after that helper is gone, so
 * their callbacks carry what they need themselves.
 */
#include "system/ui/list/GenericItemFactory.h"

#include "foundation/Utilities.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/content/Buildable.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "shell/CommandMediator.h"
#include "shell/FrontController.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/views/ScalarViews.h"

namespace mirel::ui {

using namespace display;

namespace {

// The present is the front controller's zero time plus the uptime, in milliseconds. Both limits
// are exclusive, and an offer of 0 items never runs.
bool isRunning(const GenericRow::Sale& sale) {
    const EpochMs now = shell::FrontController::instance().getZeroTime() + platform::Time::uptimeMs();
    return sale.itemNumber > 0 && Utilities::convertTimeArrayToMs(sale.revealDate) < now &&
           now < Utilities::convertTimeArrayToMs(sale.expirationDate);
}

/// Fills whichever of the well-known children a skin has. What it sets up belongs to the skin.
class GenericItem {
public:
    // Keeps references to the skin and the row, so it must not outlive either. No callback set up
    // here may capture `this` or `_row`.
    GenericItem(MovieClip& skin, const GenericRow& row) : _skin(skin), _row(row) {}

    void fill() {
        _skin.stop();
        fillTexts();
        fillSaleNote();
        fillPurchase();
        fillPictures();
        fillRewards();
        fillHarvestTime();
        Utilities::setDynamicText(_skin);
        hud::UIHelper::refactorCarouselItemElements(&_skin);
    }

private:
    // An empty text leaves what the artist drew.
    void setText(std::string_view name, const std::string& html) {
        if (!html.empty())
            _skin.setChildHtml(name, html);
    }

    void fillTexts() {
        setText("label_txt", _row.label);
        setText("title_txt", _row.title);
        setText("desc_txt", _row.desc);
        // Tests for presence and not for value, so a quantity of 0 is written as "0".
        if (_row.quantity)
            setText("amount_txt", std::to_string(*_row.quantity));
        if (!_row.type.empty() && _skin.find("rewardType_txt"))
            setText("rewardType_txt", hud::textOf("COMPLETE_REWARD_POPUP_" + _row.type));
        if (_row.type != GenericItemVO::UNLOCK)
            _skin.removeChild(_skin.find("unlocked_mc"));
    }

    // A note without a sale to describe is removed, so the skin's sample text does not show.
    void fillSaleNote() {
        auto* note = _skin.findText("note_txt");
        if (!note || !_row.sale)
            return _skin.removeChild(note);
        // Bound by position, so these names rely on the order of the members in
        // `GenericRow::Sale`.
        const auto& [reveal, expiration, stock] = *_row.sale;
        const double left = Utilities::saleItemsRemaining(stock, reveal, expiration);
        note->setHtmlText(hud::stringOf("Market_SaleItemsLeft").format({{"amount", left}}));
    }

    void fillPurchase() {
        for (const char* path : {"buy_btn.cost", "cost"}) {
            if (auto* cost = _skin.findClip(path); cost && !_row.cost.empty())
                UseArtPopulateList(_row.cost, {cost});
        }
        if (auto* button = _skin.find("buy_btn")) {
            // Listens once, so a second click on the same button does not buy again. The uid is
            // copied because the click comes long after the row's reference is gone.
            button->once(MouseEvent::CLICK, button, [uid = _row.uid] {
                shell::FrontController::instance().closeWindow();
                shell::CommandManager::instance().purchase(uid);
            });
        }
    }

    void fillPictures() {
        // `image_mc` takes precedence over `image`. The main picture replaces the holder's drawn
        // content, while the icon is added to it.
        auto* image = _skin.findClip("image_mc");
        hud::loadPicture(_row.image, showIn(image ? image : _skin.findClip("image"), true));
        hud::loadPicture(_row.icon, showIn(_skin.findClip("icon_mc"), false));
    }

    /// The picture gets the holder's width; in an empty holder it keeps its own.
    static hud::PictureCallback showIn(MovieClip* holder, bool replace) {
        if (!holder)
            return {};
        return {holder, [=](const std::shared_ptr<BitmapData>& picture) {
                    if (!picture)
                        return;
                    // Measured before the children are removed, as an emptied holder would have no
                    // width. A holder 100 wide scales a picture 200 wide by 0.5.
                    const double width = holder->localBounds().width;
                    if (replace)
                        holder->removeChildren();
                    holder->addNew<Bitmap>(picture).setScale(width > 0 ? width / picture->width() : 1);
                }};
    }

    // The panel is hidden for a row that is not a buildable.
    void fillRewards() {
        auto* panel = _skin.findClip("rewards");
        if (!panel || !_row.buildable)
            return _skin.setChildVisible("rewards", false);

        // Each kind of reward has its own slot, and a kind that is not paid leaves a gap.
        Strings rewards = _row.buildable->getRewards();
        std::size_t kind = 0;
        for (const char* name : {"reward1", "reward2", "reward3"}) {
            auto* slot = panel->findClip(name);
            if (!slot)
                continue;
            // With rewards "a", "" and "c", and all three slots in the skin, the second slot gets
            // an empty list and "c" stays in the third.
            const bool paid = kind < rewards.size() && !rewards[kind].empty();
            UseArtPopulateList(paid ? Strings{rewards[kind]} : Strings{}, {slot});
            ++kind;
        }
    }

    void fillHarvestTime() {
        // A row that is no buildable counts as 0 seconds, which hides the clip.
        const int seconds = _row.buildable ? _row.buildable->getCollectionTime() : 0;
        if (seconds > 0)
            setText("harvestTime_mc.harvestTime_txt", Utilities::convertTimeSec(seconds));
        else
            _skin.setChildVisible("harvestTime_mc", false);
    }

    MovieClip& _skin;
    const GenericRow& _row;
};

} // namespace

GenericItemFactory::GenericItemFactory(std::string artClass, std::vector<GenericRow> rows, bool autoSort)
    : _artClass(std::move(artClass)), _data(std::move(rows)) {
    // Checked once, here: a sale that ends later stays in this list, and the indexes stay valid.
    std::erase_if(_data, [](const GenericRow& row) { return row.sale && !isRunning(*row.sale); });
    if (!autoSort)
        return;
    // One row without a `sortOrder` puts the whole list in uid order, as the two keys do not mix.
    // Uids compare as text, so "item10" comes before "item2". Rows with equal keys keep the order
    // they were given in.
    if (std::ranges::all_of(_data, [](const GenericRow& row) { return row.sortOrder.has_value(); }))
        std::ranges::stable_sort(_data, std::greater(), &GenericRow::sortOrder);
    else
        std::ranges::stable_sort(_data, std::less(), &GenericRow::uid);
}

std::shared_ptr<IItemRenderFactory> GenericItemFactory::make(const std::string& artClass,
                                                             std::vector<GenericRow> rows) {
    // The qualified name is needed: inside this class a plain `create` would find the member that
    // takes an index.
    return mirel::create<GenericItemFactory>(artClass, std::move(rows));
}

// Also null when the registry's skin is not a `MovieClip`. With a skin at hand, an index outside
// the list throws from `at`.
std::shared_ptr<DisplayObject> GenericItemFactory::create(int index) {
    const auto skin = std::dynamic_pointer_cast<MovieClip>(UIRegistry::instance().getSkin(_artClass));
    if (!skin)
        return nullptr;
    const GenericRow& row = _data.at(index);
    GenericItem(*skin, row).fill();
    if (!row.uid.empty()) {
        // Named like the market's cards, so that a script or a test can point at one.
        skin->setName(row.uid);
        ToolTips::registerToolTip(*skin, row.uid);
    }
    return skin;
}

} // namespace mirel::ui
