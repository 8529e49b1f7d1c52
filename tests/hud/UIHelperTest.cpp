/*
 * Checks the HUD's helpers on small display objects built in each test: fitting text and names
 * into fields, centring a picture, counting typed characters and switching taps on and off. Text
 * fitting is checked twice, by fixed expectations and against a plain reference loop that tries
 * one size after another. Most sizes are picked so that the expected numbers can be worked out by
 * hand.
 */
#include "hud/UIHelper.h"

#include "platform/display/Display.h"
#include "support/GameTest.h"
#include "support/TestContent.h"

#include <fmt/format.h>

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
    // The text must leave 10 of the field's 200 free, so it may be at most 190 wide.
    EXPECT_LE(field->textWidth() + 10, 200);
    // The smaller text is moved down to stay centred on the line it had at full size.
    EXPECT_GT(field->y(), 0);

    UIHelper::setFittedText(field.get(), std::string(100, 'w'));
    // A hundred letters cannot fit at any allowed size, so the fitting stops at 18 and lets the
    // text overflow.
    EXPECT_EQ(field->fontSize(), 18);

    UIHelper::setFittedText(field.get(), "Short");
    // Size and position both return to their starting values, so a fit must not build on what the
    // previous one left behind.
    EXPECT_EQ(field->fontSize(), 30);
    EXPECT_EQ(field->y(), 0);
}

/// Fitting as it was first written, every size laid out in turn: what passing over sizes must match.
void fitSizeBySize(TextField& field, double margin) {
    const auto fits = [&] {
        return field.textWidth() + margin <= field.width() && field.textHeight() + 10 <= field.height();
    };
    // Steps down by whole sizes and tests the fit before each step, so text that fits at once, or
    // starts at 18 or less, is left alone.
    for (double size = field.fontSize(); size > 18 && !fits();) {
        const double oldHeight = field.textHeight();
        field.setFontSize(--size);
        // A single line aligned to the top moves down by half the height it loses: from 40 to 36
        // high, y grows by 2. The max keeps y from moving up if a smaller size should measure
        // taller.
        if (!field.multiline() && field.verticalAlign() == VerticalAlign::TOP)
            field.setY(field.y() + std::max(0.0, oldHeight - field.textHeight()) / 2);
    }
}

TEST_F(Helpers, TextFitsAtTheSizeThatLayingOutEverySizeFinds) {
    const struct {
        const char* html;
        double size;
        bool wrap = false;
        bool multiline = false;
        double letterSpacing = 0;
    } texts[] = {
        {"<b>2</b>", 22},
        {"<b>Pumpkin Soup</b>", 22},
        {"A longer line here", 30},
        {"Line one<br>and the second line", 26, false, true},
        {"Words that wrap onto more lines as they shrink", 24, true, true},
        {"Big <font size='34'>and</font> small", 26},
        {"Spaced out", 24, false, false, 3},
    };
    // Seven texts in five widths and three heights give 105 comparisons, from boxes that need no
    // shrinking to ones where even 18 is too large.
    for (const auto& text : texts) {
        for (const double width : {40, 90, 140, 190, 260}) {
            for (const double height : {28, 36, 60}) {
                const auto fitted = create<TextField>();
                const auto reference = create<TextField>();
                for (const auto& field : {fitted, reference}) {
                    field->setDefaultTextFormat({.size = text.size, .letterSpacing = text.letterSpacing});
                    field->setWordWrap(text.wrap);
                    field->setMultiline(text.multiline);
                    field->setSize(width, height);
                    // Starting away from zero shows whether the fitting adds to the field's own y
                    // or overwrites it.
                    field->setY(5);
                    field->setHtmlText(text.html);
                }
                UIHelper::makeTextFit(*fitted);
                fitSizeBySize(*reference, 10);
                const auto where = fmt::format("{} in {} x {}", text.html, width, height);
                EXPECT_EQ(fitted->fontSize(), reference->fontSize()) << where;
                // The reference adds up its shifts step by step, so the two sums may differ by
                // rounding, whereas the sizes must match exactly.
                EXPECT_NEAR(fitted->y(), reference->y(), 1e-9) << where;
                EXPECT_EQ(fitted->textWidth(), reference->textWidth()) << where;
            }
        }
    }
}

TEST_F(Helpers, ANameTooLongToFitLosesItsEndButNotItsSuffix) {
    const auto field = create<TextField>();
    field->setDefaultTextFormat({.size = 18});
    field->setSize(194, 32);

    // Returns HTML, so it escapes the name it is given. It is passed as a function so that the
    // text can be built again around a shortened name.
    const auto villageOf = [](std::string_view name) { return escapeHtml(name) + "&apos;s village"; };
    UIHelper::setFittedName(field.get(), "Rosa", villageOf);
    EXPECT_EQ(field->text(), "Rosa's village");

    UIHelper::setFittedName(field.get(), "Bart<olomew Smithson", villageOf);
    const std::string shown = field->text();
    // The "<" appears as a plain character, neither read as a tag nor left as an entity.
    EXPECT_TRUE(shown.starts_with("Bart<olo")) << shown;
    EXPECT_TRUE(shown.ends_with("\u2026's village")) << shown;
    EXPECT_LE(field->textWidth() + 10, 194) << shown;
}

TEST_F(Helpers, APictureIsCentredInTheBoxThatItReplaces) {
    const auto box = create<Sprite>();
    box->addNew<Shape>().graphics().beginFill(0).drawRect(0, 0, 50, 50);
    // The scale must not enter the result: the picture is placed in the box's own 50 units, not in
    // the 150 it covers on its parent.
    box->setScale(3);
    const auto picture = create<Bitmap>(std::make_shared<BitmapData>(200, 100));

    UIHelper::centerDisplayObjectWithinContainer(*picture, *box);
    EXPECT_EQ(box->numChildren(), 1);
    // The 200 by 100 picture is fitted to nine tenths of the box, 45 by 22.5. Centring leaves (50
    // - 45) / 2 = 2.5 at the side and (50 - 22.5) / 2 = 13.75 above.
    EXPECT_NEAR(picture->width(), 45, 1e-9);
    EXPECT_NEAR(picture->x(), 2.5, 1e-9);
    EXPECT_NEAR(picture->y(), 13.75, 1e-9);
}

TEST_F(Helpers, TheCounterForeseesTheKey) {
    // The two captions differ so that the counter's text tells which one was chosen.
    loadContent(R"({"Strings": [{"uid": "StatWindow_Characters", "string": "typed"},
                                {"uid": "tutorial_name_charlimit_onkey", "string": "replaced"}]})");
    const struct {
        // A letter adds one, up to the limit of 20. With 3 of 10 characters selected it replaces
        // them, giving 10 - 3 + 1 = 8, but with shift held the selection is not subtracted and the
        // count is 11. Backspace in an empty field stays at 0.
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
        // The event is handed straight to the updater and never dispatched, so the input still
        // holds its old text and the counter has to work out the new length.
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
    // This child covers the whole button, so a tap there would reach it first if it were left
    // open.
    box(button);
    auto& panel = stage.addNew<Sprite>();
    // Moves the panel clear of the button, so that the tap at 125 can land only on the inner
    // button.
    panel.setX(100);
    auto& inner = box(panel);
    inner.setButtonMode(true);
    int clicks = 0;
    for (Sprite* clicked : {&button, &inner})
        clicked->addEventListener(MouseEvent::CLICK, this, [&] { ++clicks; });

    // Off, on and off again shows that switching back on undoes the first switch and that the
    // second works like it.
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
