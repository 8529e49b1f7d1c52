/*
 * Checks movies described in JSON, from their text to the clips they make. Text goes through
 * Movie::parse or the library, clips are made by symbol name, and frames and input are then
 * stepped by hand and compared with worked positions. Further tests cover movies whose outline is
 * recorded beforehand and which are read on first use, and the bundler that folds imports and
 * loose files into one text. The library, the recorded outlines and the movies already read are
 * reached through static calls, so the order of calls within a test matters.
 */
#include "DisplayTest.h"
#include "platform/AmbientSteps.h"
#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/Random.h"
#include "platform/display/SvgArt.h"
#include "platform/movie/MovieBundler.h"

#include <fmt/format.h>

namespace mirel::display {
namespace {

using MovieTest = DisplayTest;

// Each slot is tied to its clip and looks for a child by name. No movie here has an absent_mc,
// which shows what an unfilled slot does: it tests false and throws when used.
struct Tab_mc : MovieClip {
    Slot<TextField> label_txt{this, "label_txt"};
    Slot<> icon_mc{this, "icon_mc"};
    Slot<> absent_mc{this, "absent_mc"};
};

TEST_F(MovieTest, SlotsFollowTheFramesAndOutliveRemovalByCode) {
    auto& library = MovieLibrary::instance();
    // Ties the C++ class to the symbol name, so that RedTab_mc, which only names Tab_mc as its
    // base, is made as a Tab_mc too.
    library.declare<Tab_mc>("Tab_mc");
    ASSERT_TRUE(library.load(R"({"package": "art", "symbols": {"RedTab_mc": {"base": "Tab_mc"},
        "Tab_mc": {"states": ["active", "not active"], "children": [
            {"name": "label_txt", "text": "on", "size": [50, 20], "on": "active"},
            {"name": "icon_mc", "area": [10, 10]},
            {"name": "label_txt", "text": "off", "size": [50, 20], "on": "not active"}]}}})"));
    // Without its package the name finds nothing, although a class is declared under it.
    EXPECT_FALSE(library.createClip("Tab_mc"));
    const auto tab = library.createClip<Tab_mc>("art.RedTab_mc");
    ASSERT_TRUE(tab);
    // A clip of states must stand still: if it played, three steps through its two frames would
    // end on the second, with the text "off".
    runFrames(3);
    EXPECT_EQ(tab->label_txt->text(), "on");
    EXPECT_FALSE(tab->absent_mc);
    EXPECT_THROW(tab->absent_mc->play(), std::logic_error);

    MovieClip* icon = tab->icon_mc;
    // A frame past the end means the last one, here the second of two.
    tab->gotoAndStop(99);
    EXPECT_EQ(tab->currentLabel(), "not active");
    // Two children share the name label_txt, one for each state, and the slot now gives the other
    // one.
    EXPECT_EQ(tab->label_txt->text(), "off");
    // The icon, listed before this label, is at index 0 now that the first label is gone.
    EXPECT_EQ(tab->getChildIndex(tab->label_txt), 1);

    // Once code has removed a child, going back a frame must not bring it back. The slot still
    // holds the same object, only without a place in the clip.
    tab->removeChild(tab->icon_mc);
    tab->prevFrame();
    runFrames();
    EXPECT_EQ(tab->icon_mc.get(), icon);
    EXPECT_FALSE(tab->getChildByName("icon_mc"));
    // A new instance is built from the symbol, so the removal in this clip does not carry over.
    EXPECT_TRUE(std::dynamic_pointer_cast<Tab_mc>(tab->newInstance())->icon_mc->parent());
}

TEST_F(MovieTest, SpansMoveWhatCodeHasNotSet) {
    const auto clip = play(R"({"root": {"frames": 12, "children": [
        {"name": "dot", "area": [10, 10], "keys": {"11": {"x": 100, "alpha": 0}}},
        {"name": "pulse", "area": [10, 10], "pivot": [5, 5], "keys": {"3": {"scale": 3, "ease": "hold"}}}]}})");
    auto& dot = clip->require("dot");
    runFrames();
    // With "hold" the scale stays at 1 until frame 3 instead of growing on the way there.
    EXPECT_EQ(clip->require("pulse").width(), 10);
    runFrames(4);
    // Five steps from frame 1 reach frame 6, halfway to the key at 11, so x is half of 100.
    EXPECT_EQ(dot.x(), 50);
    // Scaled by 3 about its pivot (5, 5), the square begins at 5 - 3 * 5 = -10 and is 30 wide.
    EXPECT_EQ(clip->require("pulse").getBounds(clip.get()), Rectangle(-10, -10, 30, 30));

    // Setting x takes only x away from the keys. Seven more frames go from 6 past 12 round to 1,
    // where alpha is back at 1 but x is still 7.
    dot.setX(7);
    runFrames(7);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(dot.x(), 7);
    EXPECT_EQ(dot.alpha(), 1);
}

