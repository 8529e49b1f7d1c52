/*
 * Shows the languages in a vertical carousel and passes a tapped one to SettingsModule. The popup
 * asks for its skin on creation, and once the skin arrives onSkin builds the carousel from the
 * model's locale list through a factory of LanguageItem rows. A row reports its choice to the
 * module, which sets the locale and closes the popup; closing destroys the carousel.
 */
#include "game/module/settings/LanguagePopup.h"

#include "foundation/Utilities.h"
#include "game/module/settings/SettingsModule.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "model/content/LocaleType.h"
#include "platform/display/Display.h"
#include "system/sound/SoundConst.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/gesture/CachedGestureItem.h"

namespace mirel::game {

using namespace display;

namespace {

/// One row of the list: a flag and a name.
class LanguageItem : public ui::CachedGestureItem {
public:
    void setData(const LocaleType* language) {
        _language = language;
        // This flag decides both the frame and the name of the face looked up below, so the two
        // must change together.
        const bool selected = language->uid == model::Model::instance().locale();
        // Each row gets a new skin, so that it can never show the flag of the one before.
        getSprite().removeChildren();
        _setItemSprite(hud::requireSkin("LanguageItem_mc"));
        _sprite->setName(language->uid);
        _sprite->gotoAndStop(selected ? "_selected" : "_unselected");

        auto& face = _sprite->require<MovieClip>(selected ? "languageSelected_mc" : "languageUnselected_mc");
        if (language->title)
            hud::UIHelper::setFittedText(face.findText("language_txt"), language->title->toString());
        hud::loadIntoHolder(language->getIconURN(), face.findClip("flag_mc"));
        // The row of the language in use gets no listener, so tapping it does nothing.
        if (!selected)
            face.addEventListener(MouseEvent::CLICK, this, &LanguageItem::choose);
    }

private:
    void choose() { SettingsModule::instance().languageSelected(*_language); }

    // Points at the list's own entry, not a copy, so that entry must outlive the row. It is null
    // until setData, which also adds the listener that leads to choose.
    const LocaleType* _language = nullptr;
};

class LanguageGestureItemFactory : public ui::PooledItemFactory<LocaleType*, LanguageItem> {
    std::shared_ptr<LanguageItem> makeItem() override { return create<LanguageItem>(); }
};

} // namespace

void LanguagePopup::onCreated() {
    ui::UIRegistry::instance().autoRetryGetSkin("LanguagePopup_mc", {this, &LanguagePopup::onSkin});
}

void LanguagePopup::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    hud::onClick(*_skin, "close_btn", this, [] { SettingsModule::instance().closeWindow(); });

    const auto factory = create<LanguageGestureItemFactory>();
    factory->setData(model::Model::instance().localizationCodec().getItems());
    _carousel.setup(_skin->require<Sprite>("profileCarousel_mc.carouselFootprint_mc"), factory,
                    ui::GestureCarousel::VERTICAL_MODE);
    _carousel.setupScrollBar(*_skin);
    Utilities::setDynamicText(*_skin, true);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());
}

void LanguagePopup::doOpen() {
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void LanguagePopup::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    _carousel.destroy();
}

// Null until onSkin has stored the skin.
std::shared_ptr<DisplayObject> LanguagePopup::getSprite() {
    return _skin;
}

} // namespace mirel::game
