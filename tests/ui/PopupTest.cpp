/*
 * Plays the whole game through a session and checks the popups, notices, tooltips and lists that
 * appear over it. Most tests start play, open something from C++, and then run script lines that
 * tap, wait and compare what the screen shows. Content rows are changed in place before a notice
 * is shown, and small skins are loaded from JSON where the sample draws none. The last test opens
 * window after window and counts what stays alive once they are closed.
 */
#include "Boxes.h"
#include "drive/Script.h"
#include "engine/CommandHandler.h"
#include "foundation/ICommandCall.h"
#include "game/module/rewardSelection/RewardSelectionModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"
#include "model/player/PlayerData.h"
#include "platform/Application.h"
#include "platform/movie/MovieLibrary.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"
#include "system/sound/SoundManager.h"
#include "system/ui/ErrorPopup.h"
#include "system/ui/ModalWindowManager.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/ToolTips.h"
#include "system/ui/UIRegistry.h"
#include "system/ui/WindowTransitionModule.h"
#include "system/ui/list/GenericItemFactory.h"

#include <sstream>

namespace mirel::ui {
namespace {

using namespace display;
using model::Model;
using shell::FrontController;

/// The whole game.
class PopupTest : public GameTest {
protected:
    // Runs while the session member still exists, so an error it gathered along the way fails the
    // test even if all the test's own checks held.
    ~PopupTest() override { EXPECT_EQ(session.errors(), Strings()); }

    /// Starts play, and puts away whatever greets a new player.
    void start() {
        session.start();
        // Closing one window can bring up another, so it closes, runs a second and looks again.
        // The first round does this without asking, which also catches a window that needs a
        // moment to appear.
        do {
            windows().closeWindow();
            session.runFor(1s);
        } while (windows().activeWindow());
    }

    void play(const std::string& lines) { drive::Script(session, _output).runAll(lines); }
    static ModalWindowManager& windows() { return *FrontController::instance().windowManager(); }
    // Gives the content row itself, not a copy, so a test can change its timer, skin, icon or
    // rewards before showing it.
    static hud::NoticeType& notice(std::string_view uid) {
        return Model::instance().noticeCodec().getItem(uid);
    }

    drive::Session session;

private:
    std::ostringstream _output;
};

// Makes the login fail, so the popups have to show their texts while the model holds no content.
TEST_F(PopupTest, TheConnectionAndDesyncPopupsNeedNoContent) {
    play(R"(fault refused auth.
            expect error Login failed
            expect window ConnectionLostNoticePopup
            expect text title_txt Uh-Oh!)");
    // Guards the point of the test: with a model that is ready, the popups would no longer prove
    // that they can do without it.
    ASSERT_FALSE(Model::instance().ready());
    // Closing it tries the login again, which the server holds here while the desync popup shows.
    play("fault clear \n fault late auth. \n tap ok_btn \n expect window none");

    ErrorPopup::showDesync();
    // The back key must not close this popup, so the same window is still expected after half a
    // second.
    play("expect text title_txt Something went wrong \n key back \n wait 500 \n expect window "
         "EarlyDesyncPopup \n fault clear");
}

TEST_F(PopupTest, NoticesQueueAndCloseByButtonOrTimer) {
    start();
    // The script taps only the first notice away. The second has to go by this timer, or the last
    // line would still find a window.
    notice("CONNECTION_LOST").closeTimer = 2;
    // Both scalars are set before a frame runs, so two notices are due together and the second has
    // to wait until the first is closed.
    Model::instance().setPlayerScalar("CONNECTION_REQUIRED", 1);
    Model::instance().setPlayerScalar("CONNECTION_LOST", 1);
    play(R"(expect text GenericNoticePopup_mc.title_txt No connection
            tap ok_btn
            expect text GenericNoticePopup_mc.title_txt Connection lost
            expect window none)");
}

TEST_F(PopupTest, OnlyOkConsentsToNotifications) {
    start();
    // The consent comes first, so the back key has to store "false" over the "true" of the round
    // before, not merely leave the value alone.
    for (const auto& [line, stored] : {std::pair{"tap ok_btn", "true"}, {"key back", "false"}}) {
        create<NotificationsConsentPopup>(&notice("NOTIFICATIONS_CONSENT"), true);
        play(std::string("expect window NotificationsConsentPopup \n") + line + "\n expect window none");
        EXPECT_EQ(model::player().clientData().getStringData("NOTIFICATIONS_ENABLED"), stored);
    }
}

TEST_F(PopupTest, TheMusicSwitchHoldsOverARestart) {
    start();
    play("tap settings_btn \n tap tab1_btn \n tap onOff_music_btn \n wait 500");
    EXPECT_FALSE(sound::SoundManager::instance().isMusicEnabled());

    session.quit();
    start();
    EXPECT_FALSE(sound::SoundManager::instance().isMusicEnabled());
    // The switch turned off music alone; effects must still be on after the restart.
    EXPECT_TRUE(sound::SoundManager::instance().isSoundEnabled());
}

TEST_F(PopupTest, ANoticeListsItsRewardsAPageAtATime) {
    start();
    // The footprint is as large as one cell, 100 by 50, so a page holds a single card and the
    // second reward needs a tap on `nextPage_btn`.
    ASSERT_TRUE(MovieLibrary::instance().load(R"({"package": "test", "symbols": {
        "Card_mc": {"children": [{"name": "amount_txt", "text": "", "size": [90, 30]}]},
        "List_mc": {"children": [{"name": "content_mc", "children": [{"name": "GIFTS", "children": [
            {"name": "thumbArt", "use": "Card_mc"},
            {"name": "nextPage_btn", "area": [40, 40], "at": [200, 0]},
            {"name": "carouselFootprint_mc", "children": [
                {"name": "removeMeArt", "area": [100, 50]}, {"name": "blockingArt", "area": [100, 50]}]}]}]}]}}})"));
    UIRegistry::instance().registerSkin("test", "");
    auto& gifts = notice("CONNECTION_REQUIRED");
    gifts.artClass = "List_mc";
    // Written as amount, star and uid: `5*WOOD` becomes a card named WOOD whose `amount_txt` reads
    // 5.
    gifts.reward = {"5*WOOD", "7*STONE"};

