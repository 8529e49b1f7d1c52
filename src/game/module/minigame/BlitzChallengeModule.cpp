/*
 * Turns the client's text events into the four popups of a challenge between two players, and
 * their results into newsfeed entries. Setup registers a handler for each row of FORMS; the
 * arguments go through parse, and only data that passes reaches the row's maker. A new popup first
 * asks for its skin. When that arrives, the shared base measures the picture frame, fills the
 * texts, hooks the buttons, starts the pictures and then opens the popup in a window manager. The
 * popups themselves supply their texts and buttons through fillTexts and hookButtons.
 */
#include "game/module/minigame/BlitzChallengeModule.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "foundation/Utilities.h"
#include "game/module/minigame/BlitzNewsfeedModel.h"
#include "game/module/minigame/HogRows.h"
#include "game/module/minigame/MinigameModule.h"
#include "game/module/minigame/hog/SceneManager.h"
#include "game/module/minigame/hog/scene/Scene.h"
#include "game/module/social/AlliesList.h"
#include "game/module/social/Virals.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/BaseItem.h"
#include "model/content/CoreCodecs.h"
#include "model/content/NoticeType.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/UIRegistry.h"

#include <algorithm>
#include <cmath>

namespace mirel::game {

using display::MovieClip;
using shell::FrontController;

namespace {

/// How an event's fields fill a popup: which field is which, and which must be there.
enum Field { OPPONENT, SCENE, TOON, MY_SCORE, OPPONENT_SCORE, WINS, LOSSES };

// One row of the table below. The order of `fields` is the order of the values in the event's
// text, so moving one changes which value is read for it.
struct EventForm {
    std::string_view type;
    std::vector<Field> fields;
    /// The fields up to here must be there.
    std::size_t required;
    /// It comes while a scene is up.
    bool overScene;
    // A plain function pointer, so that each row can name the template instance for its own popup
    // type.
    std::shared_ptr<BlitzPopup> (*make)(BlitzPopup::Data);
};

template <class Popup>
std::shared_ptr<BlitzPopup> make(BlitzPopup::Data data) {
    return create<Popup>(std::move(data));
}

// `required` counts from the left, so optional fields can stand only at the end. The accept event
// must bring toon, opponent, scene and score, while wins and losses may be left out.
const EventForm FORMS[] = {
    {"blitz_offerChallengePopup", {OPPONENT, SCENE, WINS, LOSSES}, 2, false, make<BlitzOfferChallengePopup>},
    {"blitz_acceptChallengePopup", {TOON, OPPONENT, SCENE, OPPONENT_SCORE, WINS, LOSSES}, 4, false,
     make<BlitzAcceptChallengePopup>},
    {"blitz_startChallengePopup", {OPPONENT, MY_SCORE}, 2, true, make<BlitzStartChallengePopup>},
    {"blitz_finishChallengePopup", {TOON, OPPONENT, MY_SCORE, OPPONENT_SCORE, WINS, LOSSES}, 4, true,
     make<BlitzFinishChallengePopup>},
};

bool isNumber(std::string_view text) {
    // Blank text is no number, whatever the conversion would make of it; nor are infinity and NaN.
    return !trim(text).empty() && std::isfinite(toNumber(text));
}

/// The popup's data, or nothing when a field that must be there is missing, a number is none, or the
/// scene is not in the content.
std::optional<BlitzPopup::Data> parse(const EventForm& form, const std::string& arguments) {
    const Strings fields = split(arguments, ",");
    const auto refuse = [&](std::string_view why) {
        Log::error(fmt::format("{} refused: {}: {}", form.type, why, arguments));
        return std::nullopt;
    };
    // This counts pieces only. Whether a piece may be empty is up to its case below.
    if (fields.size() < form.required)
        return refuse("too few fields");

    BlitzPopup::Data data;
    // The loop follows the form and not the text, so surplus values at the end of an event are
    // ignored. An optional field may lie past the last piece, hence pieceAt below.
    for (std::size_t i = 0; i < form.fields.size(); ++i) {
        const std::string& text = pieceAt(fields, i);
        switch (form.fields[i]) {
        case OPPONENT:
            // The id starts after the first character: "u42" gives "42". Text of one character or
            // none leaves nothing and is refused.
            data.opponentId = slice(text, 1);
            if (data.opponentId.empty())
                return refuse("no opponent");
            break;
        case SCENE: {
            // A missing codec refuses the event just as an unknown scene does, so the popup's
            // button gets a uid that the content holds.
            const auto* scenes = FrontController::instance().getSceneCodec();
            if (!scenes || !scenes->getScene(text))
                return refuse("no such scene");
            data.sceneUid = text;
            break;
        }
        case TOON:
            data.toonId = text;
            break;
        case MY_SCORE:
        case OPPONENT_SCORE:
            // Checked here but kept as text, which the popups show as it came; outcomeOf converts
            // it when the scores are compared.
            if (!isNumber(text))
                return refuse("a score is no number");
            (form.fields[i] == MY_SCORE ? data.myScore : data.opponentScore) = text;
            break;
        case WINS:
        case LOSSES:
            // Unlike a score, a count may be empty. The offer and finish popups then blank the
            // field.
            if (!text.empty() && !isNumber(text))
                return refuse("a count is no number");
            (form.fields[i] == WINS ? data.wins : data.losses) = text;
            break;
        }
    }
    return data;
}

/// The scene that plays keeps still under the popup.
void stopSceneAnimations() {
    if (auto* scene = hog::SceneManager::instance().getActiveScene())
        scene->removeAllAnimationThrottling();
}

void send(const std::string& text) {
    FrontController::instance().send(text);
}

/// The challenge is a play of its scene: what the outside heard first, the hidden-object game then plays.
void playChallenge(const std::string& sceneUid) {
    send("startHog " + sceneUid);
    Minigame_HOG::playScene(sceneUid);
}

void showPopup(const EventForm& form, const std::string& arguments) {
    Log::info(fmt::format("{} {}", form.type, arguments));
    auto data = parse(form, arguments);
    if (!data)
        return;
    // Comes after parsing, so a refused event does not touch the scene.
    if (form.overScene)
        stopSceneAnimations();
    // The returned pointer can be dropped, because the popup's skin request holds a share of it by
    // now.
    form.make(std::move(*data));
}

/// A result joins the newsfeed, which the content's notice shows, unless it is showing already.
void showResult(const std::string& arguments) {
    auto& feed = BlitzNewsfeedModel::instance();
    // The size before and after tells whether the feed took the result. One that it did not take
    // brings up no notice.
    const std::size_t before = feed.getItems().size();
    feed.addItem(arguments);
    auto& front = FrontController::instance();
    if (feed.getItems().size() > before)
        if (const auto* notice = front.getNoticeCodec().find(BlitzChallengeModule::NEWSFEED_NOTICE))
            front.doNotice(*notice);
}

} // namespace

void BlitzChallengeModule::setup() {
    auto& front = FrontController::instance();
    for (const auto& form : FORMS) {
        // The handler runs long after this loop has ended. It can keep a pointer into FORMS, which
        // lasts as long as the program.
        const EventForm* shape = &form;
        front.registerUIClientEventHandler(std::string(form.type), {this, [shape](const std::string& arguments) {
                                                                        showPopup(*shape, arguments);
                                                                    }});
    }
    front.registerUIClientEventHandler("blitz_addNewsfeedResult", {this, [](const std::string& arguments) {
                                                                       showResult(arguments);
                                                                   }});
}

// What the popups share.

void BlitzPopup::onCreated() {
    // Until its window manager has it, the popup belongs to the skin request.
    const auto take = [self = shared_from_this()](const auto& skin) {
        self->onSkin(skin);
    };
    ui::UIRegistry::instance().autoRetryGetSkin(_skinName, ui::UIRegistry::SkinCallback::unowned(take));
}

// The popup opens last, when its texts and buttons are in place. From then on the manager keeps
// it; without a manager nothing here does, and the popup ends with the skin request.
void BlitzPopup::onSkin(const std::shared_ptr<display::DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    // The frame's size, measured while it still holds what it was drawn with.
    if (auto* theirs = _skin->findClip("friendPic_mc"))
        _opponentBox = theirs->localBounds();
    showOpponent();
    hookButtons();
    showOwnPicture();
    // The opponent may enter the ally list only after the popup has opened. Each change runs
    // fillTexts again, so a popup's fillTexts must bear being repeated.
    model::Model::instance().allyList().events.addEventListener(Event::CHANGE, this, &BlitzPopup::showOpponent);
    if (auto* windows = manager())
        windows->openModalWindow(shared_from_this());
    else
        Log::error("BlitzPopup: no window manager for " + _skinName);
}

void BlitzPopup::setText(std::string_view field, std::string_view stringKey) {
    // The text is set as HTML, so whatever comes from outside must be escaped: the scores here,
    // the name already in showOpponent. A skin without the field is passed over.
    if (auto* text = _skin->findText(field))
        text->setHtmlText(hud::stringOf(stringKey).format({{"opponentName", _opponentName},
                                                           {"myScore", escapeHtml(_data.myScore)},
                                                           {"opponentScore", escapeHtml(_data.opponentScore)}}));
}

void BlitzPopup::setPlain(std::string_view field, const std::string& text) {
    if (auto* shown = _skin->findText(field))
        shown->setText(text);
}

void BlitzPopup::onButton(std::string_view name, std::function<void()> action) {
    // The same test keeps the buttons still while another window is the active one.
    hud::onClick(*_skin, name, this, [this, action = std::move(action)] {
        // A second tap on a popup that is going does nothing.
        if (manager() && manager()->activeWindow() == this)
            action();
    });
}

void BlitzPopup::showOwnPicture() {
    auto* mine = _skin->findClip("myPic_mc");
    if (!mine)
        return;
    std::string address = model::Model::instance().worldModel().getString("socialPic");
    // A player without a picture gets the default one from the settings.
    if (address.empty())
        address = loading::CMS::getFileUri(shell::Properties::instance().setting("defaultProfilePicture"));
    // Held weakly, since the picture can arrive after the popup and its clip are gone.
    Weak<MovieClip> holder = mine;
    hud::loadPicture(address, {mine, [holder, address](const std::shared_ptr<display::BitmapData>& picture) {
                                   if (!picture)
                                       return Log::error("BlitzPopup: the player's picture did not load: " + address);
                                   if (auto* shown = holder.get())
                                       hud::UIHelper::fillHolder(shown, picture);
                               }});
}

void BlitzPopup::showOpponent() {
    const auto* opponent = FrontController::instance().getAllyList().find(_data.opponentId);
    // An opponent who is not in the ally list has an empty name and no picture until a change of
    // the list brings them.
    _opponentName = opponent ? escapeHtml(opponent->label) : std::string();
    fillTexts();
    Utilities::setDynamicText(*_skin);

    const std::string picture = opponent ? opponent->picURL : std::string();
    auto* theirs = _skin->findClip("friendPic_mc");
    // An unchanged address leaves the frame alone, so a list change about another ally costs no
    // new load. An empty frame, as after a failed load, is tried again.
    if (!theirs || (picture == _opponentPicture && theirs->numChildren() > 0))
        return;
    _opponentPicture = picture;
    // Copied for the callback, which must not reach through `this` when the answer comes late.
    const Rectangle box = _opponentBox;
    theirs->removeChildren();
    if (picture.empty())
        return;
    // A full address is used as it stands; anything else names an icon of the content.
    const std::string address = contains(picture, "://") ? picture : model::iconUri(picture);
    Weak<MovieClip> holder = theirs;
    hud::loadPicture(address,
                     {theirs,
                      [holder, box](const std::shared_ptr<display::BitmapData>& shown) {
                          auto* frame = holder.get();
                          // A picture without width or height would make the scale below divide by
                          // zero.
                          if (!frame || !shown || shown->width() == 0 || shown->height() == 0)
                              return;
                          // Cleared once more, because the answer to an earlier request may have
                          // put its bitmap here in the meantime.
                          frame->removeChildren();
                          // At its own size, unless that is more than the frame holds.
                          const double scale = std::min({1.0, box.width / shown->width(), box.height / shown->height()});
                          auto& bitmap = frame->addNew<display::Bitmap>(shown);
                          bitmap.setSmoothing(true);
                          bitmap.setScale(scale);
                          // Centres the scaled picture. One of 200 x 100 in a 100 x 100 box at (0,
                          // 0) gets the scale min(1, 0.5, 1) = 0.5, is drawn 100 x 50 and lands at
                          // (0, 25).
                          bitmap.setPosition(box.x + (box.width - shown->width() * scale) / 2,
                                             box.y + (box.height - shown->height() * scale) / 2);
                      }},
                     false);
}

ui::ModalWindowManager* BlitzPopup::manager() const {
    auto& front = FrontController::instance();
    // Without the hidden-object screens there is no manager of theirs: the main one shows the popup instead.
    if (overHiddenObjects() && front.hogWindowManager())
        return front.hogWindowManager();
    // This can be null too, so callers test the result before they use it.
    return front.windowManager();
}

void BlitzPopup::close() {
    // closeWindow is not told which window to close, so without this test it could close another
    // one that is active.
    if (auto* windows = manager(); windows && windows->activeWindow() == this)
        windows->closeWindow();
}

// Both buttons of the start and finish popups come through here, so leaving either popup also ends
// the game beneath it.
void BlitzPopup::closeOverHiddenObjects() {
    close();
    MinigameModule::instance().finishGame();
}

std::shared_ptr<display::DisplayObject> BlitzPopup::getSprite() {
    return _skin;
}

// The four popups.

void BlitzOfferChallengePopup::fillTexts() {
    setText("title_txt", "BLITZ_OFFER_TITLE");
    setText("desc_txt", "BLITZ_OFFER_DESC");
    setText("name_txt", "BLITZ_VS_NAME");
    setPlain("wins_txt", data().wins);
    setPlain("losses_txt", data().losses);
}

void BlitzOfferChallengePopup::hookButtons() {
    // Copied into the action, so that after close it needs nothing more from the popup.
    const std::string scene = data().sceneUid;
    onButton("ok_btn", [this, scene] {
        close();
        playChallenge(scene);
    });
    // Turning the offer down just closes the popup; nothing is sent.
    onButton("close_btn", [this] { close(); });
}

void BlitzAcceptChallengePopup::fillTexts() {
    setText("title_txt", "BLITZ_ACCEPT_TITLE");
    setText("desc_txt", "BLITZ_ACCEPT_DESC");
    setText("name_txt", "BLITZ_VS_NAME");
    setPlain("wins_txt", data().wins);
    // Without a count the field keeps what the skin has in it.
    if (!data().losses.empty())
        setPlain("losses_txt", data().losses);
}

void BlitzAcceptChallengePopup::hookButtons() {
    const std::string scene = data().sceneUid;
    const std::string toon = data().toonId;
    onButton("ok_btn", [this, scene] {
        close();
        playChallenge(scene);
    });
    // Giving up names the scene, then has the toon dismissed. Accepting sends no dismissal, and
    // there is no close_btn here: the player plays or forfeits.
    onButton("forfeit_btn", [this, scene, toon] {
        send("forfeitBlitz " + scene);
        send("dismissBlitzAvatar " + toon);
        close();
    });
}

void BlitzStartChallengePopup::fillTexts() {
    setText("title_txt", "BLITZ_START_TITLE");
    // This event brings no score of the opponent, so "opponentScore" is empty in these texts.
    setText("score_txt", "BLITZ_START_SCORE");
    setText("desc_txt", "BLITZ_START_DESC");
    setText("name_txt", "BLITZ_VS_NAME");
}

void BlitzStartChallengePopup::hookButtons() {
    onButton("ok_btn", [this] {
        // Publishing is all that sets this button apart from close_btn; both then end the game.
        Virals::instance().sendViral("publish:BlitzFind_Challenge");
        closeOverHiddenObjects();
    });
    onButton("close_btn", [this] { closeOverHiddenObjects(); });
}

BlitzFinishChallengePopup::Outcome BlitzFinishChallengePopup::outcomeOf(const std::string& myScore,
                                                                         const std::string& opponentScore) {
    // Compared as numbers, since as text "90" would beat "100". With 90 against 100 the outcome is
    // LOSS, and equal scores give TIE.
    const std::uint32_t mine = toUint(myScore);
    const std::uint32_t theirs = toUint(opponentScore);
    return mine > theirs ? Outcome::WIN : mine < theirs ? Outcome::LOSS : Outcome::TIE;
}

void BlitzFinishChallengePopup::fillTexts() {
    const Outcome outcome = outcomeOf(data().myScore, data().opponentScore);
    // Comes before the texts, so that they go into the fields of the frame that will show. A win
    // and a tie stay on the skin's own frame.
    if (outcome == Outcome::LOSS)
        _skin->gotoAndStop(std::string_view("LOSS"));
    // A tie shares the winner's title, and the winner's sound in hookButtons; only its description
    // is its own.
    setText("title_txt", outcome == Outcome::LOSS ? "BLITZ_FINISH_LOSS_TITLE" : "BLITZ_FINISH_WIN_TITLE");
    setText("desc_txt", outcome == Outcome::WIN    ? "BLITZ_FINISH_WIN_DESC"
                        : outcome == Outcome::LOSS ? "BLITZ_FINISH_LOSS_DESC"
                                                   : "BLITZ_FINISH_TIE_DESC");
    setText("score_txt", "BLITZ_START_SCORE");
    setText("name_txt", "BLITZ_VS_NAME");
    setPlain("wins_txt", data().wins);
    setPlain("losses_txt", data().losses);
}

void BlitzFinishChallengePopup::hookButtons() {
    const bool lost = outcomeOf(data().myScore, data().opponentScore) == Outcome::LOSS;
    // Played here because onSkin calls hookButtons once, while fillTexts runs again whenever the
    // ally list changes and would repeat the sound.
    hud::playSound(lost ? sound::SoundConst::SND_HOG_BLITZFIND_LOSS : sound::SoundConst::SND_HOG_BLITZFIND_WIN);
    const std::string toon = data().toonId;
    // Shared by both buttons, so the toon is dismissed whether or not the player publishes the
    // result.
    const auto finish = [this, toon] {
        closeOverHiddenObjects();
        send("dismissBlitzAvatar " + toon);
    };
    onButton("ok_btn", [finish] {
        Virals::instance().sendViral("publish:BlitzFind_Results");
        finish();
    });
    onButton("close_btn", finish);
}

} // namespace mirel::game
