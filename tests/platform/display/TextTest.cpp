/*
 * Exercises one text field on the stage, from reading HTML and breaking lines to editing, links
 * and the memory that layouts and fonts take. Input goes through root(), so focus, hit testing and
 * the field's own handling all take part. Painted results are compared as whole pixel vectors. The
 * later tests move the platform clock forward to make layouts and fonts old enough to be dropped,
 * then check that measures, carets and pictures come back unchanged. The two heap tests are built
 * only with glibc.
 */
#include "DisplayTest.h"

#include "platform/display/TextLayout.h"

#include <algorithm>
#include <cctype>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __SANITIZE_ADDRESS__
#include <cstddef>
// The address sanitizer's own allocator answers this; the compiler ships no header of it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace mirel::display {
namespace {

// The expected widths, line breaks and tap positions in the tests rest on the field's 200 by 100
// box and its font size of 20, so changing either here shifts them all.
class TextTest : public DisplayTest {
protected:
    TextTest() {
        _field.setSize(200, 100);
        _field.setDefaultTextFormat({.size = 20});
    }

    // Paints the field onto a fully transparent picture and returns the box around the pixels
    // whose alpha is not 0. That measures what is really drawn, independently of the field's own
    // figures.
    Rectangle inkOfField() const {
        BitmapData picture(200, 100, true, 0);
        picture.draw(_field);
        return picture.getColorBoundsRect(0xFF000000, 0, false);
    }

