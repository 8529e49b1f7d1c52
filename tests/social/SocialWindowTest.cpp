#include "drive/Script.h"
#include "drive/Session.h"
#include "game/module/market/Shop.h"
#include "game/module/social/SocialConnectionManager.h"
#include "game/module/social/SocialWindow.h"
#include "game/module/social/pages/SocialWindowPageFriends.h"
#include "game/module/social/pages/SocialWindowPageInviteFriends.h"
#include "game/module/social/pages/SocialWindowPageSendGift.h"
#include "game/module/social/util/SocialPhoto.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "loading/CMS.h"
#include "model/Model.h"
#include "model/content/GiftType.h"
#include "model/player/PlayerData.h"
#include "model/player/WorldModel.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "support/GameTest.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/ModalWindowManager.h"

#include <sstream>

namespace mirel::game {
namespace {

using platform::DeviceKind;

/// The SOCIAL window in the running game: on the desktop, whose social SDK answers at once and harmlessly,
/// or on a phone against the stand-in's social network.
class SocialWindowTest : public GameTest {
protected:
    // A failed ASSERT in here ends only this helper, and the test goes on after it.
    void play(DeviceKind kind) {
        game.options().device = kind;
        game.options().config.set("KPLXEnabled", "true");
        game.start();
        // On the desktop the SDK stays off whatever the config says, and isReady() stays false, so
        // this wait would run out.
        if (kind != DeviceKind::DESKTOP) {
            ASSERT_TRUE(game.runUntil([] { return KPLXManager::instance().isReady(); }));
        }
        // The question about notifications comes about a second after the start. It is waited for
        // and answered here, so that it does not turn up in the middle of a test.
        game.runFor(1500ms);
        const auto* notifications = nativebridge::NativeBridge::instance().getNotificationsManager();
        if (notifications && notifications->obtainingConsent())
            run("tap no_btn");
    }

    void run(const std::string& lines) {
        std::ostringstream said;
        drive::Script(game, said).runAll(lines);
    }

    // An empty text leaves the choice of page to the window. The 800 ms let it finish opening
    // before it is looked up. The result is null when the active window is no SocialWindow, so
    // tests assert on it before they go on.
    SocialWindow* open(const std::string& gotoText = {}) {
        hud::HUD::instance().openModalWindow("SOCIAL", gotoText);
        game.runFor(800ms);
        return window();
    }

    /// The names that the friends page lists, in its order.
    static std::string shownNames(const SocialWindowPageFriends& page) {
        Strings shown;
        for (const auto& user : page.shownUsers())
            shown.push_back(SocialConnectionManager::instance().getPreferredName(user.get()));
        return join(shown, ", ");
    }

    // Looked up anew on each call, so it never hands out a window that has closed since. Null
    // without a manager, without an active window, or when the active one is of another type. An
    // open NoticePopup does not get in the way: AVisitIsRefusedBeforeAnythingLocks finds the
    // window while one is up.
    static SocialWindow* window() {
        auto* manager = shell::FrontController::instance().windowManager();
        return manager ? dynamic_cast<SocialWindow*>(manager->activeWindow()) : nullptr;
    }

    // Gives "home" when the window shows no page, but also when there is no window; check window()
    // too where the difference matters.
    static std::string shownPage() {
        auto* page = window() ? window()->shownPage() : nullptr;
        return page ? std::string(page->getTabUID()) : "home";
    }

    // Waits as open() does, so that the old window is gone before the next one is asked for.
    void close() {
        hud::HUD::instance().closeWindow();
        game.runFor(800ms);
    }

