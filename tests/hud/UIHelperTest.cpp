#include "hud/UIHelper.h"

#include "platform/display/Display.h"
#include "support/GameTest.h"
#include "support/TestContent.h"

namespace mirel::hud {
namespace {

using namespace display;
using Helpers = GameTest;

TEST_F(Helpers, TextShrinksNoFurtherThanEighteenAndGrowsBack) {
    const auto field = create<TextField>();
    field->setDefaultTextFormat({.size = 30});
    field->setSize(200, 60);

    UIHelper::setFittedText(field.get(), "A longer line here");
    EXPECT_LT(field->fontSize(), 30);
    EXPECT_LE(field->textWidth() + 10, 200);
    EXPECT_GT(field->y(), 0);

    UIHelper::setFittedText(field.get(), std::string(100, 'w'));
    EXPECT_EQ(field->fontSize(), 18);

    UIHelper::setFittedText(field.get(), "Short");
    EXPECT_EQ(field->fontSize(), 30);
    EXPECT_EQ(field->y(), 0);
}

TEST_F(Helpers, ANameTooLongToFitLosesItsEndButNotItsSuffix) {
    const auto field = create<TextField>();
    field->setDefaultTextFormat({.size = 18});
    field->setSize(194, 32);

    const auto villageOf = [](std::string_view name) { return escapeHtml(name) + "&apos;s village"; };
    UIHelper::setFittedName(field.get(), "Rosa", villageOf);
    EXPECT_EQ(field->text(), "Rosa's village");

    UIHelper::setFittedName(field.get(), "Bart<olomew Smithson", villageOf);
    const std::string shown = field->text();
    EXPECT_TRUE(shown.starts_with("Bart<olo")) << shown;
    EXPECT_TRUE(shown.ends_with("\u2026's village")) << shown;
    EXPECT_LE(field->textWidth() + 10, 194) << shown;
}

TEST_F(Helpers, APictureIsCentredInTheBoxThatItReplaces) {
    const auto box = create<Sprite>();
    box->addNew<Shape>().graphics().beginFill(0).drawRect(0, 0, 50, 50);
    box->setScale(3);
    const auto picture = create<Bitmap>(std::make_shared<BitmapData>(200, 100));

    UIHelper::centerDisplayObjectWithinContainer(*picture, *box);
    EXPECT_EQ(box->numChildren(), 1);
    EXPECT_NEAR(picture->width(), 45, 1e-9);
    EXPECT_NEAR(picture->x(), 2.5, 1e-9);
    EXPECT_NEAR(picture->y(), 13.75, 1e-9);
}

TEST_F(Helpers, TheCounterForeseesTheKey) {
    loadContent(R"({"Strings": [{"uid": "StatWindow_Characters", "string": "typed"},
                                {"uid": "tutorial_name_charlimit_onkey", "string": "replaced"}]})");
    const struct {
        int length, selected, key;
        bool shift;
        const char* shown;
    } cases[] = {
        {18, 0, 'A', false, "19/20 typed"},
        {20, 0, 'A', false, "20/20 typed"},
        {10, 3, 'A', false, "8/20 replaced"},
        {10, 3, 'A', true, "11/20 typed"},
        {0, 0, Keyboard::BACKSPACE, false, "0/20 typed"},
    };
    for (const auto& [length, selected, keyCode, shift, shown] : cases) {
        const auto input = create<TextField>();
        const auto counter = create<TextField>();
        input->setText(std::string(length, 'x'));
        input->setSelection(0, selected);
        KeyboardEvent key(KeyboardEvent::KEY_DOWN, keyCode);
        key.shiftKey = shift;
        TextInputCountUpdater(key, *input, *counter, 20);
        EXPECT_EQ(counter->text(), shown);
    }
}

TEST_F(Helpers, WhatTakesNoTapsTakesNoneThroughItsChildren) {
    auto& stage = Stage::instance();
    const auto box = [](DisplayObjectContainer& parent) -> Sprite& {
        auto& sprite = parent.addNew<Sprite>();
        sprite.graphics().beginFill(0).drawRect(0, 0, 50, 50).endFill();
        return sprite;
    };
    // A button as the skins make it, whose children are left open, and a panel that holds a button.
    auto& button = box(stage);
    button.setButtonMode(true);
    box(button);
    auto& panel = stage.addNew<Sprite>();
    panel.setX(100);
    auto& inner = box(panel);
    inner.setButtonMode(true);
    int clicks = 0;
    for (Sprite* clicked : {&button, &inner})
        clicked->addEventListener(MouseEvent::CLICK, this, [&] { ++clicks; });

    for (const bool on : {false, true, false}) {
        UIHelper::setTakesTaps(button, on);
        UIHelper::setTakesTaps(panel, on);
        clicks = 0;
        stage.tap({25, 25});
        stage.tap({125, 25});
        EXPECT_EQ(clicks, on ? 2 : 0) << on;
        // A button's press lands on the button, never on a face that it swaps.
        EXPECT_EQ(stage.targetAt({25, 25}), on ? &button : nullptr) << on;
    }
}

} // namespace
} // namespace mirel::hud
