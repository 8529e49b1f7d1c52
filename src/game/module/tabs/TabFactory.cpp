/*
 * Turns the numbered clips of a strip into buttons, which a TabManager owns and finds by caption.
 * setClip starts afresh each time it is called, and the virtual makeButton decides which kind of
 * button a slot gets.
 */
#include "game/module/tabs/TabFactory.h"

#include "base/Numbers.h"
#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "model/content/BaseItem.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;

namespace {

std::string slotName(int number) {
    return fmt::format("tab{}_btn", number);
}

} // namespace

TabButton::TabButton(MovieClip& clip) : _clip(clip.shared<MovieClip>()), _buttonManager(clip) {}

void IconTabButton::loadImage(const std::string& icon) {
    // An empty icon is passed on as it is, without a path being built from it. The image shows
    // only if its file has loaded.
    _picture.show(sprite().findClip("image"), icon.empty() ? icon : model::iconUri(icon),
                  {this, [this](bool loaded) { sprite().setChildVisible("image", loaded); }});
}

void TabManager::disableByLabel(std::string_view label) {
    // If no caption matches, every tab ends up enabled and `selected` keeps its former value; if
    // several match, the last one is kept.
    for (const auto& button : tabButtons) {
        if (button->buttonManager().label() == label) {
            button->buttonManager().disable();
            selected = button.get();
        } else {
            button->buttonManager().enable();
        }
    }
}

TabButton* TabManager::pointToByLabel(std::string_view label) {
    for (const auto& button : tabButtons) {
        if (button->buttonManager().label() != label)
            continue;
        if (auto* tutorial = shop::tutorial())
            tutorial->stealUI(button->sprite(), toInt(button->sprite().width() / 2), 0);
        return button.get();
    }
    Log::error("no match found");
    return nullptr;
}

void TabFactory::setClip(DisplayObjectContainer& strip) {
    _tabManager = {};
    for (int number = 1; number <= MAX_TABS; ++number) {
        // A missing slot is passed over, so positions close up: with only tab1_btn and tab3_btn,
        // index 1 is tab3_btn.
        if (auto* clip = strip.findClip(slotName(number)))
            _tabManager.tabButtons.push_back(makeButton(*clip));
    }
}

std::shared_ptr<TabButton> TabFactory::makeButton(MovieClip& clip) const {
    return mirel::create<TabButton>(clip);
}

std::shared_ptr<TabButton> IconTabFactory::makeButton(MovieClip& clip) const {
    return mirel::create<IconTabButton>(clip);
}

void SubTabFactory::setClip(DisplayObjectContainer& strip) {
    tabManager() = {};
    for (int number = 1; number <= SLOTS; ++number)
        tabManager().tabButtons.push_back(makeButton(strip.require<MovieClip>(slotName(number))));
}

} // namespace mirel::game
