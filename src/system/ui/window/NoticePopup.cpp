/*
 * Shows a notice in a modal window. The skin named by the notice loads first; its texts, buttons
 * and pictures or carousels are then filled in, and only after that is the popup handed to a
 * window manager, the alert one or the ordinary one. Tags on the notice decide position, shade,
 * close button and whether the popup may be replaced. Opening starts the clock and any timed
 * close; closing stops the timer, tears down the carousels, logs how long the notice was up and
 * acknowledges it. Apart from its skin, the popup also works without a notice, skipping what
 * depends on one.
 */
#include "system/ui/NoticePopup.h"

#include "core/CommandCallManager.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/minigame/BlitzNewsfeedModel.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "platform/display/Display.h"
#include "services/QVETrackingFactory.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/carousel/CarouselUIController.h"
#include "system/ui/carousel/SlidingTransition.h"
#include "system/ui/list/GenericRow.h"

#include <fmt/format.h>

namespace mirel::ui {

using namespace display;
using model::Model;
using shell::FrontController;

namespace {

// Compared with the name of a list clip in the skin, so a clip must bear exactly this name to show
// the newsfeed.
constexpr std::string_view NEWSFEED_LIST = "BLITZ";
constexpr double CONTENT_SLIDE_SPEED = 2000;

// Takes rows held by value or by pointer; pointers are dereferenced unchecked, so none may be
// null.
template <class Rows>
std::vector<GenericRow> asGenericRows(const Rows& rows) {
    std::vector<GenericRow> shown;
    for (const auto& row : rows) {
        if constexpr (std::is_pointer_v<typename Rows::value_type>)
            shown.push_back(GenericRow::of(*row));
        else
            shown.push_back(GenericRow::of(row));
    }
    return shown;
}

/// The notice's rewards, else the notices that have the list's name for a tag, else such scalars.
std::vector<GenericRow> contentOf(const std::string& listName, const hud::NoticeType* notice) {
    // The newsfeed is returned even when empty, without trying the fallbacks below. Its
    // descriptions are escaped here so that markup characters in them show as text.
    if (listName == NEWSFEED_LIST) {
        std::vector<GenericRow> results;
        for (const auto& item : game::BlitzNewsfeedModel::instance().getItems())
            results.push_back({.desc = escapeHtml(item.desc()), .icon = item.getIconURN()});
        return results;
    }

    // Without a notice the reward list is empty. Each fallback runs only if the step before gave
    // no rows; a clip named "SALE" looks for the tag "@SALE".
    auto rows = asGenericRows(Utilities::getShinyRewards(notice ? notice->reward : Strings()));
    if (rows.empty())
        rows = asGenericRows(Model::instance().noticeCodec().getListByTag("@" + listName));
    if (rows.empty())
        rows = asGenericRows(Model::instance().playerScalarCodec().getListByTag("@" + listName));
    return rows;
}

// A limit of 0 means unlimited, as does a row without a scalar. With a limit of 5, a player who
// holds 5 no longer sees the row, while one who holds 4 does.
bool isMaxedOut(const GenericRow& row) {
    const int limit = row.scalar ? model::player().getInventoryLimit(*row.scalar) : 0;
    return limit > 0 && model::player().getScalar(row.uid) >= limit;
}

/// A fitted picture is as wide as the holder's shorter side; another keeps its own size.
void showPicture(MovieClip& holder, const std::shared_ptr<BitmapData>& picture, bool fitted) {
    // Measured while the old children are still in place. A holder of 80 by 60 gives 60, so a
    // picture 120 wide is scaled by 0.5. Without a picture, or with no room to fit one, the holder
    // keeps what it has.
    const int side = toInt(std::min(holder.width(), holder.height()));
    if (!picture || (fitted && side <= 0))
        return;
    holder.removeChildren();
    holder.addNew<Bitmap>(picture).setScale(fitted ? double(side) / picture->width() : 1);
}

void logNoticeAction(const std::string& action, const std::string& message = {}) {
    services::QVETrackingFactory::getTracker().logGameAction("notice", action, message);
}

} // namespace

void NoticeService::acknowledgeNotice(const std::string& noticeId) {
    shell::playerCommand(NOTICE_ACKNOWLEDGE)->param("noticeId", noticeId).call();
}

void NoticePopup::show(const hud::NoticeType* notice, bool isAlert) {
    create<NoticePopup>(notice, isAlert);
}

NoticePopup::NoticePopup(const hud::NoticeType* notice, bool isAlert) : _isAlert(isAlert) {
    _notice = notice;
}

// The load starts here and not in the constructor, where shared_from_this() cannot be used yet.
void NoticePopup::onCreated() {
    const std::string artClass = _notice ? _notice->artClass : skinWithoutNotice();
    if (artClass.empty())
        return Log::error(_notice ? "NoticePopup - notice.art_class is null for: " + _notice->uid
                                  : "NoticePopup - notice is null");

    // Until a window manager has the popup, it belongs to whatever it waits for.
    const auto take = [self = shared_from_this()](const auto& skin) { self->_onSkinLoaded(skin); };
    UIRegistry::instance().autoRetryGetSkin(artClass, UIRegistry::SkinCallback::unowned(take));
}

void NoticePopup::_onSkinLoaded(const std::shared_ptr<DisplayObject>& skin) {
    _sprite = hud::asClip(skin);
    // The frame is chosen before anything is looked up by name, since the children can differ from
    // frame to frame.
    _sprite->gotoAndStop(_getFrame());
    _populate();
    RepeatingBackgroundMaker::autoFillPattern(_sprite.get());
    fillAndOpen();

    // The popup does not wait for this second picture, which is put in at its own size whenever it
    // arrives.
    if (auto* holder = _sprite->findClip("image2_mc"); holder && _notice && !_notice->icon2.empty()) {
        hud::loadPicture(_notice->getIcon2URN(),
                         {holder, [holder](const auto& picture) { showPicture(*holder, picture, false); }});
    }
}

void NoticePopup::_populate() {
    _hookUpButtons();
    _setNoticeText();
    // A notice without a cancel text offers no choice to refuse, so its button goes. This comes
    // after _hookUpButtons(), which still finds both buttons in the skin.
    if (_notice && !_notice->cancel->hasValue())
        _sprite->removeChild(_sprite->find("no_btn"));
    if (hasTagContaining("HIDE_CLOSE_BTN"))
        _sprite->removeChild(_sprite->find("close_btn"));
}

void NoticePopup::_setNoticeText() {
    if (_notice) {
        if (auto* heading = _sprite->findText("heading_txt"))
            heading->setHtmlText(_notice->heading->toString());
        if (auto* title = _sprite->findText("title_txt"))
            hud::UIHelper::setFittedText(title, _notice->title->toString());
        if (auto* desc = _sprite->findText("desc_txt"))
            hud::UIHelper::setFittedText(desc, _notice->desc->toString());
    }
    // Runs without a notice too, for the texts that belong to the skin itself.
    Utilities::setDynamicText(*_sprite, true);
}

// The first holder found decides: image_mc, then icon_mc, then content_mc. A skin with image_mc
// therefore never gets its carousels filled here, even if the notice has no icon. With an icon,
// opening is left to the picture's callback.
void NoticePopup::fillAndOpen() {
    const bool hasIcon = _notice && !_notice->icon().empty();
    if (auto* image = _sprite->findClip("image_mc")) {
        if (hasIcon)
            return openWithPicture(*image, false);
    } else if (auto* icon = _sprite->findClip("icon_mc")) {
        if (hasIcon)
            return openWithPicture(*icon, true);
        closeIconGap();
    } else if (auto* content = _sprite->findClip("content_mc")) {
        if (!_initContentContainer(*content))
            return;
    }
    _openInWindowManager();
}

// The callback shares ownership of popup and holder, so both outlive the wait. It opens the popup
// even when it is given no picture, as showPicture() then does nothing.
void NoticePopup::openWithPicture(MovieClip& holder, bool fitted) {
    const auto open = [self = shared_from_this(), holder = holder.shared<MovieClip>(),
                       fitted](const auto& picture) {
        showPicture(*holder, picture, fitted);
        self->_openInWindowManager();
    };
    hud::loadPicture(_notice->getIconURN(), hud::PictureCallback::unowned(open));
}

void NoticePopup::closeIconGap() {
    _sprite->setChildVisible("icon_mc", false);
    _sprite->setChildVisible("icon_bg", false);
    // Needs the final text, which _setNoticeText() has set by now. In a sprite 400 wide, a text
    // 300 wide moves to x = 50.
    if (auto* desc = _sprite->findText("desc_txt"))
        desc->setX((_sprite->width() - desc->textWidth()) / 2);
}

bool NoticePopup::_initContentContainer(MovieClip& content) {
    // Walks a copy of the children, because addCarousel() may remove a list from the content
    // during the loop.
    for (const auto& child : std::vector(content.children())) {
        auto* list = dynamic_cast<MovieClip*>(child.get());
        // The name is what selects the rows, so unnamed clips and other display objects stay as
        // they are.
        if (!list || list->name().empty())
            continue;
        if (!addCarousel(*list))
            return false;
        Utilities::setDynamicText(*list);
    }
    return true;
}

// False only when the thumbArt clip is missing, which stops the popup from opening. A list without
// data is just removed, and the popup opens without it.
bool NoticePopup::addCarousel(MovieClip& list) {
    auto rows = contentOf(list.name(), _notice);
    if (rows.empty()) {
        Log::error("_initContentContainer(): no data");
        list.removeFromParent();
        return true;
    }
    auto* thumb = list.findClip("thumbArt");
    if (!thumb) {
        Log::error(
            "_initContentCreator(): carousel container clip is missing a 'thumbArt' clip: can't derive "
            "art class");
        return false;
    }
    list.removeChild(thumb);
    // Comes after the check for empty rows, so a list whose rows are all maxed out still gets a
    // carousel, with nothing in it.
    std::erase_if(rows, isMaxedOut);

    // The newsfeed alone is unpaged and gets no sliding transition.
    const bool paged = list.name() != NEWSFEED_LIST;
    Carousel& carousel = *_carousels.emplace_back(create<Carousel>());
    const auto makeFactory = FrontController::instance().GenericFactoryClass();
    carousel.setupAuto(list, makeFactory(thumb->symbolName(), std::move(rows)), paged);
    if (paged)
        carousel.setTransition(create<SlidingTransition>(CONTENT_SLIDE_SPEED));
    _controllers.emplace_back(create<CarouselUIController>())->hookupUI(list, carousel);
    return true;
}

// Opening and closing both ask here, so an alert is closed by the same manager that opened it. The
// result may be null, which callers check.
ModalWindowManager* NoticePopup::windowManager() const {
    const auto& controller = FrontController::instance();
    return _isAlert ? controller.alertWindowManager() : controller.windowManager();
}

void NoticePopup::_openInWindowManager() {
    const char* position = ModalWindowManager::POS_CENTER;
    bool showShade = true;
    // The last position tag wins: "@POS_TOP" followed by "@POS_BOTTOM" opens at the bottom. A tag
    // containing ALLOW_INPUT removes the shade unless it also contains POS_.
    for (const std::string& tag : _notice ? _notice->tags : Strings()) {
        if (tag == "@POS_TOP")
            position = ModalWindowManager::POS_TOP;
        else if (tag == "@POS_BOTTOM")
            position = ModalWindowManager::POS_BOTTOM;
        else if (contains(tag, "ALLOW_INPUT") && !contains(tag, "POS_"))
            showShade = false;
    }

    if (auto* manager = windowManager())
        manager->openModalWindow(shared_from_this(), position, false, showShade);
    else
        Log::error("ERROR! NoticePopup._openInWindowManager(): attempted to open a popup before the "
                   "windowManager is ready");
}

void NoticePopup::_close() {
    if (auto* manager = windowManager())
        manager->closeWindow();
}

void NoticePopup::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
    _openedAt = Clock::currentTimeMS();
    // Only a notice with a positive closeTimer, counted in seconds, is logged as received and
    // closes by itself.
    if (_notice && _notice->closeTimer > 0) {
        logNoticeAction(_notice->uid + "_received");
        _closeTimer = Clock::schedule({this, &NoticePopup::_close}, _notice->closeTimer * 1s);
    }
}

