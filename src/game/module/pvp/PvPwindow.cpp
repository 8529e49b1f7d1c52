/*
 * Drives the contest window as a chain of steps on one skin clip. The results movie and the skin
 * load independently; once the skin is there, showList fills the list, a click on a row leads
 * through chooseTarget to the advice, and a press on a kind runs startContest, the animation and
 * then awaitOutcome, which sends the contest. Answers come back as change events of the shared
 * model, and onModelChange passes them on according to the frame that shows. _contest locks the
 * choice from the press until the list returns, while _resultsBefore and _awaitingResult tell a
 * fresh result from an old one.
 */
#include "game/module/pvp/PvPwindow.h"

#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Utilities.h"
#include "game/module/pvp/PVPModule.h"
#include "game/module/social/RWTManager.h"
#include "game/module/social/Virals.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "hud/popups/RewardCards.h"
#include "loading/CMS.h"
#include "loading/XResourceLoader.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlayerData.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "services/EngagementMonitor.h"
#include "services/InGameBITracking.h"
#include "shell/FrontController.h"
#include "system/sound/SoundConst.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/UseArtPopulateList.h"
#include "system/ui/carousel/Carousel.h"
#include "system/ui/carousel/CarouselUIController.h"
#include "system/ui/carousel/SlidingTransition.h"

#include <fmt/format.h>

namespace mirel::game {

using namespace display;
using model::player;
using shell::FrontController;

namespace {

constexpr int ROW_PADDING = 3;
constexpr int ROWS_PER_PAGE = 7;
constexpr int ROW_WIDTH = 640;
constexpr int ROW_HEIGHT = 44;
constexpr double PAGE_SPEED = 2000;

constexpr std::uint32_t MORE_COLOR = 0x009900;
constexpr std::uint32_t LESS_COLOR = 0x990000;
constexpr std::uint32_t EVEN_COLOR = 0x73593B;

// These names do three jobs: they find the buttons in the skin, pvpKindNamedIn derives the
// contest's kind from them, and the pressed one is reported to the tracking. A renamed button has
// to keep all three working.
constexpr const char* KIND_BUTTONS[] = {"raid_btn", "trade_btn", "party_btn"};
constexpr std::pair<const char*, const char*> KIND_DESCRIPTIONS[] = {{"raid_btn", "TOTAL_PVP_RAIDS_DESC"},
                                                                     {"trade_btn", "TOTAL_PVP_TRADES_DESC"},
                                                                     {"party_btn", "TOTAL_PVP_PARTIES_DESC"}};

PvPmodel& pvp() {
    return PVPModule::pvp();
}

double scalar(std::string_view uid) {
    return player().getScalar(uid);
}

std::string labelOf(std::string_view scalarUid) {
    return hud::scalarRow(scalarUid).label->toString();
}

// A missing clip or field is passed over without a word, so callers may hand in a null panel, as
// fillResult does when the skin lacks one.
void setText(const DisplayObjectContainer* clip, std::string_view path, std::string_view text) {
    if (auto* field = clip ? clip->findText(path) : nullptr)
        field->setText(text);
}

/// The opponent's value and the player's, each green where it is the larger.
void showPair(DisplayObjectContainer& them, DisplayObjectContainer& you, std::string_view field,
              std::uint32_t theirs, std::uint32_t yours) {
    // With theirs 5 and yours 3, the opponent's side compares true with false and gets MORE_COLOR,
    // while the player's compares true with true and gets LESS_COLOR. Equal values give both sides
    // EVEN_COLOR.
    const auto colour = [&](bool mine) {
        if (theirs == yours)
            return EVEN_COLOR;
        return (theirs > yours) != mine ? MORE_COLOR : LESS_COLOR;
    };
    for (const auto& [panel, value, mine] : {std::tuple{&them, theirs, false}, std::tuple{&you, yours, true}})
        if (auto* text = panel->findText(field)) {
            text->setText(std::to_string(value));
            text->setTextColor(colour(mine));
        }
}

// Splitting leaves empty entries where spaces are doubled or the list is empty; they are dropped,
// so "a  b" gives two entries and an empty list gives none.
Strings entriesOf(const std::string& list) {
    Strings entries = split(list, " ");
    std::erase(entries, std::string());
    return entries;
}

/// Lists what was won: those of the entries with a count that are tagged "@SHINY".
void showItems(DisplayObjectContainer* holder, const std::string& list, std::string_view tagFilter = {}) {
    if (holder)
        ui::MakeArtPopulateList(*holder, 50, 5, "horizontal", entriesOf(list),
                                ui::MakeArtPopulateList::artOf<hud::RequirementIconContainer>, tagFilter);
}

/// Gives the window's list rows, which take their opponents from the shared model when asked.
class TargetRows : public ui::IItemRenderFactory {
public:
    using MakeRow = std::function<std::shared_ptr<MovieClip>(int)>;
    explicit TargetRows(MakeRow make) : _make(std::move(make)) {}