/// A slow bob under a scaled parent that stands at a fraction of a pixel: the child moves from its rest by
/// whole pixels of the screen, only in the frames of ambient steps, and keeps close to its curve; a jump
/// places it at once.
TEST_F(MovieTest, PixelStepsMoveByWholePixelsOfTheScreenInTheSharedFrames) {
    auto& parent = root().addNew<Sprite>();
    parent.setPosition(10.3, 20.6);
    parent.setScale(0.37, 0.37);
    const auto clip = play(R"({"root": {"frames": 80, "children": [
        {"name": "bob", "area": [10, 10], "at": [3, 5], "pixelSteps": true,
         "keys": {"40": {"y": -10, "ease": "inOut"}, "80": {"y": 5, "ease": "inOut"}}},
        {"name": "free", "area": [10, 10], "at": [3, 5],
         "keys": {"40": {"y": -10, "ease": "inOut"}, "80": {"y": 5, "ease": "inOut"}}}]}})");
    parent.addChild(clip);
    auto& bob = clip->require("bob");
    const auto& free = clip->require("free");
    int moves = 0;
    double lowest = 0;
    for (int frame = 0; frame < 160; ++frame) {
        const double before = bob.y();
        runFrames();
        // Turns the distance from the rest position, y = 5, into screen pixels. It is measured
        // from the rest because the parent itself stands at a fraction, 20.6.
        const double pixels = (bob.y() - 5) * 0.37;
        EXPECT_NEAR(pixels, std::round(pixels), 1e-9) << "frame " << frame;
        EXPECT_EQ(bob.x(), 3);
        lowest = std::min(lowest, pixels);
        // The checks below hold for moves, so frames in which the child stands still are passed
        // over.
        if (bob.y() == before)
            continue;
        ++moves;
        EXPECT_TRUE(platform::AmbientSteps::now()) << "frame " << frame;
        // The twin has the same keys without pixelSteps and so gives the exact curve, from which
        // rounding may stray by half a pixel at most.
        EXPECT_LE(std::abs(pixels - (free.y() - 5) * 0.37), 0.5) << "frame " << frame;
    }
    // Up by 15 units of 0.37 pixels and down again, twice: a step for each whole pixel on the way.
    EXPECT_EQ(lowest, -6);
    // Four trips of six pixels make about 24 steps, and the lower bound leaves some room. The
    // upper bound allows one move for each shared step in the 160 frames.
    EXPECT_GE(moves, 20);
    EXPECT_LE(moves, 160 / platform::AmbientSteps::FRAMES);

    // A jump puts it where that frame has it, whether or not the frame is a step.
    clip->gotoAndStop(40);
    // Frame 40 has y = -10, again 5.55 pixels above the rest. The rounded 6 pixels are turned back
    // into the parent's units, about 16.2.
    EXPECT_EQ(bob.y(), 5 - 6 / 0.37);
}

