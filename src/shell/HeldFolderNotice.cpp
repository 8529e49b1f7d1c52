/*
 * Puts up a closing notice on the stage instead of the game and ends the process with a failure
 * code. `show` picks the language, builds the clips, fills in the texts and hooks up the input,
 * then calls `layOut`, which runs again on each resize. The buttons, the keys and the window's
 * close request all lead to `quit`.
 */
#include "shell/HeldFolderNotice.h"

#include "base/Text.h"
#include "foundation/Log.h"
#include "hud/UIHelper.h"
#include "model/content/LocaleConsts.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/LocalStorage.h"
#include "platform/display/Display.h"
#include "platform/movie/MovieLibrary.h"
#include "shell/NativeShell.h"
#include "shell/PreloadText.h"

#include <algorithm>
#include <cstdlib>

namespace mirel::shell {

using namespace display;

namespace {

/// The picture of a journey, which has no progress bar to suggest that something loads.
constexpr std::string_view BACKDROP = "loadingscreen_en";
/// The notice's room on the stage, which it fills no further than the game's own windows do.
constexpr double ROOM = 0.9;

/// The language that the player chose in the folder's village, which that game keeps beside the save; the
/// device's before any was chosen.
std::string chosenLanguage(const std::string& folder) {
    // A failed read is only logged and counts as no choice made, so the notice still appears, in
    // the device's language.
    const auto stored = platform::LocalStorage::readIn(folder, game::LocaleConsts::LOCALE);
    if (!stored)
        Log::warn("The language of the village cannot be read: " + stored.error());
    const std::string chosen = stored ? (*stored)[game::LocaleConsts::LOCALE].toText() : std::string();
    return chosen.empty() ? platform::Device::instance().language : chosen;
}

} // namespace

void HeldFolderNotice::show(const std::string& folder) {
    // Two letters are enough for the text lookup: `en_US` becomes `en`.
    const std::string language = slice(chosenLanguage(folder), 0, 2);
    auto& movies = MovieLibrary::instance();
    _backdrop = movies.createClip(BACKDROP);
    _notice = movies.createClip(std::string(NativeShell::BUILT_IN_SKINS) + ".GenericNoticePopup_mc");
    // The backdrop may be missing and is then left out, but without the notice there would be
    // nothing to show or click.
    if (!_notice)
        throw std::runtime_error("the built-in notice GenericNoticePopup_mc is missing");
    _notice->gotoAndStop(1);
    _notice->setName("heldFolderNotice");
    const std::pair<const char*, std::string> texts[] = {
        {"title_txt", PreloadText::getText("copyRunningTitle", language)},
        {"desc_txt", replaceFirst(PreloadText::getText("copyRunningDesc", language), "{0}", folder)},
        {"ok_btn.STRING_btn_okay", PreloadText::getText("btn_quit", language)},
    };
    // Escaping comes after the folder has replaced `{0}`, so a `&` or `<` in its path shows as a
    // plain character and is not read as markup.
    for (const auto& [path, text] : texts)
        hud::UIHelper::setFittedText(_notice->findText(path), escapeHtml(text));
    for (const char* button : {"ok_btn", "close_btn"}) {
        // A button that the clip lacks is skipped; the keys and the close request still quit.
        if (auto* found = _notice->find(button))
            found->addEventListener(MouseEvent::CLICK, this, &HeldFolderNotice::quit);
    }

    auto& stage = Stage::instance();
    if (_backdrop)
        stage.addChild(_backdrop);
    // Added after the backdrop, so it is drawn above it.
    stage.addChild(_notice);
    stage.addEventListener(DisplayEvent::RESIZE, this, &HeldFolderNotice::layOut);
    stage.addEventListener(KeyboardEvent::KEY_DOWN, this, [this](KeyboardEvent& key) {
        if (key.keyCode == Keyboard::BACK || key.keyCode == Keyboard::ESCAPE ||
            key.keyCode == Keyboard::ENTER)
            quit();
    });
    // The first call of `exit` decides the code: a close request quits as the button does.
    platform::Application::instance().addEventListener(platform::Application::CLOSE_REQUESTED, this,
                                                       &HeldFolderNotice::quit);
    // The resize listener reacts only to later changes, so the first layout is asked for here.
    layOut();
}

void HeldFolderNotice::layOut() {
    const auto& stage = Stage::instance();
    const double width = stage.stageWidth();
    const double height = stage.stageHeight();
    if (_backdrop) {
        const Rectangle drawn = _backdrop->localBounds();
        // The larger ratio fills the stage and lets the rest hang over. A 500 by 500 picture on a
        // 1000 by 500 stage gets a scale of 2 and a y of -250, if its bounds begin at 0.
        const double cover = std::max(width / drawn.width, height / drawn.height);
        _backdrop->setScale(cover);
        _backdrop->setPosition((width - drawn.width * cover) / 2 - drawn.x * cover,
                               (height - drawn.height * cover) / 2 - drawn.y * cover);
    }
    const Rectangle own = _notice->localBounds();
    // The smallest limit wins. On a 1000 by 600 stage, a 500 by 400 notice may grow to 1.8 by
    // width and 1.35 by height, so a UI scale of 2 is cut to 1.35 and one of 1 stays.
    const double scale = std::min({stage.uiScale(), width * ROOM / own.width, height * ROOM / own.height});
    _notice->setScale(scale);
    // Subtracting the scaled bounds' origin centres the drawn area even when the clip's own zero
    // point is not at its top left corner.
    _notice->setPosition((width - own.width * scale) / 2 - own.x * scale,
                         (height - own.height * scale) / 2 - own.y * scale);
}

void HeldFolderNotice::quit() {
    platform::Application::instance().exit(EXIT_FAILURE);
}

} // namespace mirel::shell