    drive::Session game;
};

TEST_F(SocialWindowTest, TheFirstOpeningAloneGoesToTheConnectPage) {
    play(DeviceKind::DESKTOP);
    ASSERT_TRUE(open());
    EXPECT_EQ(shownPage(), "SOCIAL_CONNECT");
    // The visit is noted in the player's client data, and that note is what sends the second
    // opening home.
    EXPECT_EQ(model::player().clientData().getIntData(SocialWindow::FIRST_VISIT_KEY), 1);
    close();
    ASSERT_TRUE(open());
    EXPECT_EQ(shownPage(), "home");
    run("expect text Social_mc.tabFactory_mc.tab1_btn.tab_txt Neighbours");
    close();
    EXPECT_TRUE(game.errors().empty());
}

// The text is the page's id, then a colon and one key=value pair. In
// "SOCIAL_GIFT:gift=gift_pie:more" the page is SOCIAL_GIFT, the gift is gift_pie, and what follows
// the second colon is ignored. An unknown page falls back to home, and an unknown gift leaves the
// gift page with none selected.
TEST_F(SocialWindowTest, APageSwitchTextNamesThePageAndOneTextForIt) {
    play(DeviceKind::DESKTOP);
    struct Case {
        std::string gotoText;
        std::string page;
        std::string gift;
    };
    const Case cases[] = {
        {"SOCIAL_MESSAGES", "SOCIAL_MESSAGES", ""},
        {"SOCIAL_NOSUCHPAGE", "home", ""},
        {"SOCIAL_GIFT:gift=gift_pie:more", "SOCIAL_GIFT", "gift_pie"},
        {"SOCIAL_GIFT:gift=gift_nosuch", "SOCIAL_GIFT", ""},
    };
    // The first opening, with a page to show, still counts as the first: the connect page never follows.
    for (const Case& test : cases) {
        ASSERT_TRUE(open(test.gotoText)) << test.gotoText;
        EXPECT_EQ(shownPage(), test.page) << test.gotoText;
        if (test.page == "SOCIAL_GIFT") {
            // No selected gift is a null pointer, which the next line compares as an empty text.
            const auto* gift = dynamic_cast<SocialWindowPageSendGift*>(window()->shownPage())->selectedGift();
            EXPECT_EQ(gift ? gift->uid : "", test.gift) << test.gotoText;
        }
        close();
    }
    ASSERT_TRUE(open());
    EXPECT_EQ(shownPage(), "home");
}

TEST_F(SocialWindowTest, EveryPageRunsOnTheDesktopsHarmlessAnswers) {
    play(DeviceKind::DESKTOP);
    // The first opening shows the connect page, and the taps below walk through its steps.
    ASSERT_TRUE(open());
    // Facebook signs in at once; there is no Game Center; the handle step sends, and the window goes home.
    run("tap content.fbLoginBtn \n expect text content.STRING_socialUI_NUF_PID_TITLE Choose your name");
    run("tap content.skipBtn");
    EXPECT_EQ(shownPage(), "home");
    // The tabs are on the home page, so each turn goes back there before the next tab is tapped.
    for (const char* tab : {"tab1_btn", "tab2_btn", "tab3_btn", "tab4_btn", "tab5_btn"}) {
        run(fmt::format("tap {} \n expect window SocialWindow", tab));
        EXPECT_NE(shownPage(), "home") << tab;
        run("tap Social_mc.back_btn");
    }
    // The networks page swaps its button on each answer.
    run("tap tab5_btn \n tap content.facebook_login_btn");
    // Found by its path of instance names from the window's sprite. The label is read with no
    // wait, since the desktop's answer comes within the tap.
    auto* button = window()->getSprite()->asContainer()->findClip("content.facebook_login_btn");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentLabel(), "logout");
    EXPECT_TRUE(game.errors().empty());
}

TEST_F(SocialWindowTest, TheFriendsPageSearchesTheNamesOfTheNetworksShown) {
    play(DeviceKind::IOS);
    ASSERT_TRUE(open("SOCIAL_FRIENDS"));
    auto* page = dynamic_cast<SocialWindowPageFriends*>(window()->shownPage());
    ASSERT_TRUE(page);
    // Asks the page again at each call, so one lambda serves before and after each tap.
    const auto names = [page] { return shownNames(*page); };
    EXPECT_EQ(names(), "Elsie Brook, Hollis, Marta Reed, OwenRoofs, Pippa Lark, Tobin Hale, "
                       "Wilhelmina Featherstonehaugh-Bramblewood");
    // The list follows each letter typed. "aR" is found in "Marta" and in "Lark", whatever the
    // case, and in none of the other five names.
    run("tap content.search_mc.txt_search.STRING_message \n type aR");
    EXPECT_EQ(names(), "Marta Reed, Pippa Lark") << "anywhere in the name, in any case";
    // Without the community, nobody is a Facebook friend of a player who has not signed in there.
    run("tap content.socialFilters_mc.checkbox3 \n tap content.socialFilters_mc.checkbox2");
    EXPECT_EQ(names(), "");
    run("tap content.socialFilters_mc.checkbox3");
    EXPECT_EQ(names(), "Elsie Brook, Hollis, Marta Reed, OwenRoofs, Pippa Lark, Tobin Hale, "
                       "Wilhelmina Featherstonehaugh-Bramblewood")
        << "a change of filter lists whom the filters admit, whatever the box holds";
}

TEST_F(SocialWindowTest, NeighboursAreKnownAsFacebookFriendsByTheirIds) {
    play(DeviceKind::IOS);
    ASSERT_TRUE(open("SOCIAL_FRIENDS"));
    auto* page = dynamic_cast<SocialWindowPageFriends*>(window()->shownPage());
    ASSERT_TRUE(page);
    const auto names = [page] { return shownNames(*page); };
    // The network's lists of friends and of neighbours hold people of their own: only the ids tell them apart.
    run("tap content.socialFilters_mc.checkbox1");
    ASSERT_TRUE(game.runUntil([] { return SocialConnectionManager::instance().isLoggedIntoFacebook(); }));
    game.runFor(1s);
    // With the community off, only neighbours who are Facebook friends too remain: five of the
    // seven, without Hollis and OwenRoofs.
    run("tap content.socialFilters_mc.checkbox3");
    EXPECT_EQ(names(), "Elsie Brook, Marta Reed, Pippa Lark, Tobin Hale, Wilhelmina Featherstonehaugh-Bramblewood");
}

TEST_F(SocialWindowTest, ConfirmationsNameThreeRecipientsAndCountTheRest) {
    play(DeviceKind::ANDROID);
    const UserList& neighbours = SocialConnectionManager::instance().neighbors();
    // The longest case takes the first five neighbours, and begin() + 5 must not pass the end. The
    // expected texts also rely on the order in which the network lists them.
    ASSERT_GE(neighbours.size(), 5u);
    // Up to three recipients are all named, with "and" before the last. Of five, the first three
    // are named and 5 - 3 = 2 are counted.
    const std::pair<std::size_t, std::string> cases[] = {
        {0, "nobody"},
        {1, "Elsie Brook"},
        {2, "Elsie Brook and Hollis"},
        {3, "Elsie Brook, Hollis and Marta Reed"},
        {5, "Elsie Brook, Hollis, Marta Reed and 2 more"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(SocialWindowPageSendGift::getGiftRecipientsDescription(
                      UserList(neighbours.begin(), neighbours.begin() + count)),
                  text);
}

TEST_F(SocialWindowTest, APhotoThatComesLateNeverLandsOnAnotherPersonsRow) {
    play(DeviceKind::IOS);
    auto& social = SocialConnectionManager::instance();
    const UserList& neighbours = social.neighbors();
    ASSERT_GE(neighbours.size(), 2u);
    auto holder = create<display::Sprite>();
    holder->addNew<display::Sprite>().graphics().beginFill(0x6b4226).drawRect(0, 0, 64, 64);

    // The row is reused for another person before the first one's photo has come down.
    SocialPhoto photo;
    int landed = 0;
    const auto& first = neighbours[0];
    const auto& second = neighbours[2];
    // The fault names one person's photo only, so the second one's comes down without delay.
    game.addFault("/social/photo/" + first->kplxID(), standin::Fault::LATE);
    photo.show(holder.get(), first, social.getPreferredNetwork(*first), {this, [&] { ++landed; }});
    // The second show() on the same SocialPhoto replaces the first, which is still waiting for its
    // picture.
    photo.show(holder.get(), second, social.getPreferredNetwork(*second), {this, [&] { ++landed; }});
    // Two seconds for the second photo to land, then the fault is lifted and three more let the
    // first one come down after it.
    game.runFor(2s);
    game.clearFaults();
    game.runFor(3s);
    // Without this the test could pass because the first photo never came at all.
    ASSERT_NE(first->getPhotoThumbnailBitmapData(social.getPreferredNetwork(*first)), nullptr)
        << "it did come";
    // The callback of the replaced show() is dropped together with its picture: only the second
    // one's runs.
    EXPECT_EQ(landed, 1);
    ASSERT_EQ(holder->numChildren(), 2) << "the placeholder, and one frame";
    // The holder keeps its placeholder as child 0 and has the frame as child 1; within the frame,
    // the picture is child 1 again.
    const auto* frame = holder->getChildAt(1)->asContainer();
    ASSERT_TRUE(frame && frame->numChildren() == 2);
    const auto* shown = dynamic_cast<const display::Bitmap*>(frame->getChildAt(1));
    ASSERT_TRUE(shown);
    // Each resident has a portrait of their own: the one shown is the second's.
    const auto sameAs = [&](const std::shared_ptr<KPLXUser>& user) {
        // Sizes are compared first, so that the loop reads inside both pictures. Every fourth
        // pixel of every fourth row is enough to tell portraits apart: a 64 by 64 picture would be
        // sampled at 16 by 16 = 256 points.
        const auto photo = user->getPhotoThumbnailBitmapData(social.getPreferredNetwork(*user));
        const auto& picture = *shown->bitmapData();
        if (!photo || photo->width() != picture.width() || photo->height() != picture.height())
            return false;
        for (int y = 0; y < photo->height(); y += 4)
            for (int x = 0; x < photo->width(); x += 4)
                if (photo->getPixel32(x, y) != picture.getPixel32(x, y))
                    return false;
        return true;
    };
    EXPECT_TRUE(sameAs(second));
    // The counter-check: it shows that the comparison can tell the two portraits apart, so the
    // match above means something.
    EXPECT_FALSE(sameAs(first));
}

TEST_F(SocialWindowTest, AGiftIconThatComesLateNeverLandsOnAnotherGiftsRow) {
    play(DeviceKind::IOS);
    const std::string honey = loading::CMS::getFileUri("icons/honey.png");
    const std::string pie = loading::CMS::getFileUri("icons/pie.png");
    // Loaded before the fault is set and kept as the picture to compare with at the end.
    std::shared_ptr<display::BitmapData> piePicture;
    hud::loadPicture(pie, {this, [&](const std::shared_ptr<display::BitmapData>& picture) { piePicture = picture; }});
    ASSERT_TRUE(game.runUntil([&] { return piePicture != nullptr; }));

    // A row asks for the honey, and is reused for the pie before the honey has come.
    auto holder = create<display::Sprite>();
    holder->addNew<display::Sprite>().graphics().beginFill(0xf3e2c0).drawRect(0, 0, 48, 48);
    shop::Picture icon;
    // Holds back the honey's file alone; the pie's address does not contain the word.
    game.addFault("honey", standin::Fault::LATE);
    icon.show(holder.get(), honey);
    icon.show(holder.get(), pie);
    game.runFor(1s);
    // The pie has had its second to land. Now the honey may come, and it gets two seconds in which
    // it could wrongly take the pie's place.
    game.clearFaults();
    game.runFor(2s);
    // One child, not two: the picture takes the placeholder's place here, where a SocialPhoto lays
    // its frame over it.
    ASSERT_EQ(holder->numChildren(), 1);
    const auto* shown = dynamic_cast<const display::Bitmap*>(holder->getChildAt(0));
    ASSERT_TRUE(shown);
    const auto& picture = *shown->bitmapData();
    // The loops take their bounds from the picture shown, so its width is compared with the pie's
    // before any pixel is read.
    ASSERT_EQ(picture.width(), piePicture->width());
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4)
            ASSERT_EQ(picture.getPixel32(x, y), piePicture->getPixel32(x, y)) << x << "," << y;
}

TEST_F(SocialWindowTest, NamesAreShownAsTheyAreWrittenNeverAsMarkup) {
    play(DeviceKind::IOS);
    auto& social = SocialConnectionManager::instance();
    // A tag, an entity, a line break and a bracketed key: each would come out changed if the name
    // went through markup or had its keys filled in.
    const char* names[] = {"<b>Eve</b>", "Fish &amp; Chips", "a<br/>b", "[playerName] & co"};
    for (const char* name : names) {
        auto user = std::make_shared<KPLXUser>();
        user->setUserName(social.commNetwork(), name);
        // The row is built by hand from a bare clip and one text field, so showPerson() is tested
        // without a page around it.
        auto row = create<display::MovieClip>();
        auto& field = row->addNew<display::TextField>();
        field.setWidth(600);
        field.setHeight(40);
        showPerson(*row, &field, user, true);
        EXPECT_EQ(field.text(), name);
    }
}

TEST_F(SocialWindowTest, AFailedAcceptAllLetsItsRequestsBeAnsweredAgain) {
    play(DeviceKind::IOS);
    run("friend-sends r2 gift gift_pie");
    ASSERT_TRUE(open("SOCIAL_MESSAGES"));
    // Read after the gift was sent but before any answer to it, as the base for both checks below.
    const double gold = model::player().getScalar("GOLD");

    // Refuses the reply itself. The 1500 ms then let the refusal come back, and the gold must not
    // have moved, neither at once nor after it.
    game.addFault("/social/reply", standin::Fault::REFUSED);
    run("tap Social_mc.content.acceptAll_btn");
    game.runFor(1500ms);
    game.clearFaults();
    EXPECT_EQ(model::player().getScalar("GOLD"), gold);

    // The gift is still there, and its own button answers it.
    run("tap GIFT_Marta_Reed.accept_btn");
    EXPECT_TRUE(game.runUntil([&] { return model::player().getScalar("GOLD") == gold + 40; }));
    // Only the accept that went through may be taken off the gifts left for the day.
    run("expect text Social_mc.content.giftsLeft_mc.giftsLeft_txt 4");
}

TEST_F(SocialWindowTest, StrangersThatComeAfterBackChangeNothing) {
    play(DeviceKind::ANDROID);
    ASSERT_TRUE(open("SOCIAL_GIFT"));
    auto* page = dynamic_cast<SocialWindowPageSendGift*>(window()->shownPage());
    ASSERT_TRUE(page);
    // Set before the taps, since moving on to the friends step is what asks for the strangers.
    game.addFault("/social/strangers", standin::Fault::LATE);
    // Goes to the friends step and straight back while the answer is held. It arrives after
    // clearFaults(), when the page is at its first step again.
    run("tap gift_honey \n tap selectGift_mc.nextpage_btn \n tap selectFriends_mc.backstep_btn");
    game.clearFaults();
    game.runFor(1500ms);
    run("expect text content.selectGift_mc.STRING_socialUI_chooseGift Choose a gift");
    // The late answer must neither move the page on nor fill the list of a step that has been
    // left.
    EXPECT_TRUE(page->candidates().empty());

    // The step is set up anew, and everyone is chosen.
    run("tap gift_honey \n tap selectGift_mc.nextpage_btn");
    EXPECT_TRUE(game.runUntil([&] { return !page->candidates().empty(); }));
    // Everyone on offer is chosen from the start, so a player takes people off and does not have
    // to add them.
    EXPECT_EQ(page->recipients().size(), page->candidates().size());
    EXPECT_TRUE(game.errors().empty());
}

TEST_F(SocialWindowTest, AGiftThatReachesSomeIsConfirmedForThem) {
    play(DeviceKind::IOS);
    ASSERT_TRUE(open("SOCIAL_GIFT"));
    auto* page = dynamic_cast<SocialWindowPageSendGift*>(window()->shownPage());
    ASSERT_TRUE(page);
    // Ida has her gift for the day.
    run("tap gift_honey \n tap selectGift_mc.nextpage_btn \n tap selectFriends_mc.unselectAll_btn \n tap IdaOfTheFens"
        "\n tap selectFriends_mc.nextpage_btn");
    run("expect text confirmation_mc.sentGiftDescription_txt IdaOfTheFens \n tap confirmation_mc.ok_btn");

    // Everyone else's is sent, and the confirmation names them alone.
    run("tap gift_pie \n tap selectGift_mc.nextpage_btn");
    // More than four, so that at least four are left without Ida and the text has to count people
    // as well as name them.
    ASSERT_TRUE(game.runUntil([&] { return page->recipients().size() > 4; }));
    // A copy, taken before the gift is sent, because the page's own list is not the test's to
    // change.
    UserList others = page->recipients();
    std::erase_if(others, [](const auto& user) {
        return SocialConnectionManager::instance().getPreferredName(user.get()) == "IdaOfTheFens";
    });
    // Exactly one person was taken out. If the name had matched nobody, the expected text below
    // would include Ida.
    ASSERT_EQ(others.size() + 1, page->recipients().size());
    // The expected text comes from the same function that the page uses, so this checks who is
    // named; the wording has its own test, ConfirmationsNameThreeRecipientsAndCountTheRest.
    run("tap selectFriends_mc.nextpage_btn \n expect text confirmation_mc.sentGiftDescription_txt " +
        SocialWindowPageSendGift::getGiftRecipientsDescription(others));
    EXPECT_TRUE(game.errors().empty());
}

TEST_F(SocialWindowTest, InvitedFriendsLeaveTheListAndTheSelection) {
    play(DeviceKind::IOS);
    ASSERT_TRUE(open("SOCIAL_INVITE"));
    auto* page = dynamic_cast<SocialWindowPageInviteFriends*>(window()->shownPage());
    ASSERT_TRUE(page);
    // Turning on Facebook's filter below signs the player in, and only then are there friends to
    // list.
    EXPECT_TRUE(page->shownUsers().empty()) << "no network is signed in";

    // Facebook's friends who are no neighbours yet.
    run("tap content.socialFilters_mc.checkbox1");
    ASSERT_TRUE(game.runUntil([&] { return page->shownUsers().size() == 2; }));
    run("tap Clover_Ash \n tap content.ok_btn");
    // Clover Ash was invited and leaves a list of two, so one name remains. The selection has to
    // drop her as well, or the next tap on the button would invite her again.
    ASSERT_TRUE(game.runUntil([&] { return page->shownUsers().size() == 1; }));
    EXPECT_TRUE(page->selection().empty());
    EXPECT_EQ(SocialConnectionManager::instance().getPreferredName(page->shownUsers()[0].get()),
              "Nell Marsh");
    EXPECT_TRUE(game.errors().empty());
}

TEST_F(SocialWindowTest, TheSearchBoxKeepsWhatThePlayerTypesWhileTheListFollows) {
    play(DeviceKind::IOS);
    ASSERT_TRUE(open("SOCIAL_INVITE"));
    auto* page = dynamic_cast<SocialWindowPageInviteFriends*>(window()->shownPage());
    ASSERT_TRUE(page);
    run("tap content.socialFilters_mc.checkbox1");
    ASSERT_TRUE(game.runUntil([&] { return page->shownUsers().size() == 2; }));

    // Emptied while typing, the box lists everyone again and takes the next letters as they are.
    run("tap content.search_mc.txt_search.STRING_message \n type C \n key backspace");
    EXPECT_EQ(page->shownUsers().size(), 2u);
    // The box must read exactly "Ne", and the search for it leaves Nell Marsh out of the two
    // friends. No wait is needed, as the list follows each key.
    run("type Ne \n expect text content.search_mc.txt_search.STRING_message Ne");
    ASSERT_EQ(page->shownUsers().size(), 1u);
    EXPECT_EQ(SocialConnectionManager::instance().getPreferredName(page->shownUsers()[0].get()), "Nell Marsh");
}

TEST_F(SocialWindowTest, TheNetworksPageSignsInAndOutOfFacebook) {
    play(DeviceKind::ANDROID);
    ASSERT_TRUE(open("SOCIAL_NETWORKS"));
    // One pointer serves for the whole test: the button is a single clip that changes its label,
    // not two that take turns.
    auto* button = window()->getSprite()->asContainer()->findClip("content.facebook_login_btn");
    ASSERT_TRUE(button);
    // The label names what a tap will do, not the state: "login" while signed out.
    EXPECT_EQ(button->currentLabel(), "login");
    run("tap content.facebook_login_btn");
    // On a phone the answer takes a trip to the network, so the label is waited for; the desktop
    // test reads it at once.
    ASSERT_TRUE(game.runUntil([&] { return button->currentLabel() == "logout"; }));
    EXPECT_TRUE(SocialConnectionManager::instance().isLoggedIntoFacebook());
    run("tap content.facebook_login_btn");
    ASSERT_TRUE(game.runUntil([&] { return button->currentLabel() == "login"; }));
    EXPECT_FALSE(SocialConnectionManager::instance().isLoggedIntoFacebook());
    EXPECT_EQ(button->alpha(), 1) << "usable again";
}

TEST_F(SocialWindowTest, LevelsThatComeAfterTheRowsLandOnThem) {
    play(DeviceKind::IOS);
    ASSERT_TRUE(open("SOCIAL_FRIENDS"));
    // Level 9 is what the game server says of this resident, so the rows are already filled before
    // the change comes.
    run("expect text Hollis.level_txt Level 9");
    auto& manager = KPLXManager::instance();
    // The new level is put in and announced by hand, in that order: the rows read the data when
    // the event reaches them, and must find 12 there.
    manager.setGameDataForNeighbor("resident-r6", Value::map({{"uid", "resident-r6"}, {"level", 12}}));
    manager.dispatchEvent(KPLXManager::NEIGHBOR_GAME_DATA_CHANGE);
    run("expect text Hollis.level_txt Level 12");
}

TEST_F(SocialWindowTest, AVisitIsRefusedBeforeAnythingLocks) {
    play(DeviceKind::IOS);
    // Holds a share in the user, so it stays valid while the neighbour's game data are changed
    // below.
    const auto neighbour = SocialConnectionManager::instance().neighbors().at(0);
    ASSERT_TRUE(open("SOCIAL_FRIENDS"));
    auto* page = dynamic_cast<SocialWindowPageFriends*>(window()->shownPage());
    ASSERT_TRUE(page);

    // A resident, whose village no game opens; and a neighbour with a world of their own, which nothing in the
    // game can open yet.
    page->visit(neighbour->gameAccountID());
    run("expect window NoticePopup \n tap ok_btn");
    // With a worldName the visit gets past that first reason to refuse, and has to be refused by a
    // later one.
    KPLXManager::instance().setGameDataForNeighbor(
        neighbour->gameAccountID(), Value::map({{"uid", "w7"}, {"worldName", "w7_home"}, {"level", 4}}));
    // Noted before the second visit, because the check is that the visit leaves the flag as it
    // was, whichever value it has.
    const bool worldReady = model::Model::instance().worldModel().ready;
    page->visit(neighbour->gameAccountID());
    run("expect window NoticePopup");
    // A visit that had begun to change worlds before it was refused would show here, as a model
    // that is no longer ready.
    EXPECT_TRUE(model::Model::instance().ready());
    EXPECT_EQ(model::Model::instance().worldModel().ready, worldReady);
    EXPECT_TRUE(window()) << "the window stays";
}

} // namespace
} // namespace mirel::game