TEST_F(MovieTest, AButtonRunsItsScriptsAndFollowsThePointer) {
    // Frames 1 to 5 are the rest state. From 6 the clip plays on, and frame 15 sends it back to
    // 10, so the over state goes round until the pointer does something else.
    const auto button = play(R"({"root": {
        "labels": {"_up": 1, "_over": 6, "over2": 10, "_down": 16, "_disabled": 17},
        "scripts": {"1": [{"buttonMode": true}, {"mouseChildren": false}, {"hitArea": "hit_mc"}, {"glow": "label"}, "play"],
                    "5": "stop", "6": "play", "15": {"goto": "over2"}, "_down": {"move": "label", "to": [20, 25]}},
        "children": [{"name": "hit_mc", "area": [40, 40]}, {"name": "label", "text": "Go", "size": [90, 20]}]}})");
    root().addChild(button);
    runFrames(20);
    EXPECT_EQ(button->currentFrame(), 5);
    // The point lies on the label, which is 90 wide, but outside the 40 by 40 hit area that alone
    // takes the pointer.
    EXPECT_EQ(root().targetAt({80, 10}), nullptr);

    root().handleInput(Input::move({10, 10}));
    runFrames(31);
    EXPECT_TRUE(button->isPlaying());
    EXPECT_EQ(button->currentLabel(), "over2");
    root().handleInput(Input::press({10, 10}));
    // No frame is run between press and check: the script of "_down" must have run as part of the
    // jump.
    EXPECT_EQ(button->require("label").position(), Point(20, 25));
    // Releasing far outside the button leads straight to the up state, not back to the over state.
    root().handleInput(Input::release({300, 300}));
    EXPECT_EQ(button->currentFrame(), 1);
    // The glow is set in frame 1, which has now been entered twice. It must not be added a second
    // time.
    EXPECT_EQ(button->require("label").filters().size(), 1u);

    button->gotoAndStop("_disabled");
    // The point is inside the hit area, yet a disabled button must stay on its frame.
    root().tap({10, 10});
    EXPECT_EQ(button->currentFrame(), 17);
}

TEST_F(MovieTest, JumpsMayBeRandomAndRingsOfThemEnd) {
    // With a random number this close to 1 the jump must land on the last of the 150 frames from
    // 20 to 169, so the upper end is part of the range.
    platform::Random::replace({this, [] { return 0.999; }});
    EXPECT_EQ(play(R"({"root": {"scripts": {"1": {"random": [20, 169]}}}})")->currentFrame(), 169);
    // Frames 1 and 2 send the clip to each other without end. The test can finish only if one step
    // follows a limited number of jumps.
    const auto ring = play(R"({"root": {"scripts": {"1": [{"goto": 2}, {"goto": 2}], "2": {"goto": 1}}}})");
    runFrames(3);
    EXPECT_TRUE(ring->isPlaying());
}