    int itemAmount() const override { return static_cast<int>(pvp().getTargets().size()); }
    std::shared_ptr<DisplayObject> create(int index) override { return _make(index); }

private:
    MakeRow _make;
};

} // namespace

// The clock holds a callback into this window, so it has to be gone before the object is, even if
// the window dies in the middle of an animation.
PvPwindow::~PvPwindow() {
    Clock::removeEnterFrameCallBack({this, &PvPwindow::watchAnimation});
    if (_carousel)
        _carousel->destroy();
}

// Starts two loads that may finish in either order. A contest can therefore be pressed before the
// results movie is there, which _waitingForMovie covers, and the movie can arrive before the skin,
// in which case it just waits in _results.
void PvPwindow::onCreated() {
    services::InGameBITracking::trackPopup(services::PopupStepEnum::POPUP_STEP_SHOW, "pvp");
    loading::XResourceLoader::getInstance().loadMovie(
        loading::CMS::getFileUri(RESULTS_MOVIE), {this, [this](const loading::XResource& answer) {
            if (answer.success() && answer.displayObject())
                return onResultsMovie(answer.displayObject());
            Log::error(fmt::format("PvPwindow: the results movie did not load: {} {}", answer.errorCode(),
                                   answer.errorMessage()));
            // Stays set for the rest of the window's life: later contests skip the animation in
            // startContest.
            _resultsFailed = true;
            // A contest that waits for its animation goes straight on to its outcome.
            if (std::exchange(_waitingForMovie, false))
                awaitOutcome();
        }},
        loading::LoadPriority::IMMEDIATE_1000);
    ui::UIRegistry::instance().autoRetryGetSkin("PVP_mc", {this, &PvPwindow::onSkin});
}

// Model changes are listened to from here on, as there is nothing to draw on earlier. Opponents
// that arrived before the skin are not lost, because showList builds its rows from what the model
// holds at that moment.
void PvPwindow::onSkin(const std::shared_ptr<DisplayObject>& skin) {
    _skin = hud::asClip(skin);
    pvp().addEventListener(Event::CHANGE, this, &PvPwindow::onModelChange);
    showList();
}

void PvPwindow::onResultsMovie(const std::shared_ptr<DisplayObject>& movie) {
    _results = std::dynamic_pointer_cast<MovieClip>(movie);
    if (!_results) {
        _resultsFailed = true;
        return Log::error("PvPwindow: the results movie has no clip");
    }
    // Held still until startAnimation picks the frame of the pressed contest.
    _results->stop();
    // The exchange clears the flag as it reads it, so a waiting contest is started once. Without a
    // waiting contest the movie stays unused until startAnimation is called.
    if (std::exchange(_waitingForMovie, false))
        startAnimation();
}

int PvPwindow::screen() const {
    return _skin ? _skin->currentFrame() : 0;
}

// The list.

void PvPwindow::showList() {
    // Clearing these two reopens the choice of a kind, which the advice's handlers and
    // startContest refuse while a contest is set, and makes onModelChange ignore a result that
    // comes in late.
    _contest = OVER_NONE;
    _awaitingResult = false;
    // The frame is switched first, so that the buttons and fields below are looked up on the frame
    // that will show.
    _skin->gotoAndStop(LIST_FRAME);
    hud::onClick(*_skin, "close_btn", this, &PvPwindow::close);
    hud::onClick(*_skin, "leaderboard_btn", this, [this] { requestList("getLeaderboard"); });
    hud::onClick(*_skin, "more_btn", this, [this] { requestList("getPVPtargetList"); });
    Utilities::setDynamicText(*_skin);
    setText(_skin.get(), "wins_txt", toText(scalar("PVP_WINS")));
    setText(_skin.get(), "losses_txt", toText(scalar("PVP_LOSSES")));
    if (auto* field = _skin->findText("interactions_txt"))
        field->setHtmlText(std::to_string(PvPmodel::getRemainingInteractions()) + " " +
                           hud::textOf("Pvp_InteractionsRemaining"));

    if (_carousel)
        _carousel->destroy();
    _carousel = create<ui::Carousel>();
    auto rows = std::make_shared<TargetRows>([this](int index) { return makeRow(index); });
    _carousel->setupManual(*_skin, ROW_PADDING, ROWS_PER_PAGE, rows, true, ROW_WIDTH, ROW_HEIGHT);
    _controller = create<ui::CarouselUIController>();
    _controller->hookupUI(*_skin, *_carousel);
    _carousel->setTransition(create<ui::SlidingTransition>(PAGE_SPEED));
    _carousel->refresh();
}

// Empties the list at once, so that old opponents do not stand there while the request is under
// way; the answer shows up through onModelChange. There is no carousel before the skin has come or
// after an opponent was chosen, hence the check.
void PvPwindow::requestList(const char* request) {
    pvp().clearTargets();
    if (_carousel)
        _carousel->refresh();
    FrontController::instance().send(request);
}

std::shared_ptr<MovieClip> PvPwindow::makeRow(int index) {
    const auto& targets = pvp().getTargets();
    // The model's list can change between the count and the call for a row. With 7 opponents,
    // indexes 0 to 6 give a row and 7 gives null.
    if (index < 0 || index >= static_cast<int>(targets.size()))
        return nullptr;
    const auto target = targets[index];
    auto row = hud::requireSkin("PVP_target_mc");
    // Named by the opponent, so that each row can be told apart.
    row->setName(target->uid);
    setText(row.get(), "name_txt", target->name);
    setText(row.get(), "level_txt", std::to_string(target->level));
    setText(row.get(), "wins_txt", std::to_string(target->wins));
    setText(row.get(), "losses_txt", std::to_string(target->losses));
    // The click remembers the uid and not the index, since after a new list the same index may
    // mean another opponent.
    const std::string uid = target->uid;
    hud::onClick(*row, "interact_btn", this, [this, uid] { chooseTarget(uid); });
    Utilities::setDynamicText(*row);
    return row;
}

// The advice.

void PvPwindow::chooseTarget(const std::string& uid) {
    // Looked up anew at the click: if the opponent has left the model's list meanwhile, the window
    // stays on the list.
    _target = pvp().getTarget(uid);
    if (!_target)
        return;
    // The member is already null when destroy runs, so requestList and onModelChange cannot
    // refresh a carousel that is being taken down.
    if (_carousel)
        std::exchange(_carousel, nullptr)->destroy();
    showAdvice();
}

void PvPwindow::showAdvice() {
    _skin->gotoAndStop(ADVICE_FRAME);
    Utilities::setDynamicText(*_skin);
    _kind = OVER_NONE;

    if (auto* title = _skin->findText("targetName_txt"))
        title->setHtmlText(toUpper(hud::textOf("Pvp_InteractWith") + " " + escapeHtml(_target->name) +
                                   hud::textOf("Pvp_InteractWith_Punctuation")));
    setText(_skin.get(), "neighbors_txt", toText(scalar("SNS_NEIGHBOR_COUNT")));
    setText(_skin.get(), "helpers_txt", toText(scalar("WORKER_COUNT")));
    // The text lies inside its button, so the path is joined from both names, as in
    // "raid_btn.desc_txt".
    for (const auto& [button, key] : KIND_DESCRIPTIONS)
        if (auto* field = _skin->findText(std::string(button) + ".desc_txt"))
            field->setHtmlText(hud::textOf(key));

    for (const char* name : KIND_BUTTONS) {
        auto* button = _skin->find(name);
        if (!button)
            continue;
        const PvPkind kind = pvpKindNamedIn(name);
        const std::string pressed = name;
        // Rolling over previews a kind and rolling out returns to the default text. Both stop once
        // a contest is set, so that moving the mouse cannot change the kind that was pressed.
        button->addEventListener(MouseEvent::ROLL_OVER, this, [this, kind] {
            if (_contest == OVER_NONE) {
                _kind = kind;
                fillAdvice();
            }
        });
        button->addEventListener(MouseEvent::ROLL_OUT, this, [this] {
            if (_contest == OVER_NONE) {
                _kind = OVER_NONE;
                fillAdvice();
            }
        });
        button->addEventListener(MouseEvent::CLICK, this, [this, kind, pressed] { startContest(kind, pressed); });
    }
    hud::onClick(*_skin, "backToList_btn", this, &PvPwindow::backToList);
    fillAdvice();
}

// Redraws the advice from _kind. Without an entry for that kind it shows the default text and
// blanks the score, the stat's name and the icon, which would otherwise keep the values of the
// kind shown before.
void PvPwindow::fillAdvice() {
    if (screen() != ADVICE_FRAME)
        return;
    auto* icon = _skin->findClip("statIcon_mc");
    const auto* info = pvpKind(_kind);
    if (!info) {
        if (auto* advice = _skin->findText("advice_txt"))
            advice->setHtmlText(hud::textOf("PVP_DEFAULT_DESC"));
        setText(_skin.get(), "score_txt", "");
        setText(_skin.get(), "statName_txt", "");
        if (icon)
            icon->setVisible(false);
        return;
    }
    // Must be set before drawStatIcon, which takes the scalar to draw from this member.
    _currentStat = info->scoreScalar;
    drawStatIcon(icon);
    if (icon)
        icon->setVisible(true);
    if (auto* advice = _skin->findText("advice_txt"))
        advice->setHtmlText(PvPmodel::getChanceToWinText(*_target, _kind));
    setText(_skin.get(), "score_txt", toText(scalar(_currentStat)));
    setText(_skin.get(), "statName_txt", labelOf(_currentStat));
}

// The contest.

void PvPwindow::startContest(PvPkind kind, const std::string& button) {
    // A contest that is already set turns away a second press, so one choice sends one request.
    // showList lifts the lock.
    if (_contest != OVER_NONE || !_target)
        return;
    // Checked before any state changes: a player without interactions left stays on the advice and
    // can still look at the other kinds.
    if (PvPmodel::getRemainingInteractions() < 1)
        return hud::HUD::instance().notEnough("PVP_ACTION_COUNT");
    // Kept for the later steps: awaitOutcome reports the button and sends the kind, and fillResult
    // compares the players by the kind's stat, whichever kind was last rolled over.
    _pressedButton = button;
    _contest = kind;
    _kind = kind;
    _currentStat = pvpKind(kind)->scoreScalar;
    hud::playSound(kind == OVER_RAID    ? sound::SoundConst::PVP_RAID
                   : kind == OVER_TRADE ? sound::SoundConst::PVP_TRADE
                                        : sound::SoundConst::PVP_PARTY);
    if (_resultsFailed)
        return awaitOutcome();
    _skin->gotoAndStop(ANIMATION_FRAME);
    // The contest is not sent until awaitOutcome, so closing during the animation would drop it.
    // That method shows the button again.
    _skin->setChildVisible("close_btn", false);
    // The contest now rests until the load answers: onResultsMovie starts the animation, and a
    // failed load goes on to awaitOutcome.
    if (!_results) {
        _waitingForMovie = true;
        return;
    }
    startAnimation();
}

void PvPwindow::startAnimation() {
    if (screen() != ANIMATION_FRAME || !_results)
        return;
    // The kind's number is also the frame number in the results movie, and awaitOutcome sends the
    // same number in its request. Renumbering PvPkind would affect both.
    _results->gotoAndStop(_contest);
    auto* anim = _results->findClip("anim_mc");
    auto* container = _skin->findClip("resultSwfContainer_mc");
    // The animation is only decoration: without its clips the contest is still sent.
    if (!anim || !container) {
        Log::error("PvPwindow: the results movie or the skin lacks the animation's clips");
        return awaitOutcome();
    }
    anim->gotoAndStop(1);
    container->addChild(_results);

    // Some animations consist of two figures with timelines of their own. Both are started, but
    // the end of the first one decides when the outcome is asked for; without figures the whole
    // clip is watched.
    auto* first = anim->findClip("quimble1_mc");
    auto* second = anim->findClip("quimble2_mc");
    if (first) {
        first->gotoAndPlay(1);
        if (second)
            second->gotoAndPlay(1);
        _watched = first;
    } else {
        anim->gotoAndPlay(1);
        _watched = anim;
    }
    Clock::addEnterFrameCallBack({this, &PvPwindow::watchAnimation});
}

// Runs on each frame until the watched clip reaches its last one: of 60 frames, 59 still waits and
// 60 goes on. A clip that no longer exists counts as finished, so the contest does not hang.
void PvPwindow::watchAnimation() {
    MovieClip* watched = _watched.get();
    if (watched && watched->currentFrame() < watched->totalFrames())
        return;
    // Removed before going on, or the next frame would call awaitOutcome again and send the
    // contest a second time.
    Clock::removeEnterFrameCallBack({this, &PvPwindow::watchAnimation});
    if (_results)
        _results->stopAll();
    awaitOutcome();
}

// The animated path and the paths without animation meet here. It clears the result frame, notes
// where the result count stands and then sends the contest, so _target and _contest must be set.
void PvPwindow::awaitOutcome() {
    _skin->gotoAndStop(RESULT_FRAME);
    _skin->setChildVisible("close_btn", true);
    for (const char* hidden : {"stats_them_mc", "stats_you_mc", "result_mc"})
        _skin->setChildVisible(hidden, false);
    // Whatever comes before this moment belongs to an earlier contest.
    for (const char* name : {"stats_them_mc.name_txt", "stats_them_mc.level_txt"})
        setText(_skin.get(), name, "");
    hud::onClick(*_skin, "close_btn", this, &PvPwindow::close);
    hud::onClick(*_skin, "backToList_btn", this, &PvPwindow::backToList);
    // Taken before the request goes out. If the count is 4 here, onModelChange holds back until it
    // is at least 5, so the result of an earlier contest that the model still holds is not shown.
    _resultsBefore = pvp().resultCount();
    _awaitingResult = true;

    services::InGameBITracking::trackGameAction("PVP", _pressedButton, player(), _target->uid,
                                                services::EngagementMonitor::instance().engaged());
    // The model knows the opponent before the request leaves, and so before an answer can come.
    pvp().setContested(_target);
    // Kind number first, then the uid: kind 2 against "77" is sent as "PVP_doAction 2 77".
    FrontController::instance().send(fmt::format("PVP_doAction {} {}", static_cast<int>(_contest), _target->uid));
}

// One event stands for both new lists and new results, so the frame decides what it means. On the
// advice and animation frames it is ignored. _awaitingResult stays set after the first fill, so a
// further change on the result frame fills it again.
void PvPwindow::onModelChange() {
    if (screen() == LIST_FRAME && _carousel)
        return _carousel->refresh();
    const auto& result = pvp().getResult();
    if (screen() == RESULT_FRAME && _awaitingResult && result && pvp().resultCount() > _resultsBefore)
        fillResult(*result);
}

void PvPwindow::fillResult(const PvPresult& result) {
    auto* them = _skin->findClip("stats_them_mc");
    auto* you = _skin->findClip("stats_you_mc");
    const auto& stat = hud::scalarRow(_currentStat);
    for (auto* panel : {them, you}) {
        if (!panel)
            continue;
        // The icon's clip is taken from inside statIcon_mc if it is there, otherwise from the
        // panel itself. drawStatIcon accepts null if neither has it.
        if (auto* holder = panel->findClip("statIcon_mc"))
            drawStatIcon(holder->findClip("icon_mc") ? holder->findClip("icon_mc") : panel->findClip("icon_mc"));
        setText(panel, "statName_txt", labelOf(_currentStat));
        panel->setVisible(true);
    }

    // The look serves as a frame label. If it is empty or the clip has no such label, the figure
    // falls back to its first frame, as the opponent's does below.
    if (auto* figure = _skin->findClip("playerQuimble_mc")) {
        const std::string look = model::Model::instance().worldModel().getString("PLAYER_TOON_TEMPLATE");
        if (look.empty() || !figure->gotoAndStop(std::string_view(look)))
            figure->gotoAndStop(1);
    }
    // The result may name an opponent that is no longer listed: its own fields stay blank.
    const PvPtarget* target = result.target.get();
    if (auto* figure = _skin->findClip("opponentQuimble_mc"))
        if (!target || !figure->gotoAndStop(std::string_view(target->gender)))
            figure->gotoAndStop(1);

    // The opponent's numbers come from the result, the player's from the scalars as they stand
    // now.
    if (them && you) {
        showPair(*them, *you, "score_txt", result.getStat(stat), toUint(scalar(_currentStat)));
        showPair(*them, *you, "helpers_txt", result.helpers, toUint(scalar("WORKER_COUNT")));
        showPair(*them, *you, "neighbors_txt", result.neighbors, toUint(scalar("SNS_NEIGHBOR_COUNT")));
    }
    const std::string levelLabel = labelOf("LEVEL");
    setText(them, "level_txt", target ? levelLabel + " " + std::to_string(target->level) : std::string());
    setText(you, "level_txt", levelLabel + " " + toText(scalar("LEVEL")));
    setText(them, "name_txt", target ? target->name : std::string());
    setText(you, "name_txt", player().getName());

    // Read from _contest, the kind that was really sent, whose entry names the frame labels for a
    // win and a loss.
    const auto* info = pvpKind(_contest);
    if (auto* outcome = _skin->findClip("result_mc"); outcome && info)
        outcome->gotoAndStop(result.isWin ? info->winLabel : info->lossLabel);
    // A win is shared, a loss asks friends along. The skin serves every contest of the window, so the other
    // outcome's button is hidden, not taken away.
    _skin->setChildVisible("inviteFriends_btn", !result.isWin);
    _skin->setChildVisible("share_btn", result.isWin);
    hud::playSound(result.isWin ? sound::SoundConst::PVP_VICTORY : sound::SoundConst::PVP_LOSS);
    Utilities::setDynamicText(*_skin);
    _skin->setChildVisible("result_mc", true);
    _skin->setChildVisible("STRING_Pvp_Waiting", false);

    showItems(them ? them->findClip("reward_mc") : nullptr, result.buildingsThem);
    showItems(you ? you->findClip("reward_mc") : nullptr, result.buildingsMe);
    showItems(_skin->findClip("reward_mc"), result.reward, "@SHINY");

    _skin->setChildVisible("sent_txt", false);
    if (auto* invite = _skin->find("inviteFriends_btn"); invite && !invite->hasEventListener(MouseEvent::CLICK))
        // The page asks whom to invite and says what it sent; the game hears neither, so the window claims
        // nothing and the button stays, to invite again.
        invite->addEventListener(MouseEvent::CLICK, this, [] {
            FrontController::instance().endFullscreen();
            RWTManager::instance().invite();
        });
    // The button outlives a single fill of this screen. Without the check for a listener, each
    // further fill would add one, and a click would post several times.
    if (auto* share = _skin->find("share_btn"); share && !share->hasEventListener(MouseEvent::CLICK))
        share->addEventListener(MouseEvent::CLICK, this, &PvPwindow::shareWin);
}

/// Posts the won contest to the player's feed, once.
void PvPwindow::shareWin() {
    // Read again at the click, since the button's handler carries no result of its own; without a
    // won result nothing is posted.
    const auto& result = pvp().getResult();
    const auto* info = pvpKind(_contest);
    if (!result || !result->isWin || !info)
        return;
    const std::string opponent = result->target ? result->target->name : std::string();
    // Names and values are matched by position, so both lists must keep the same order. An
    // opponent that is no longer listed is posted with an empty name.
    Virals::instance().sendViral(std::string(SHARE_VIRAL), Strings{"opponentName", "contestType"},
                                 Value::List{opponent, std::string(info->name)});
    tellSent("share_btn", "Pvp_Shared");
}

void PvPwindow::tellSent(const char* button, const char* textKey) {
    _skin->setChildVisible(button, false);
    if (auto* told = _skin->findText("sent_txt")) {
        hud::UIHelper::setFittedText(told, hud::textOf(textKey));
        told->setVisible(true);
    }
}

// Stops a running watch first, as it would otherwise leave the list for the result frame and send
// the contest. The request then empties the model's list before showList builds the carousel, so
// old opponents do not reappear.
void PvPwindow::backToList() {
    Clock::removeEnterFrameCallBack({this, &PvPwindow::watchAnimation});
    requestList("getPVPtargetList");
    showList();
}

// Listening ends before the HUD closes the window, so no model change is drawn in between. doClose
// does the same for a closing that does not start here.
void PvPwindow::close() {
    pvp().removeEventListeners(this);
    hud::HUD::instance().closeWindow();
}

void PvPwindow::drawStatIcon(DisplayObjectContainer* holder) {
    const auto* row = FrontController::instance().getScalarCodec().findItem(_currentStat);
    // An unknown or undefined scalar leaves the holder as it was.
    if (!holder || !row || !row->isDefined)
        return;
    // The picture may arrive after the frame has changed and the holder is gone; the weak
    // reference then drops it.
    Weak<DisplayObjectContainer> target = holder;
    hud::loadPicture(dynamic_cast<const model::PlayerScalarItemType*>(row)->getIconURN(),
                     {holder, [target](const std::shared_ptr<BitmapData>& picture) {
                          if (auto* shown = target.get())
                              hud::UIHelper::fillHolder(shown, picture);
                      }});
}

// The window.

void PvPwindow::doOpen() {
    requestList("getPVPtargetList");
    hud::playSound(sound::SoundConst::POPUP_ENTRANCE);
}

void PvPwindow::doClose() {
    hud::playSound(sound::SoundConst::POPUP_EXIT);
    pvp().removeEventListeners(this);
    Clock::removeEnterFrameCallBack({this, &PvPwindow::watchAnimation});
    expire();
}

// Null until the skin has arrived.
std::shared_ptr<DisplayObject> PvPwindow::getSprite() {
    return _skin;
}

} // namespace mirel::game