void NoticePopup::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    // A popup closed early must not leave its timer pending, or _close() would later ask the
    // manager to close a window again. Zero marks that no timer is left.
    Clock::cancel(std::exchange(_closeTimer, 0));
    RepeatingBackgroundMaker::clearRepeatingBackground(_sprite.get());
    for (const auto& carousel : _carousels)
        carousel->destroy();
    if (_notice) {
        // Logged for timed and untimed notices alike. A notice up for 1500 ms sends
        // "timeOnNotice_1500".
        logNoticeAction(_notice->uid + "_dismissed",
                        fmt::format("timeOnNotice_{}", toInt(Clock::currentTimeMS() - _openedAt)));
        FrontController::instance().noticeClosed(*_notice);
    }
    _acknowledgeNotice();
}

void NoticePopup::_acknowledgeNotice() {
    if (_notice)
        NoticeService::acknowledgeNotice(_notice->uid);
}

// Holds the skin only once _onSkinLoaded() has run.
std::shared_ptr<DisplayObject> NoticePopup::getSprite() {
    return _sprite;
}

bool NoticePopup::isReplaceable() const {
    return _notice && _notice->hasTag("@ALLOW_INPUT");
}

bool NoticePopup::scaleOverride() const {
    return _notice && _notice->hasTag("@SCALE_OVERRIDE");
}

// Matches part of a tag, so "HIDE_CLOSE_BTN" finds "@HIDE_CLOSE_BTN". False without a notice.
bool NoticePopup::hasTagContaining(std::string_view part) const {
    return _notice &&
           std::ranges::any_of(_notice->tags, [part](const std::string& tag) { return contains(tag, part); });
}

} // namespace mirel::ui