TEST_F(MovieTest, ParametersRepeatsAndExpressions) {
    // "size" fills both w and h, so each repeated cell has half = 10. In the repeats i counts from
    // 0 and n from 1, and "item" is the list's entry.
    const auto clip =
        play(R"({"values": {"gap": 4}, "styles": {"big": {"size": 30, "color": "{mix(#000, #fff, 0.5)}"}},
        "symbols": {"cell": {"params": {"w": 1, "h": 1, "label": ""}, "let": {"half": "{w / 2}"}, "children": [
            {"svg": "<circle cx='{half}' cy='{half}' r='{half}'/>"},
            {"name": "{label}_txt", "if": "{label}", "text": "{{{label}}", "style": "big", "size": [5, 5]}]}},
        "root": {"children": [{"name": "cell{n}", "each": ["", "b"], "use": "cell", "size": 20, "label": "{item}",
                               "at": ["{i * (20 + gap)}", "{n > 1 ? -3 : 0}"]},
                              {"name": "wide", "use": "cell", "w": 6, "at": [0, 50], "children": [{"area": ["{half * 4}", 1]}]}]}})");
    // Children added where a symbol is used see its parameters: w = 6 gives half = 3 and an area
    // 12 wide, more than the circle's 6.
    EXPECT_EQ(clip->findClip("wide")->width(), 12);
    // The first item is empty, so "if" leaves the text out and only the circle remains.
    EXPECT_EQ(clip->findClip("cell1")->numChildren(), 1);
    // For the second cell i = 1 and n = 2, which gives x = 1 * (20 + 4) = 24 and y = -3.
    EXPECT_EQ(clip->findClip("cell2")->getBounds(clip.get()), Rectangle(24, -3, 20, 20));
    // Two opening braces stand for one plain brace. Then {label} becomes b, and the last brace is
    // left as it is.
    EXPECT_EQ(clip->findText("cell2.b_txt")->text(), "{b}");
    EXPECT_EQ(clip->findText("cell2.b_txt")->textColor(), 0x808080u);
    EXPECT_TRUE(clip->hitTestPoint({10, 10}, true));
    // The corner point is about 12.7 from the centre (10, 10), beyond the radius of 10, so the
    // shape is tested and not its box.
    EXPECT_FALSE(clip->hitTestPoint({1, 1}, true));
}

TEST_F(MovieTest, MalformedMoviesAreErrorsThatSayWhy) {
    std::string doubling = R"("v0": "xxxxxxxx")";
    std::string nesting = R"("s0": {})";
    // Each value holds the one before it twice, so v37 would have 8 * 2^37 characters. Each symbol
    // holds nine of the one before, about 9^37 in all. Both must be refused before they are built
    // in full.
    for (int i = 1; i < 38; ++i) {
        doubling += fmt::format(R"(, "v{}": "{{v{}}}{{v{}}}")", i, i - 1, i - 1);
        nesting += fmt::format(R"(, "s{}": {{"children": [{{"use": "s{}", "repeat": 9}}]}})", i, i - 1);
    }
    const auto withChild = [](std::string_view child) {
        return fmt::format(R"({{"root": {{"children": [{}]}}}})", child);
    };
    // Pairs a movie with a part of the message it must give. Some parts name the place as well,
    // such as "root: bg:", since an author needs to find the fault. The 9999 open brackets must
    // end in an error and not in an exhausted stack.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"symbols": {"a": {"child)", "parse error"},
        {"[]", "no object"},
        {R"({"symbols": {"a": {"children": [{"use": "b"}]}, "b": {"children": [{"use": "a"}]}}})",
         "contains itself"},
        {R"({"symbols": {"a": {"base": "a"}}})", "its own base"},
        {R"({"symbols": {"a": {"frames": 1e9}}})", "a: 1000000000 is no frame"},
        {R"({"symbols": {"a": {"scripts": {"1": "exit"}}}})", "no object"},
        {R"({"bitmaps": {"a": "AAAA"}})", "a: "},
        {"{\"values\": {" + doubling + "}}", "too large"},
        {"{\"symbols\": {" + nesting + "}}", "too many"},
        {withChild(R"({"name": "bg", "area": [1, 1], "alhpa": 0})"), "root: bg: unknown key \"alhpa\""},
        {withChild(R"({"use": "nothing"})"), "unknown symbol"},
        {withChild(R"({"svg": "<g>"})"), "malformed SVG"},
        {withChild(R"({"area": [1, 1], "on": "missing"})"), "no frame or label"},
        {withChild(R"({"area": ["{1 / 0}", 1]})"), "no number"},
        {withChild(R"({"area": [1, 1], "name": "a", "mask": "a"})"), "mask of its own"},
        {withChild(R"({"area": "{)" + std::string(9999, '(') + "}\"}"), "cannot read"},
    };
    for (const auto& [movie, reason] : cases)
        EXPECT_THAT(Movie::parse(movie).error(), testing::HasSubstr(reason));
}

TEST_F(MovieTest, TheSameBytesAreReadOnceAndOthersAgain) {
    const std::string bytes = R"({"package": "p", "symbols": {"Dot_mc": {"children": [{"area": [4, 4]}]}}})";
    const auto first = Movie::parse(bytes);
    ASSERT_TRUE(first);
    // Compares the movies themselves and not their contents: the second call must hand out the
    // very same object.
    EXPECT_EQ(*Movie::parse(bytes), *first);

    std::string other = bytes;
    // The first 4 in the text is the width of the area. The length stays the same, so only the
    // contents tell the two texts apart.
    other[other.find('4')] = '6';
    const auto changed = Movie::parse(other);
    ASSERT_TRUE(changed);
    EXPECT_NE(*changed, *first);
    EXPECT_EQ((*changed)->createClip("p.Dot_mc")->localBounds(), Rectangle(0, 0, 6, 4));

    std::string broken = bytes;
    broken.pop_back();
    // Asked twice, because a failure must not be remembered and then handed out as a movie.
    EXPECT_FALSE(Movie::parse(broken));
    EXPECT_FALSE(Movie::parse(broken));
}

