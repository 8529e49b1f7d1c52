/*
 * Drives the market's tooltip with hand-made mouse events on a single card and checks its texts,
 * its visibility and its place on the stage. A hover registers the card under a uid, then sends a
 * roll-over and a move, and the tests read the resulting clip. Texts come from the content model,
 * which some tests change before they hover. Positions are compared in stage coordinates, because
 * the card, the bubble and the top bar have different parents.
 */
#include "../village/VillageTest.h"

#include "foundation/Utilities.h"
#include "game/module/market/MarketItem.h"
#include "game/module/market/MarketToolTips.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "model/content/BuildSequence.h"
#include "model/content/Buildable.h"
#include "model/content/CoreCodecs.h"
#include "model/content/StringList.h"
#include "platform/display/Display.h"

namespace mirel::game {
namespace {

using namespace display;
using model::Model;

/// The market's tooltip clip, over the stage, and one card that it serves.
class MarketToolTipsTest : public VillageTest {
protected:
    // The market clip goes on the stage so that its bounds can be measured there. The two strings
    // are replaced by short patterns, which lets the tests compare whole lines whatever wording
    // the content has.
    MarketToolTipsTest() {
        Stage::instance().addChild(_market);
        _card->setData(*Model::instance().buildableCodec().find("wheat_field"));
        _market->addChild(_card->sprite());
        _card->sprite()->setPosition(300, 400);
        Model::instance().stringList().getString("Market_CropDetails").setString("Ripe in [time]");
        Model::instance().stringList().getString("Market_CollectsDetails").setString("Ready in [time]");
    }
    // The stage is shared and outlives the fixture, so the clip has to be taken off it again.
    ~MarketToolTipsTest() override { _market->removeFromParent(); }

    /// The pointer moves onto the card.
    void hover(const std::string& uid) {
        // Registers the card anew on each call, so the uid may differ from the item that the card
        // itself draws. The move after the roll-over is needed, as the roll-over alone shows
        // nothing.
        MarketToolTips::instance().registerCard(*_card->sprite(), uid, _toolTip);
        _card->sprite()->dispatchEvent(MouseEvent(MouseEvent::ROLL_OVER));
        _card->sprite()->dispatchEvent(MouseEvent(MouseEvent::MOUSE_MOVE));
        session.runFor(Millis(200));
    }

    static Buildable& buildable(std::string_view uid) {
        return *Model::instance().buildableCodec().find(uid);
    }
    // Hands out the step inside the shared model, so writing to it changes what the tooltip reads.
    // The item needs a sequence with at least one step.
    static SequenceStep& lastStep(std::string_view uid) { return *buildable(uid).sequence->steps.back(); }

    /// The amounts in the reward slots that show.
    Strings rewardAmounts() const {
        Strings amounts;
        // A slot keeps its own visible flag when its parent is hidden, so the parent has to be
        // asked first.
        if (!_toolTip.find("rewards")->visible())
            return amounts;
        for (const char* slot : {"reward1", "reward2", "reward3"})
            if (const auto* clip = _toolTip.findClip(std::string("rewards.") + slot); clip && clip->visible())
                amounts.push_back(clip->findText("amount_txt")->text());
        return amounts;
    }
    std::string harvestLine() const {
        const auto* clip = _toolTip.find("harvestTime_mc");
        // The marker tells a hidden line from a shown but empty one.
        return clip->visible() ? _toolTip.findText("harvestTime_mc.harvest_txt")->text() : "(hidden)";
    }
    std::string label() const { return _toolTip.findText("label_txt")->text(); }
    double backgroundTop() const { return _toolTip.require("bg_mc").getBounds(&Stage::instance()).y; }