    // Bound before the constructor's body runs, which already uses it. The base fixture that
    // provides root() is complete by then.
    TextField& _field = root().addNew<TextField>();
};

TEST_F(TextTest, ReadsHtml) {
    // Known and numeric entities are decoded, while an unknown one stays as written. Tags match in
    // either case, and paragraphs are parted by a newline with none after the last. A lone "<" and
    // a tag cut off by the end stay as text, whereas unknown tags and stray closing ones vanish. A
    // byte that is not valid UTF-8 becomes U+FFFD, and "\r\n" becomes "\n".
    const std::pair<std::string, std::string> cases[] = {
        {"<b>Tom &amp; Ann</b> &#65;&#x42;&bogus;", "Tom & Ann AB&bogus;"},
        {"<p>one</p><P ALIGN='center'>two<br/>three</P>", "one\ntwo\nthree"},
        {"1 < 2 <unknown>x</b> <b", "1 < 2 x <b"},
        {"bad \xFF byte\r\n", "bad \uFFFD byte\n"},
    };
    for (const auto& [html, text] : cases) {
        _field.setHtmlText(html);
        EXPECT_EQ(_field.text(), text);
    }
    // A signed size is relative to the default format: 20 + 4 = 24.
    _field.setHtmlText("<font color=\"#FF8000\" size='+4'><b>x</b></font>");
    EXPECT_EQ(_field.textColor(), 0xFF8000u);
    EXPECT_EQ(_field.fontSize(), 24);
    EXPECT_TRUE(*_field.getTextFormat().bold);
}

TEST_F(TextTest, MeasuresWrapsAndAlignsAtOnce) {
    _field.setText("A rather long line about bread and pies");
    const double wide = _field.textWidth();
    EXPECT_GT(wide, 200);
    _field.setFontSize(10);
    EXPECT_NEAR(_field.textWidth(), wide / 2, 2);

    _field.setFontSize(20);
    _field.setWordWrap(true);
    // The space at which a line breaks stays at the end of that line.
    EXPECT_EQ(_field.getLineText(0), "A rather long line ");
    EXPECT_NEAR(_field.textHeight(), 25 * _field.numLines(), 2);

    _field.setHtmlText("<p align='center'>Pie</p>");
    EXPECT_NEAR(inkOfField().center().x, 100, 2);
    _field.setWordWrap(false);
    // The field shrinks to its text plus 4 pixels and keeps its right edge at 200. It does so by
    // changing its box, not its scale, which is why scaleX stays 1.
    _field.setAutoSize(AutoSize::RIGHT);
    EXPECT_EQ(_field.width(), _field.textWidth() + 4);
    EXPECT_EQ(_field.getBounds(nullptr).right(), 200);
    EXPECT_EQ(_field.scaleX(), 1);
}

TEST_F(TextTest, APathBreaksAfterItsSeparatorsButNeverAfterOneThatBeginsIt) {
    _field.setWordWrap(true);
    _field.setFontSize(16);
    const char* texts[] = {
        "The game cannot write to its folder /home/wilhelmina/.local/share/mirel (read-only).",
        "It keeps ~/games/mirel/saves/village and ../../common/mirel/cache for now.",
    };
    // Guards against an empty success: if no line ever ended in a separator, the check inside the
    // loops would never run.
    bool brokeInAPath = false;
    for (const char* text : texts) {
        // Tries 34 widths for each text, so that the line's end falls at many different places in
        // the paths.
        for (double width = 70; width <= 400; width += 10) {
            _field.setWidth(width);
            _field.setText(text);
            for (int i = 0; i < _field.numLines(); ++i) {
                const std::string line = _field.getLineText(i);
                // Without a space find_last_of() gives npos, and npos + 1 wraps to 0, so the whole
                // line counts as the last word. A line that ends in a space gives an empty word
                // and is skipped.
                const std::string lastWord = line.substr(line.find_last_of(' ') + 1);
                if (!lastWord.ends_with('/'))
                    continue;
                // A separator at a line's end stands after a name of the path, never alone or after "~" or "..".
                EXPECT_TRUE(std::ranges::any_of(lastWord, [](char c) { return std::isalnum(c); }))
                    << width << " px: \"" << line << '"';
                brokeInAPath = true;
            }
        }
    }
    EXPECT_TRUE(brokeInAPath);
    // A first name wider than the line breaks inside, as any word does, rather than running out of the box.
    _field.setWidth(150);
    _field.setText("its folder /wilhelminafeatherstonehaughbramblewood/mirel");
    EXPECT_LE(_field.textWidth(), 150);

    // Nothing else breaks otherwise: a slash between words or numbers, and one that stands by itself.
    _field.setWidth(120);
    _field.setText("bread and/or pies 3 / 10");
    EXPECT_EQ(_field.getLineText(0), "bread and/");
}

TEST_F(TextTest, TheUserEditsWithinTheLimits) {
    _field.setInput(true);
    _field.setMaxChars(5);
    // Letters and é are allowed, and what follows the "^" is taken out again. From "Zo1xé Annie"
    // the 1, the x and the space are refused, and after "ZoéAn" the limit of five characters turns
    // the rest away.
    _field.setRestrict("A-Za-zé^x");
    root().typeText("unfocused");
    root().tap({50, 10});
    root().typeText("Zo1xé Annie");
    EXPECT_EQ(_field.text(), "ZoéAn");

    // From the end of "ZoéAn" two steps left put the caret behind the é. Backspace removes the é,
    // Delete removes the A, and Enter adds nothing here, leaving "Zon".
    for (const int key :
         {Keyboard::LEFT, Keyboard::LEFT, Keyboard::BACKSPACE, Keyboard::DELETE, Keyboard::ENTER})
        root().pressKey(key);
    EXPECT_EQ(_field.text(), "Zon");
    _field.setSelection(0, 2);
    root().typeText("I");
    EXPECT_EQ(_field.text(), "In");

    // The listener runs before the key changes the text, so both keys record "In". The prevented q
    // never reaches the field, and only the o causes a change event. Key codes of letters are
    // those of the capitals.
    _field.addEventListener(KeyboardEvent::KEY_DOWN, this, [&](KeyboardEvent& key) {
        _heard.push_back(_field.text());
        if (key.keyCode == 'Q')
            key.preventDefault();
    });
    record(_field, {Event::CHANGE});
    root().typeText("qo");
    EXPECT_EQ(heard(), "In In :change");

    _field.setDisplayAsPassword(true);
    EXPECT_EQ(_field.getLineText(0), "•••");
    root().tap({500, 500});
    EXPECT_EQ(root().focus(), nullptr);
}

TEST_F(TextTest, AnchorsTakeTaps) {
    _field.setHtmlText("<a href='event:terms'>Terms</a> and more");
    root().addEventListener(TextEvent::LINK, this, [&](TextEvent& link) { _heard.push_back(link.text); });
    // The first tap lands on the link and the second on the plain text behind it, so one link
    // event is expected.
    root().tap({20, 14});
    root().tap({110, 14});
    EXPECT_EQ(heard(), "terms");
}

TEST_F(TextTest, AFieldLongUnusedKeepsItsMeasuresAndLaysOutAgainToPaint) {
    // Time moves on first, so that the field's last use lies before the limit passed in. The
    // result tells how much was dropped.
    const auto forgetNow = [] {
        platform::Time::advance(std::chrono::seconds(1));
        return TextField::forgetGlyphsUnusedSince(platform::Time::uptimeMs());
    };
    const auto painted = [&] {
        BitmapData picture(200, 100, true, 0);
        picture.draw(_field);
        return picture.getVector(picture.rect());
    };
    _field.setInput(true);
    _field.setWordWrap(true);
    _field.setText("Fresh bread and plum pies for the mill");
    const auto before = painted();
    const double width = _field.textWidth();
    const int lines = _field.numLines();
    const Rectangle ink = _field.contentInk();
    const std::size_t held = TextField::glyphsHeld();
    ASSERT_GT(forgetNow(), 0u);
    const std::size_t without = TextField::glyphsHeld();
    EXPECT_LT(without, held);

    // Measured as a window's ink is, it lays nothing out again.
    EXPECT_EQ(_field.textWidth(), width);
    EXPECT_EQ(_field.numLines(), lines);
    EXPECT_EQ(_field.getLineText(lines - 1), "mill");
    EXPECT_EQ(_field.contentInk(), ink);
    EXPECT_EQ(TextField::glyphsHeld(), without);

    EXPECT_EQ(painted(), before);
    // Painting lays out this one field again and raises the count by exactly one, so the count is
    // of layouts held, not of single letters.
    EXPECT_EQ(TextField::glyphsHeld(), without + 1);
    forgetNow();
    // What takes the user's taps and keys finds its positions again.
    root().tap({30, 10});
    ASSERT_EQ(root().focus(), &_field);
    // Dropped again between the tap and the keys, so that the keys too have to start without
    // positions.
    forgetNow();
    root().pressKey(Keyboard::HOME);
    root().typeText("Warm ");
    EXPECT_EQ(_field.text(), "Warm Fresh bread and plum pies for the mill");
}

#ifdef __GLIBC__
double heapInUse() {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's allocator keeps books of its own, which the C library's know nothing of.
    return double(__sanitizer_get_current_allocated_bytes());
#else
    // Large blocks are mapped separately and counted in hblkhd rather than uordblks, so both are
    // needed. The sum is a double because callers subtract two readings, and the difference may be
    // negative.
    const struct mallinfo2 heap = mallinfo2();
    return double(heap.uordblks + heap.hblkhd);
#endif
}

TEST_F(TextTest, FontsThatNoTextHoldsGoWithTheirLetters) {
    const auto paintedAt = [&](double scale) {
        BitmapData picture(200, 100, true, 0);
        picture.draw(_field, {.matrix = Matrix::scaling(scale, scale)});
        return picture.getVector(picture.rect());
    };
    _field.setText("Fresh bread, plum pies & 1234567890 crumbs!");
    // This first painting also brings in whatever is made only once, so that it falls before the
    // heap reading below.
    const auto small = paintedAt(0.5);
    forgetUnheldFonts();

    // As a window grows in, its text is painted at every scale that it passes through.
    const double before = heapInUse();
    // Forty scales from 0.51 to 0.90, none of them equal to the 0.5 painted before.
    for (int step = 1; step <= 40; ++step)
        paintedAt(0.5 + step / 100.0);
    const double grown = heapInUse() - before;
    forgetUnheldFonts();
    EXPECT_GT(grown, 500'000);
    EXPECT_LT(heapInUse() - before, grown / 4);
    EXPECT_EQ(paintedAt(0.5), small);
}

TEST_F(TextTest, SizesThatNoLayoutHeldForAWhileGoOnceAFewAreAndComeBackTheSame) {
    const auto painted = [](const TextField& field) {
        BitmapData picture(200, 100, true, 0);
        // Off the pixel grid, as a window's entrance paints it.
        picture.draw(field, {.matrix = Matrix::scaling(0.9375, 0.9375)});
        return picture.getVector(picture.rect());
    };
    const std::string text = "Fresh bread, plum pies & 1234567890 crumbs!";
    // The field dies when the call returns, so afterwards nothing from here holds a layout at that
    // size any more.
    const auto paintedAlone = [&](double size) {
        const auto field = std::make_shared<TextField>();
        field->setSize(200, 100);
        field->setDefaultTextFormat({.size = size});
        field->setText(text);
        return painted(*field);
    };
    _field.setInput(true);
    _field.setText(text);
    const auto alone = paintedAlone(20);
    root().tap({117, 10});
    ASSERT_EQ(root().focus(), &_field);
    const int tapped = _field.caretIndex();
    const auto held = painted(_field);
    const auto later = [] { platform::Time::advance(std::chrono::minutes(3)); };
    // The first emptying lists the faces of the machine for good.
    for (double size = 31; size <= 33; ++size)
        paintedAlone(size);
    later();
    forgetUnheldFonts();
    ASSERT_EQ(unheldLayoutFonts(), 0u);

    // The pictures get their full size before the first heap reading. Otherwise their own 5 *
    // 20,000 * 4 = 400,000 bytes would count as growth and hide what the fonts take.
    std::vector<std::vector<std::uint32_t>> pictures(5, std::vector<std::uint32_t>(200 * 100));
    const double before = heapInUse();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i] = paintedAlone(21 + double(i));
    const double kept = heapInUse() - before;
    // Kept for a window that may open again soon.
    forgetUnheldFonts();
    EXPECT_EQ(unheldLayoutFonts(), 5u);
    later();
    forgetUnheldFonts();
    EXPECT_EQ(unheldLayoutFonts(), 0u);
    EXPECT_GT(kept, 100'000);
    EXPECT_LT(heapInUse() - before, kept / 4);

    // A field laid out before keeps its glyphs and positions, and fields laid out after paint as they did.
    EXPECT_EQ(painted(_field), held);
    // Moves the caret away, so that the tap has to find its old place again from the kept
    // positions.
    _field.setSelection(0, 0);
    root().tap({117, 10});
    EXPECT_EQ(_field.caretIndex(), tapped);
    EXPECT_EQ(paintedAlone(20), alone);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(paintedAlone(21 + double(i)), pictures[i]) << "at size " << 21 + i;

    // One size is not worth making the others again for.
    later();
    // Clears the sizes that the loop above brought back, so that size 30 is then the only one
    // unheld.
    forgetUnheldFonts();
    paintedAlone(30);
    later();
    forgetUnheldFonts();
    EXPECT_EQ(unheldLayoutFonts(), 1u);
}
#endif

} // namespace
} // namespace mirel::display