TEST_F(MovieTest, AMovieThatTheBakerCheckedIsReadWhenItIsFirstUsed) {
    const std::string dot = platform::base64Encode(platform::encodePng({2, 1, 0x80FF0000}));
    // Left open by two braces on purpose: one use closes it at once, the other first adds a broken
    // symbol.
    const std::string sound = R"({"package": "p", "values": {"ink": "#204060"}, "bitmaps": {"Dot": ")" + dot +
                              R"("}, "symbols": {
        "frame": {"params": {"w": 10, "h": 10}, "children": [{"rect": ["{w}", "{h}"], "fill": "{ink}"}]},
        "Card_mc": {"states": ["up", "down"], "children": [{"name": "bg", "use": "frame", "size": [30, 20]},
            {"name": "label_txt", "text": "Plums", "size": [30, 12], "at": [0, 4]}]})";
    const std::string checked = sound + R"(, "Broken_mc": {"children": [{"use": "nothing"}]}}})";
    // Breaks off in the middle, so any attempt to read it must fail. That shows below when reading
    // takes place.
    const std::string unreadable = R"({"package": "q", "symbols": {"A_mc": )";
    const Value outline = Value::map({{"package", "p"},
                                      {"symbols", Value(Strings{"p.frame", "p.Card_mc", "p.Broken_mc"})},
                                      {"bitmaps", Value(Strings{"p.Dot"})}});
    const auto whole = Movie::parse(sound + "}}");
    ASSERT_TRUE(whole);
    EXPECT_EQ((*whole)->symbolNames(), (Strings{"p.frame", "p.Card_mc"}));
    // Has to come before the outline is recorded: read whole, this text is refused for its broken
    // symbol. The failure must not stand in the way of the later parse either.
    EXPECT_THAT(Movie::parse(checked).error(), testing::HasSubstr("unknown symbol"));

    // Outlines are filed under the digest of the exact bytes, which is how parse recognises a
    // movie that it need not read yet.
    Movie::trustChecked(toJson(Value::map(
        {{Movie::digestOf(checked), outline},
         {Movie::digestOf(unreadable), Value::map({{"package", "q"}, {"symbols", Value(Strings{"q.A_mc"})}})}})));
    const auto lazy = Movie::parse(checked);
    ASSERT_TRUE(lazy);
    EXPECT_EQ((*lazy)->outline(), outline);
    EXPECT_TRUE((*lazy)->exports("p.Card_mc"));
    const auto ours = (*lazy)->createClip("p.Card_mc");
    const auto theirs = (*whole)->createClip("p.Card_mc");
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->localBounds(), theirs->localBounds());
    EXPECT_EQ(ours->totalFrames(), 2);
    EXPECT_EQ(ours->findText("label_txt")->text(), "Plums");
    EXPECT_EQ((*lazy)->createBitmapData("p.Card_mc")->getPixel32(5, 2),
              (*whole)->createBitmapData("p.Card_mc")->getPixel32(5, 2));
    // The point (5, 2) lies above the label, which begins at y = 4, so it shows the frame's fill
    // taken from the value "ink".
    EXPECT_EQ((*lazy)->createBitmapData("p.Card_mc")->getPixel32(5, 2), 0xFF204060);
    EXPECT_EQ((*lazy)->createBitmapData("p.Dot")->getPixel32(1, 0), 0x80FF0000);
    // A fault that the baker would have found only leaves that symbol out.
    EXPECT_FALSE((*lazy)->createClip("p.Broken_mc"));
    EXPECT_TRUE((*lazy)->createClip("p.frame"));

    // Nothing of a checked movie is read before it is used.
    const auto unread = Movie::parse(unreadable);
    ASSERT_TRUE(unread);
    // The outline alone answers this. Making the clip is what forces the read, which fails and
    // gives nothing.
    EXPECT_TRUE((*unread)->exports("q.A_mc"));
    EXPECT_FALSE((*unread)->createClip("q.A_mc"));

    // Other bytes are read whole.
    std::string changed = checked;
    // One letter, the P of Plums, is enough to change the digest, so the recorded outline no
    // longer applies.
    changed[changed.find("Plums")] = 'G';
    EXPECT_THAT(Movie::parse(changed).error(), testing::HasSubstr("unknown symbol"));
}