    std::shared_ptr<MovieClip> _market = hud::requireSkin("BasicMarket_mc");
    // Refers into the clip held by _market, which therefore has to be declared, and so
    // initialised, before it.
    MovieClip& _toolTip = _market->require<MovieClip>("marketTooltip_mc");
    std::shared_ptr<MarketItem> _card = create<MarketItem>();
};

TEST_F(MarketToolTipsTest, ShowsRewardsByKindAndTheTimeToCollect) {
    // Of these two placement rewards the bubble is expected to show only the XP, hence the single
    // "2" in the flower bed's case.
    buildable("flower_bed").placementReward = {"5*GOLD", "2*XP"};
    const struct {
        std::string uid;
        int seconds;
        Strings rewards;
        std::string harvest;
    } cases[] = {
        {"wheat_field", 45, {"5", "2"}, "Ripe in 45s"},
        {"wheat_field", 5415, {"5", "2"}, "Ripe in 1h, 30m"},
        {"weeds",
         0,
         {},
         "Ripe in " +
             Utilities::convertTimeSec(lastStep("weeds").waitTimeMs + lastStep("weeds").actionTimeMs)},
        {"flower_bed", 0, {"2"}, "(hidden)"},
        {"cottage", 0, {"10"}, "Ready in 2m, 00s"},
        {"LANTERN_OIL", 0, {}, "(hidden)"},
    };
    for (const auto& [uid, seconds, rewards, harvest] : cases) {
        // Zero leaves the item's own times alone. Otherwise the time is split to prove that
        // waiting and acting are added up: 45 becomes 42 and 3. The values act as seconds whatever
        // the fields are called, and 5415 of them read as 1h, 30m, with the last 15 seconds
        // dropped.
        if (seconds > 0) {
            lastStep(uid).waitTimeMs = seconds - 3;
            lastStep(uid).actionTimeMs = 3;
        }
        hover(uid);
        EXPECT_EQ(_toolTip.alpha(), 1) << uid;
        EXPECT_EQ(rewardAmounts(), rewards) << uid;
        EXPECT_EQ(harvestLine(), harvest) << uid;
        // The weeds have no amounts to show and still keep the rewards clip visible; only the
        // consumable hides it.
        EXPECT_EQ(_toolTip.find("rewards")->visible(), uid != "LANTERN_OIL") << uid;
        // The background reaches 10 above the label.
        EXPECT_NEAR(backgroundTop(), _toolTip.findText("label_txt")->getBounds(&Stage::instance()).y - 10, 1)
            << uid;
    }
}

TEST_F(MarketToolTipsTest, ARewardsIconStandsBeforeItsAmountOfAnyLength) {
    // The amounts of the bubble and of the card are drawn from the left of their fields, after their icons.
    lastStep("wheat_field").minorReward = {"1250*GOLD", "7*XP"};
    // The card was filled before the reward changed, so it has to be given its data again.
    _card->setData(buildable("wheat_field"));
    hover("wheat_field");
    // The same checks run on the bubble and on the card, with a four-digit and a one-digit amount
    // in each.
    for (const MovieClip* rewards :
         {&_toolTip.require<MovieClip>("rewards"), &_card->sprite()->require<MovieClip>("rewards")}) {
        int shown = 0;
        for (const char* slot : {"reward1", "reward2", "reward3"}) {
            const auto* clip = rewards->findClip(slot);
            if (!clip || !clip->visible())
                continue;
            ++shown;
            const Rectangle icon = clip->require("icon_mc").getBounds(&Stage::instance());
            const auto& amount = clip->require<TextField>("amount_txt");
            const Rectangle field = amount.getBounds(&Stage::instance());
            // The icon may reach into the field only as far as its gutter, where no text is drawn
            // yet, with one pixel of tolerance.
            EXPECT_LE(icon.right(), field.x + TextField::GUTTER + 1) << slot << " " << amount.text();
            // Keeps the icon next to its amount; being anywhere to the left would satisfy the
            // check above.
            EXPECT_GE(icon.x, field.x - 40) << slot << " " << amount.text();
        }
        // Without this count the loop would also pass if every slot were hidden.
        EXPECT_EQ(shown, 2);
    }
}

TEST_F(MarketToolTipsTest, AnUnknownItemKeepsTheTextsAndGoesOnRollOut) {
    hover("LANTERN_OIL");
    // Copies the text, since the next hover works on the same field.
    const std::string lanternOil = label();
    hover("no_such_item");
    EXPECT_EQ(label(), lanternOil);
    EXPECT_FALSE(_toolTip.find("rewards")->visible());
    EXPECT_EQ(harvestLine(), "(hidden)");

    _card->sprite()->dispatchEvent(MouseEvent(MouseEvent::ROLL_OUT));
    // Checked without letting the session run, so the bubble has to vanish within the event itself
    // and not fade out.
    EXPECT_EQ(_toolTip.alpha(), 0);
    EXPECT_FALSE(_toolTip.mouseEnabled());
}

// No roll-out is sent between the hovers, so the wheat field's bubble would stay up if the store
// pack did not put it away. The unknown item comes second and must not bring it back.
TEST_F(MarketToolTipsTest, AStorePackShowsNoBubbleOfTheCardBefore) {
    hover("wheat_field");
    EXPECT_EQ(_toolTip.alpha(), 1);
    for (const char* uid : {"gems_pouch", "no_such_item"}) {
        hover(uid);
        EXPECT_EQ(_toolTip.alpha(), 0) << uid;
    }
}

TEST_F(MarketToolTipsTest, ACardThatComesUpUnderARestingPointerWaitsForItToMove) {
    // Does by hand what hover() does, because the helper sends the move right after the roll-over
    // and would leave no pause to observe.
    MarketToolTips::instance().registerCard(*_card->sprite(), "wheat_field", _toolTip);
    _card->sprite()->dispatchEvent(MouseEvent(MouseEvent::ROLL_OVER));
    session.runFor(Millis(200));
    EXPECT_EQ(_toolTip.alpha(), 0);
    _card->sprite()->dispatchEvent(MouseEvent(MouseEvent::MOUSE_MOVE));
    // The move shows the bubble at once, with no frame in between.
    EXPECT_EQ(_toolTip.alpha(), 1);
}

TEST_F(MarketToolTipsTest, NeverHidesTheCloseButtonOfItsWindow) {
    const auto& closer = _market->require("close_btn");
    const Rectangle button = closer.getBounds(&Stage::instance());
    // Puts the card's top 20 below the close button and centres it there, where a bubble hanging
    // above the card would cover the button. The point is converted to the market's coordinates,
    // and half the card's width is taken off because a position names the left edge.
    _card->sprite()->setPosition(_market->globalToLocal({button.center().x, button.bottom() + 20}) -
                                 Point(_card->sprite()->width() / 2, 0));
    hover("wheat_field");
    EXPECT_GE(backgroundTop(), button.bottom() - 1);
}

TEST_F(MarketToolTipsTest, WithNoRoomAboveTheCardStandsBesideItAndHidesNoneOfIt) {
    const Rectangle title = _market->require("title_txt").getBounds(&Stage::instance());
    const auto& card = *_card->sprite();
    // Measured anew on each call, as the card and the bubble move in every round.
    const auto cardBounds = [&] { return card.getBounds(&Stage::instance()); };
    const auto bubble = [&] { return _toolTip.require("bg_mc").getBounds(&Stage::instance()); };
    // Two rectangles overlap when they do so on both axes. The one pixel taken off each far edge
    // lets them touch or share a rounded border without counting.
    const auto overlaps = [](const Rectangle& a, const Rectangle& b) {
        return a.left() < b.right() - 1 && b.left() < a.right() - 1 && a.top() < b.bottom() - 1 &&
               b.top() < a.bottom() - 1;
    };
    // Right under the window's title, left of the middle and then right of it.
    for (const double centreX : {title.x + 40, title.right() - 40}) {
        _card->sprite()->setPosition(_market->globalToLocal({centreX, title.bottom() + 20}) -
                                     Point(card.width() / 2, 0));
        hover("wheat_field");
        session.runFor(Millis(200));
        EXPECT_FALSE(overlaps(bubble(), cardBounds())) << centreX;
        EXPECT_FALSE(overlaps(bubble(), title)) << centreX;
        // The bubble goes to the side with more room: left of a card in the right half of the
        // stage, and right of one in the left half.
        EXPECT_EQ(bubble().center().x < cardBounds().center().x, cardBounds().center().x > Stage::instance().stageWidth() / 2.0) << centreX;
        // The tail would point at nothing when the bubble stands beside the card.
        EXPECT_FALSE(_toolTip.require("tail_mc").visible());
    }
    // With room above, it hangs there again, its tail on the card.
    _card->sprite()->setPosition(300, 400);
    hover("wheat_field");
    EXPECT_TRUE(_toolTip.require("tail_mc").visible());
}

TEST_F(MarketToolTipsTest, HangsAboveTheCardAndNeverBehindTheTopBar) {
    hover("wheat_field");
    const auto& card = *_card->sprite();
    const Point origin = _toolTip.localToGlobal({0, 0});
    // The bubble's own origin marks the spot it points to, which is the middle of the card's top
    // edge.
    EXPECT_NEAR(origin.x, _market->localToGlobal(card.position()).x + card.width() / 2, 1);
    EXPECT_NEAR(origin.y, _market->localToGlobal(card.position()).y, 1);

    // Moves the card up so far that the usual place would lie behind the top bar; the background
    // must then stop exactly at the bar's lower edge. The hover is repeated because the bubble is
    // placed when it is shown.
    _card->sprite()->setY(-300);
    hover("wheat_field");
    const auto& bar = *hud::HUD::instance().topBar()->sprite();
    const Rectangle barBounds = bar.getBounds(&Stage::instance());
    EXPECT_NEAR(backgroundTop(), barBounds.y + barBounds.height, 1);
}

} // namespace
} // namespace mirel::game