    NoticePopup::show(&gifts);
    play(R"(expect text GIFTS.carouselFootprint_mc.WOOD.amount_txt 5
            tap nextPage_btn
            expect text GIFTS.carouselFootprint_mc.STONE.amount_txt 7)");
}

TEST_F(PopupTest, AToolTipComesAfterAMomentStaysOnScreenAndGoesWithItsTarget) {
    start();
    // The box reaches from (984, 728) to (1024, 768), right into the corner of the stage, where a
    // tip set below or beside the pointer would run off the screen.
    const auto target = box("target", 40, 40, {984, 728});
    Stage::instance().addChild(target);
    ToolTips::registerToolTip(*target, "XP");
    // The second registration on the same target replaces the first, so the tip must speak of
    // GOLD.
    ToolTips::registerToolTip(*target, "GOLD");
    const Sprite& layer = *ToolTips::instance().sprite();

    Stage::instance().handleInput(Input::move({1000, 750}));
    session.runFor(150ms);
    EXPECT_EQ(layer.numChildren(), 0);
    play("expect text toolTips.text GOLD: Pays for buildings, seeds and decorations.");
    EXPECT_LE(layer.getBounds(nullptr).right(), 1024);
    EXPECT_LE(layer.getBounds(nullptr).bottom(), 768);

    target->removeFromParent();
    // No frame is run after the removal, so taking the target off the stage must clear the tip at
    // once.
    EXPECT_EQ(layer.numChildren(), 0);
}

TEST_F(PopupTest, AHolderShowsThePictureThatWasAskedForLast) {
    start();
    const auto holder = box("holder", 50, 50);
    hud::loadIntoHolder(hud::scalarRow("SOUP").getIconURN(), holder.get());
    // Asks for no picture while the first may still be loading. When that one arrives late, it
    // must not be put into the holder.
    hud::loadIntoHolder("", holder.get());
    session.runFor(1s);
    EXPECT_EQ(holder->numChildren(), 0);

    hud::loadIntoHolder(hud::scalarRow("SOUP").getIconURN(), holder.get());
    // The same picture does arrive when nothing follows it, which shows that the holder stayed
    // empty above because of the second request and not because the picture cannot be loaded.
    EXPECT_TRUE(session.runUntil([&] { return holder->numChildren() == 1; }));
}

TEST_F(PopupTest, TheExitPopupAsksAndOnlyOkLeaves) {
    start();
    create<ExitConsentPopup>(nullptr, true);
    play("expect window ExitConsentPopup \n tap no_btn \n expect window none");
    // The refusal is checked before the consent, since an exit once requested would still be seen
    // here.
    EXPECT_FALSE(platform::Application::instance().exitRequested());

    create<ExitConsentPopup>(nullptr, true);
    play("expect text no_btn.STRING_btn_nothanks No thanks \n tap ok_btn");
    EXPECT_TRUE(platform::Application::instance().exitRequested());
}

TEST_F(PopupTest, AnExpiredQuestIsAnsweredOnceWhateverTheWindowsThatOfferIt) {
    start();
    // Gives the player gemstones to lose, so a charge for the quest would show in the balance at
    // the end.
    session.call("cheat.player.reward", json(R"({"value": "30*GEMSTONE"})"));
    session.call("cheat.player.reward", json(R"({"value": "1*q_picnic"})"));
    play("expect window ConversationWindow \n wait 1500 \n tap next_btn \n expect window QuestDescription \n wait 600 \n"
         "tap ok_btn \n expect window none");
    // Takes the clock past the quest's time limit, so that it expires while the player has it.
    session.skip(301s);
    session.runFor(1s);
    // Queues two windows for the same quest. Closing the first gives the quest up and sets its
    // scalar to 5. The second still offers to speed it up, and tapping that must neither take
    // gemstones nor change the scalar.
    for (int window = 0; window < 2; ++window)
        engine::CommandHandler::instance().sendCommand("ShowTimedQuestExpired q_picnic");

    play("expect window TimedQuestExpiredWindow \n wait 600 \n tap close_btn \n expect scalar q_picnic 5");
    play("expect window TimedQuestExpiredWindow \n wait 600 \n tap speedUp2_mc \n expect window none \n wait 1000");
    EXPECT_EQ(model::player().getScalar("GEMSTONE"), 40) << "nothing is paid for a quest given up";
    EXPECT_EQ(model::player().getScalar("q_picnic"), 5);
}

/// A library of skins that the sample does not draw, with a tile of 2 by 2 pixels.
void loadTestSkins() {
    // When this assertion fails it returns from this helper only, and the calling test goes on
    // without the skins.
    ASSERT_TRUE(MovieLibrary::instance().load(R"({"package": "test",
        "bitmaps": {"Stripes": "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGM4UWHzH4QZYAwAWIwJ7cmdKOcAAAAASUVORK5CYII="},
        "symbols": {
        "Pictured_mc": {"children": [
            {"name": "PATTERN_Stripes", "area": [100, 40], "scale": 2},
            {"name": "image_mc", "area": [50, 50], "at": [0, 90]},
            {"name": "desc_txt", "text": "", "size": [200, 30], "at": [0, 150]},
            {"name": "ok_btn", "area": [80, 30], "at": [0, 190]}]},
        "Offer_mc": {"children": [
            {"name": "label_txt", "text": "", "size": [100, 20]},
            {"name": "note_txt", "text": "", "size": [200, 20], "at": [0, 20]},
            {"name": "rewards", "at": [0, 40], "children": [
                {"name": "reward{n}", "repeat": 3, "at": ["{i * 60}", 0], "children": [
                    {"name": "icon_mc", "area": [20, 20]}, {"name": "amount_txt", "text": "", "size": [40, 20], "at": [20, 0]}]}]},
            {"name": "buy_btn", "at": [0, 70], "children": [
                {"area": [100, 30]},
                {"name": "cost", "children": [
                    {"name": "icon_mc", "area": [20, 20]}, {"name": "amount_txt", "text": "", "size": [60, 20], "at": [20, 0]}]}]}]}}})"));
    UIRegistry::instance().registerSkin("test", "");
}

TEST_F(PopupTest, ANoticeShowsItsPictureOrClosesTheGapAndTilesItsPatterns) {
    start();
    loadTestSkins();
    auto& told = notice("CONNECTION_REQUIRED");
    told.artClass = "IconNoticePopup_mc";
    told.setIcon("gift.png");
    NoticePopup::show(&told);
    play("expect window NoticePopup");
    // Fetched anew for each popup, and not used any more once that popup has been closed.
    const auto& pictured = *hud::asClip(windows().activeWindow()->getSprite());
    // The picture is loaded in the background, so the window can be open before the icon has its
    // child.
    EXPECT_TRUE(session.runUntil([&] { return pictured.findClip("icon_mc")->numChildren() == 1; }));
    EXPECT_TRUE(pictured.find("icon_bg")->visible());
    play("tap ok_btn \n expect window none");

    told.setIcon("");
    NoticePopup::show(&told);
    play("expect window NoticePopup");
    const auto& plain = *hud::asClip(windows().activeWindow()->getSprite());
    EXPECT_FALSE(plain.find("icon_mc")->visible());
    EXPECT_FALSE(plain.find("icon_bg")->visible());
    const auto& desc = *plain.findText("desc_txt");
    // Compares the middle of the text with the middle of the popup, within one pixel. Without a
    // picture the text must not keep to the side where it made room for one.
    EXPECT_NEAR(desc.x() + desc.textWidth() / 2, plain.width() / 2, 1);
    play("tap ok_btn \n expect window none");

    // A picture in `image_mc` keeps its own size; a pattern tiles its placeholder, at the placeholder's size.
    told.artClass = "Pictured_mc";
    told.setIcon("gift.png");
    NoticePopup::show(&told);
    play("expect window NoticePopup");
    const auto& skin = *hud::asClip(windows().activeWindow()->getSprite());
    const auto& image = *skin.findClip("image_mc");
    EXPECT_TRUE(session.runUntil([&] { return image.numChildren() == 1; }));
    // 50 is the width of the placeholder, so any other value shows that the placeholder is gone
    // and the picture was not fitted to it.
    EXPECT_NE(image.width(), 50);
    auto& pattern = *skin.findClip("PATTERN_Stripes");
    // The tiles are drawn on the clip itself, and the placeholder's own art is no longer among its
    // children.
    EXPECT_EQ(pattern.numChildren(), 0);
    // The placeholder's area of 100 by 40 at scale 2 comes to 200 by 80, and the tiled pattern has
    // to fill exactly that.
    EXPECT_EQ(pattern.width(), 200);
    EXPECT_EQ(pattern.height(), 80);
    // Takes the parent, not the pattern. Afterwards the clip has no width at all, so clearing does
    // not bring the placeholder's art back.
    RepeatingBackgroundMaker::clearRepeatingBackground(pattern.parent());
    EXPECT_EQ(pattern.width(), 0);
}

/// Writes "live 1", "live 2", ... and notes when it is taken down.
struct LiveToolTip : IHookableToToolTips {
    void setup() override {}
    // Counts up with each request, so the number on screen tells how often the text has been asked
    // for.
    std::string getToolTip() override { return "live " + std::to_string(++written); }
    void removeToolTip() override { ++removed; }
    int written = 0;
    int removed = 0;
};

TEST_F(PopupTest, AHookedToolTipIsRewrittenAndALinkSaysWhereItLeads) {
    start();
    const auto hooked = box("hooked", 40, 40, {400, 300});
    const auto link = box("link", 40, 40, {500, 300});
    for (const auto& target : {hooked, link})
        Stage::instance().addChild(target);
    LiveToolTip live;
    ToolTips::instance().hooks().registerHook("btn_okay", &live);
    // The text given for the target is the name under which the hook was registered, and this is
    // what ties the box to `live`.
    ToolTips::registerToolTip(*hooked, "btn_okay");
    ToolTips::registerToolTip(*link, "MARKET:@CROP");

    play("hover-at 410 310 \n expect text toolTips.text live 1");
    // The pointer has not moved since the last line, so the new text can only come from this
    // event.
    ToolTips::instance().hooks().eventDispatcher.dispatchEvent(Event::CHANGE);
    play("expect text toolTips.text live 2");
    play("hover-at 510 310 \n expect text toolTips.text Look in the market under: Fields");
    // Going over to the link takes the hooked tip down once. The rewrite before it did not count
    // as a removal.
    EXPECT_EQ(live.removed, 1);
    for (const auto& target : {hooked, link})
        target->removeFromParent();
}

TEST_F(PopupTest, AGenericListKeepsRunningSalesAndBuysByItsButton) {
    start();
    loadTestSkins();
    // The first date is the same for all, so whether a sale is running or over depends on its end
    // alone.
    const auto sale = [](std::vector<double> end) {
        return GenericRow::Sale{{2020, 1, 1, 0, 0, 0}, std::move(end), 5};
    };
    GenericRow running = GenericRow::of(hud::scalarRow("LANTERN_OIL"));
    running.sale = sale({2030, 1, 1, 0, 0, 0});
    running.cost = {"30*GOLD"};
    // Copied after the sale and the cost are set, so the two rows differ only in uid and in the
    // end of the sale.
    GenericRow ended = running;
    ended.uid = "ended";
    ended.sale = sale({2021, 1, 1, 0, 0, 0});
    const GenericRow cottage = GenericRow::of(hud::scalarRow("cottage"));

    GenericItemFactory list("Offer_mc", {running, ended, cottage});
    // Three rows went in, and the one whose sale ended in 2021 is left out. The cottage, third in
    // the list, therefore answers to index 1 below.
    ASSERT_EQ(list.itemAmount(), 2);
    const auto offer = std::dynamic_pointer_cast<MovieClip>(list.create(0));
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->name(), "LANTERN_OIL");
    EXPECT_THAT(offer->findText("note_txt")->text(), testing::StartsWith("Only "));
    EXPECT_EQ(offer->findText("buy_btn.cost.amount_txt")->text(), "30");

