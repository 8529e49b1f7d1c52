/*
 * Gives a skin's standard buttons their sounds by matching child names against one table. Hooking
 * up attaches two listeners of a single shared object to each button found, and a later click
 * looks the button up in the same table by name, so no state is kept per button.
 */
#include "system/sound/SoundUtils.h"

#include "platform/display/DisplayEvents.h"
#include "platform/display/MovieClip.h"
#include "system/sound/SoundManager.h"

namespace mirel::sound {

namespace {

struct StandardButton {
    std::string_view name;
    const char* clickKey;
};

constexpr StandardButton STANDARD_BUTTONS[] = {
    {"next_btn", SoundConst::PAGING_LEFT_RIGHT},     {"prev_btn", SoundConst::PAGING_LEFT_RIGHT},
    {"nextPage_btn", SoundConst::PAGING_LEFT_RIGHT}, {"prevPage_btn", SoundConst::PAGING_LEFT_RIGHT},
    {"last_btn", SoundConst::PAGING_LEFT_RIGHT},     {"first_btn", SoundConst::PAGING_LEFT_RIGHT},
    {"close_btn", SoundConst::BUTTON_CLICK},
};

/// Skips the silence at the start of a file.
constexpr double START_MS = 25;

/// The owner of the listeners. They are methods, so a button that gets its sounds twice plays them once.
class ButtonSounds : public Tracked, public Singleton<ButtonSounds> {
public:
    void onClick(display::MouseEvent& event) {
        const display::DisplayObject* button = event.currentObject();
        // The lookup runs at click time, so a button whose name is no longer in the table stays
        // silent. A "close_btn" whose clip stands at "_disabled" plays the disabled click instead
        // of its own BUTTON_CLICK.
        const auto* standard = std::ranges::find(STANDARD_BUTTONS, button->name(), &StandardButton::name);
        if (standard != std::end(STANDARD_BUTTONS))
            play(isDisabled(button) ? SoundConst::BUTTON_DISABLED_CLICK : standard->clickKey);
    }

    void onRollOver() { play(SoundUtils::BUTTON_ROLLOVER); }

private:
    static bool isDisabled(const display::DisplayObject* button) {
        // A button that is not a MovieClip has no frame label to tell its state, so it counts as
        // enabled.
        const auto* clip = dynamic_cast<const display::MovieClip*>(button);
        return clip && (clip->currentLabel() == "_disabled" || clip->currentLabel() == "inactive");
    }

    static void play(const char* key) { SoundManager::instance().playSound(key, START_MS); }
};

} // namespace

void SoundUtils::addSoundsToClipButtons(display::DisplayObjectContainer& clip) {
    ButtonSounds* sounds = &ButtonSounds::instance();
    for (const StandardButton& standard : STANDARD_BUTTONS) {
        // A skin need not have all of these buttons; names without a child are skipped.
        if (display::DisplayObject* button = clip.getChildByName(standard.name)) {
            button->addEventListener(display::MouseEvent::CLICK, sounds, &ButtonSounds::onClick);
            button->addEventListener(display::MouseEvent::ROLL_OVER, sounds, &ButtonSounds::onRollOver);
        }
    }
}

} // namespace mirel::sound