TEST_F(MovieTest, ACheckedMovieLongUnaskedGoesBackToItsBytesAndIsReadWholeAgain) {
    const std::string dot = platform::base64Encode(platform::encodePng({2, 1, 0x8000FF00}));
    const std::string bytes = R"({"package": "kept", "bitmaps": {"Dot": ")" + dot + R"("}, "symbols": {
        "Sign_mc": {"states": ["up", "down"], "children": [{"rect": [24, 10], "fill": "#603010"},
            {"name": "label_txt", "text": "Pears", "size": [24, 10]}]}}})";
    Movie::trustChecked(toJson(Value::map({{Movie::digestOf(bytes),
                                            Value::map({{"package", "kept"},
                                                        {"symbols", Value(Strings{"kept.Sign_mc"})},
                                                        {"bitmaps", Value(Strings{"kept.Dot"})}})}})));
    const auto movie = Movie::parse(bytes);
    ASSERT_TRUE(movie);
    const auto before = (*movie)->createClip("kept.Sign_mc");
    ASSERT_TRUE(before);
    // Moves the clock on before reading it, so the moment returned is later than whatever was
    // asked for until then.
    const auto after = [] {
        platform::Time::advance(std::chrono::seconds(1));
        return platform::Time::uptimeMs();
    };

    // Asked for since the moment, it stays read; not since, it goes, and once only.
    const double asked = platform::Time::uptimeMs();
    after();
    Movie::forgetReadUnaskedSince(asked);
    // The call before has cleared whatever was older. Zero here means that this movie, asked for
    // at that moment, was not let go.
    EXPECT_EQ(Movie::forgetReadUnaskedSince(asked), 0u);
    EXPECT_GE(Movie::forgetReadUnaskedSince(after()), 1u);
    EXPECT_EQ(Movie::forgetReadUnaskedSince(after()), 0u);

    // What was made of it does not need it; what is made anew is the same.
    EXPECT_EQ(before->findText("label_txt")->text(), "Pears");
    // The movie object is still the one parsed at the start. Asking it for a clip makes it read
    // its bytes again, so the next call has one movie to let go.
    const auto again = (*movie)->createClip("kept.Sign_mc");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->localBounds(), before->localBounds());
    EXPECT_EQ(again->totalFrames(), 2);
    EXPECT_EQ(again->findText("label_txt")->text(), "Pears");
    EXPECT_EQ(Movie::forgetReadUnaskedSince(after()), 1u);
    EXPECT_EQ((*movie)->createBitmapData("kept.Dot")->getPixel32(1, 0), 0x8000FF00);
    // Only the bitmap asked for above needed a read, and the one counted next is that read.
    EXPECT_TRUE((*movie)->exports("kept.Sign_mc"));
    EXPECT_EQ(Movie::forgetReadUnaskedSince(after()), 1u);

    // A movie read whole at once has no bytes to go back to.
    ASSERT_TRUE(Movie::parse(R"({"package": "whole", "symbols": {"A_mc": {"children": [{"area": [2, 2]}]}}})"));
    EXPECT_EQ(Movie::forgetReadUnaskedSince(after()), 0u);
}

TEST_F(MovieTest, BundlingMakesAMovieSelfContained) {
    // ASSERT_TRUE leaves only this lambda when it fails, so the test goes on with the failure
    // noted.
    const auto write = [&](const std::string& name, std::string_view bytes) {
        ASSERT_TRUE(platform::writeFile(tempDir() + "/" + name, bytes, platform::Durability::DISPOSABLE));
    };
    write("kit/icons/coin.svg",
          "<svg xmlns='http://www.w3.org/2000/svg' viewBox='-8 -8 16 16'><circle r='8'/></svg>");
    // The kit has a comment and a trailing comma, both of which the bundler must accept. Its
    // picture path is relative to the kit's own folder and is complete only once id is filled in.
    write("kit/kit.json", R"({ // shared
        "symbols": {"icon": {"params": {"id": "coin"}, "children": [{"svg": "icons/{id}.svg", "size": 32},]}}})");
    write("dot.png", platform::encodePng({2, 1, 0x80FF0000}));
    write("a.movie.json", R"({"package": "p", "import": "kit/kit.json", "bitmaps": {"Dot": "dot.png"},
        "symbols": {"Coin_mc": {"base": "icon"}}})");
    write("ring.movie.json", R"({"import": "./ring.movie.json"})");

    // The parser gets nothing but text here, so the drawing, the bitmap and the imported symbol
    // must all be inside it.
    const auto movie = *Movie::parse(*bundleMovie(tempDir() + "/a.movie.json"));
    // An imported symbol can serve as a base without becoming one of the movie's own exports.
    EXPECT_FALSE(movie->exports("p.icon"));
    // The view box is 16 wide and the size 32, so the circle is doubled and runs from -16 to 16.
    EXPECT_EQ(movie->createClip("p.Coin_mc")->localBounds(), Rectangle(-16, -16, 32, 32));
    // The bitmap starts at the corner of the bounds, so (16, 1) is the point (0, -15), just inside
    // the top of the circle and black by SVG's default fill.
    EXPECT_EQ(movie->createBitmapData("p.Coin_mc")->getPixel32(16, 1), 0xFF000000);
    EXPECT_EQ(movie->createBitmapData("p.Dot")->getPixel32(1, 0), 0x80FF0000);
    EXPECT_THAT(bundleMovie(tempDir() + "/ring.movie.json").error(), testing::HasSubstr("imports itself"));
}