    // The cottage pays no gold, and leaves that slot empty rather than showing its experience there.
    const auto building = std::dynamic_pointer_cast<MovieClip>(list.create(1));
    EXPECT_FALSE(building->find("rewards.reward1")->visible());
    EXPECT_EQ(building->findText("rewards.reward2.amount_txt")->text(), "10");
    // A row without a sale has its note taken out of the clip, not merely emptied.
    EXPECT_FALSE(building->getChildByName("note_txt"));

    Stage::instance().addChild(offer);
    play("tap LANTERN_OIL.buy_btn \n expect scalar LANTERN_OIL 9 \n expect scalar GOLD 220");
    // A second tap on the same offer buys nothing more: the scalar is still 9 after half a second.
    play("tap LANTERN_OIL.buy_btn \n wait 500 \n expect scalar LANTERN_OIL 9");
    offer->removeFromParent();
}

/// The sample offers no choice of rewards.
std::string addSelection() {
    // The items are appended, so a second call on the same content would list both of them twice.
    // The selection holds pointers to content rows, not copies.
    auto& selection = game::RewardSelectionModule::instance().rewardSelectionCodec().getItem("choice");
    auto& items = game::RewardSelectionModule::instance().rewardSelectionItemCodec();
    for (const char* uid : {"gender_male_item", "gender_female_item"})
        selection.items.push_back(&items.getItem(uid));
    selection.title = &hud::stringOf("gold_name");
    return selection.uid;
}

