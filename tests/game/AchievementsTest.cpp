/*
 * Follows an achievement from the client event that awards it, through the window it opens, to the
 * address handed to the host page when that window closes. The fixture starts a village game and
 * wraps the front controller and window manager. Posting hangs on the closing, not on the award,
 * so the tests close the window before they look at the page's calls. Faulty awards and missing
 * data are recognised by the errors that the game logs.
 */
#include "../iso/VillageTest.h"
#include "foundation/NetParameter.h"
#include "game/module/achievements/AchievementsModule.h"
#include "model/content/ConstantCodec.h"
#include "model/content/QuestStep.h"
#include "platform/display/Display.h"
#include "shell/FrontController.h"
#include "standin/HostPage.h"
#include "system/ui/ModalWindowManager.h"

namespace mirel::game {
namespace {

using namespace display;

class Achievements : public iso::VillageTest {
protected:
    void SetUp() override {
        VillageTest::SetUp();
        start();
    }

    // The event is one comma-separated string: the name, then the argument. A comma within the
    // argument therefore adds another part.
    static void award(const std::string& argument) {
        shell::FrontController::instance().handleUIClientEvent("awardAchievement," + argument);
    }
    static ui::ModalWindowManager& windows() { return *shell::FrontController::instance().windowManager(); }
    static std::string openWindow() {
        const auto* window = windows().activeWindow();
        return window ? ui::classNameOf(*window) : "none";
    }
    /// The achievement addresses that the page has been handed.
    Strings posted() {
        // Gives the game time to pass its calls to the page before they are read. The result
        // covers every matching call in the page's record, not just those since the last look.
        game.runFor(2s);
        Strings urls;
        for (const auto& call : game.standIn().page().received())
            if (call.function == "Jastrel.sendSocialAction")
                urls.push_back(call.arguments[1]["url"].toText());
        return urls;
    }
};

TEST_F(Achievements, AnAwardOpensTheWindowAndClosingItPostsTheAchievementOnce) {
    award("tut_bake");
    // The window appears some frames after the award, so wait for it; reading the active window
    // without this check could dereference null.
    ASSERT_TRUE(game.runUntil([] { return openWindow() == "AchievementWindow"; }));
    auto& skin = dynamic_cast<MovieClip&>(*windows().activeWindow()->getSprite());
    EXPECT_EQ(skin.require<TextField>("heading_txt").text(), "Achievement unlocked!");
    EXPECT_EQ(skin.require<TextField>("title_txt").text(), "Bake a loaf");

    shell::FrontController::instance().closeWindow();
    // Closed twice on purpose: the second call finds the window already closing or gone and must
    // not post again, so a single address is expected below.
    shell::FrontController::instance().closeWindow();
    game.runFor(500ms);
    EXPECT_EQ(openWindow(), "none");
    // The award names the step "tut_bake", but the address carries the id of the achievement whose
    // condition is that step.
    EXPECT_EQ(posted(), Strings{"http://web.mirel.example/wrenlo-backend/syncxml?gameId=unknowngame"
                                "&command=GetAchievements&achievementId=ach_first_loaf"});
}

TEST_F(Achievements, AMalformedAwardIsRefusedAndChangesNothing) {
    auto& steps = model::Model::instance().questStepCodec();
    // Counted beforehand to show that looking up an unknown step, such as "no_such_step", does not
    // add a row to the codec.
    const std::size_t rows = steps.getItems().size();
    for (const char* bad : {"", "no_such_step", "bread_bake,farm_eggs", "gather_wood"}) {
        award(bad);
        game.runFor(300ms);
        EXPECT_TRUE(game.takeErrors("achievement icon not set or achievement condition is missing")) << bad;
        EXPECT_EQ(openWindow(), "none") << bad;
    }
    EXPECT_EQ(steps.getItems().size(), rows);
    EXPECT_EQ(posted(), Strings());
}

TEST_F(Achievements, TheAddressNamesTheEnvironmentsHostAndEncodesItsValues) {
    auto& module = AchievementsModule::instance();
    auto& model = model::Model::instance();
    auto& product = shell::VindmereParameters::instance().MPPRODUCT;
    // The value tests two rules at once: the trailing "qa7" is dropped, and "&" is encoded as
    // "%26". Left raw, it would end the gameId parameter early and give "orchard".
    product.set(Value("orchard&sonsqa7"));
    EXPECT_EQ(module.achievementUrl("farm_eggs"), "http://web.mirel.example/wrenlo-backend/syncxml?gameId="
                                                  "orchard%26sons&command=GetAchievements&achievementId=ach_egg_basket");
    product.clearValue();

    // The host is looked up under a key made from the environment's name in upper case. Clearing
    // it in place reaches the branch that logs a missing host.
    model.constantCodec().getConstant("WEBHOST_" + toUpper(model.env())).string.clear();
    EXPECT_EQ(module.achievementUrl("farm_eggs"), "");
    EXPECT_TRUE(game.takeErrors("No achievement url host defined in CONSTANT for environment: " + model.env()));
    // Put back before the next part, so that its missing address can come from the missing
    // achievement alone.
    model.constantCodec().getConstant("WEBHOST_" + toUpper(model.env())).string = "web.mirel.example";

    // A step that no achievement stands for still shows its window; closing it posts nothing.
    award("tut_bake");
    ASSERT_TRUE(game.runUntil([] { return openWindow() == "AchievementWindow"; }));
    // Cut while the window is open: the award has passed its checks by then, and the link from
    // step to achievement is gone when closing looks for it.
    module.achievementCodec().getItem("ach_first_loaf").condition = nullptr;
    shell::FrontController::instance().closeWindow();
    game.runFor(300ms);
    EXPECT_TRUE(game.takeErrors("could not find achievementType based on [CONDITION] uid: tut_bake"));
    EXPECT_TRUE(game.takeErrors("cannot award achievement, no url found"));
    EXPECT_EQ(posted(), Strings());
}

} // namespace
} // namespace mirel::game