TEST_F(MovieTest, BundlingMeasuresEachLooseDrawingForTheGameToFindUnmeasured) {
    const auto write = [&](const std::string& name, std::string_view bytes) {
        ASSERT_TRUE(platform::writeFile(tempDir() + "/" + name, bytes, platform::Durability::DISPOSABLE));
    };
    // Loose drawings of a symbol at its own size and placed at two others, a curve, and a whole document,
    // which its view box measures.
    write("inks.movie.json", R"({"package": "inks", "symbols": {
        "dot": {"params": {"r": 1}, "children": [{"svg": "<circle r='{r}' stroke='#000' stroke-width='2'/>"}]},
        "Dots_mc": {"children": [{"use": "dot", "r": 3}, {"use": "dot", "r": 5, "at": [20, 0]},
            {"svg": "<path d='M0 0 C 10 -7 20 7 30 0' stroke='#000'/>", "at": [0, 20]}]},
        "Card_mc": {"children": [{"svg": "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 4'></svg>"}]}}})");
    const std::string bytes = *bundleMovie(tempDir() + "/inks.movie.json");
    const Value inks = (*parseJson(bytes))["inks"];
    // The key comes from the drawing's text with its parameters filled in, so each radius has an
    // entry of its own.
    const auto inkOf = [&](std::string_view svg) { return inks[SvgArt::keyOf(svg)]; };
    // The four are the circle at its default radius 1, at 3 and at 5, and the curve. The whole
    // document gets no entry.
    EXPECT_EQ(inks.size(), 4u) << toJson(inks);
    // Radius 3 and half of the stroke width of 2 reach 4 from the centre, which makes a box 8
    // wide.
    EXPECT_EQ(inkOf("<circle r='3' stroke='#000' stroke-width='2'/>"), Value::list({-4, -4, 8, 8}));
    EXPECT_EQ(inkOf("<circle r='5' stroke='#000' stroke-width='2'/>"), Value::list({-6, -6, 12, 12}));
    EXPECT_EQ(inkOf("<path d='M0 0 C 10 -7 20 7 30 0' stroke='#000'/>").size(), 4u);
    // The top comes from the circle with radius 5, which reaches up to -6. The curve is placed 20
    // lower.
    EXPECT_EQ((*Movie::parse(bytes))->createClip("inks.Dots_mc")->localBounds().y, -6);

    // What the document says is taken as it stands, unmeasured, unless it is no sensible box.
    const auto bounds = [](std::string_view svg, const Value& ink) {
        const std::string movie = toJson(Value::map(
            {{"package", "given"},
             {"inks", Value::map({{SvgArt::keyOf(svg), ink}})},
             {"symbols",
              Value::map(
                  {{"A_mc", Value::map({{"children", Value::list({Value::map({{"svg", svg}})})}})}})}}));
        const auto read = Movie::parse(movie);
        if (!read)
            return Result<Rectangle>(read.failure());
        return Result<Rectangle>((*read)->createClip("given.A_mc")->localBounds());
    };
    // Measured, the box would be (1, 0, 6, 2), so this result can only come from the document.
    // Each case uses another x and thus another key.
    EXPECT_EQ(*bounds("<rect width='6' height='2' x='1'/>", Value::list({0, 0, 5, 5})),
              Rectangle(0, 0, 5, 5));
    // A width of 1e9 is no sensible box, so the drawing is measured after all.
    EXPECT_EQ(*bounds("<rect width='6' height='2' x='2'/>", Value::list({0, 0, 1e9, 5})),
              Rectangle(2, 0, 6, 2));
    // Three numbers are an error in the movie and not a reason to measure.
    EXPECT_THAT(bounds("<rect width='6' height='2' x='3'/>", Value::list({0, 0, 5})).error(),
                testing::HasSubstr("no list of four numbers"));
}

} // namespace
} // namespace mirel::display