// Notes the object and everything below it, parents before their children. The references are
// weak, so the list keeps nothing alive and can tell later which objects are gone.
void collectTree(DisplayObject& object, std::vector<Weak<DisplayObject>>& found) {
    found.emplace_back(&object);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            collectTree(*child, found);
    }
}

// Opens each window a hundred times, notes its whole tree through weak references, and closes it
// again. What is still alive at the end, measured against the number of rounds, shows whether a
// window leaks.
TEST_F(PopupTest, EveryWindowFitsTheSmallestScreenAndLeavesNothingBehindAHundredTimes) {
    start();
    Stage::instance().resize(960, 640);
    // These two windows are told what to show; the others are opened with an empty string.
    const StringMap<std::string> gotoUids{{"CRAFTING", "1,bakery_station"},
                                          {"REWARD_SELECTION", addSelection()}};
    std::map<std::string, std::function<void()>> openers{
        {"notice", [] { NoticePopup::show(&notice("CONNECTION_REQUIRED")); }},
        {"sale", [] { hud::HUD::instance().confirmItemSale("bench"); }},
    };
    for (const std::string& name : UIRegistry::instance().hooks().windowNames()) {
        const std::string gotoUid = gotoUids.contains(name) ? gotoUids.at(name) : "";
        // Captures by value, because the name and the uid belong to this pass of the loop while
        // the opener runs later.
        openers[name] = [=] { hud::HUD::instance().openModalWindow(name, gotoUid); };
    }

    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        std::vector<Weak<DisplayObject>> objects;
        std::vector<Weak<IWindow>> opened;
        for (int round = 0; round < 100; ++round) {
            open();
            // Being open is not enough: the sprite must also be on the stage, since the next check
            // reads its scale there.
            ASSERT_TRUE(session.runUntil(
                [] { return windows().isOpen() && windows().activeWindow()->getSprite()->stage(); }));
            IWindow& window = *windows().activeWindow();
            ASSERT_EQ(window.getSprite()->concatenatedMatrix().a, 1) << "it had to be scaled down";
            collectTree(*window.getSprite(), objects);
            opened.emplace_back(&window);
            // The first round has shown the animation, which is most of the work.
            WindowTransitionModule::instance()
                .windowTransitionCodec()
                .getItem(classNameOf(window))
                .transitionType = "none";
            // After this call `window` may no longer exist, and only the weak references are used
            // to learn what became of it.
            windows().closeWindow();
        }
        session.runFor(1s);

        // Whoever opens a window may keep the last one.
        const auto alive = [](const auto& weak) { return weak.get() != nullptr; };
        EXPECT_LE(std::ranges::count_if(opened, alive), 1);
        // The list covers a hundred rounds, so a hundredth of it is the share of one window. At 40
        // objects a round, 4000 are noted and 40 may remain, which fits the one window allowed
        // above.
        EXPECT_LE(std::ranges::count_if(objects, alive), std::ssize(objects) / 100);
    }
}

} // namespace
} // namespace mirel::ui
