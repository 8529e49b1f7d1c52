/*
 * Loads movie files, makes a clip of each symbol and compares its named children with those that
 * code declares for that skin. The walk goes from the movie to its symbols, their frames, their
 * children and on into nested clips. Faults are sentences gathered in one set that is passed down
 * by reference, so the same fault met twice is reported once. One test expects no faults in the
 * movies of two folders; the other feeds in a small movie with known mistakes and expects exactly
 * those.
 */
#include "uiBase/Skin.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/display/Display.h"
#include "platform/movie/Movie.h"
#include "standin/StandIn.h"
#include "support/GameTest.h"

#include <fmt/format.h>
#include <numeric>
#include <set>

namespace mirel::ui {
namespace {

using namespace display;
using Faults = std::set<std::string>;

// Counts the letters to insert, delete or replace, keeping a single row of the table: row[i] is
// the distance from the letters of from read so far to the first i letters of to. Swapped
// neighbours cost two, so "colse_btn" is 2 away from "close_btn".
std::size_t editDistance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> row(to.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (const char letter : from) {
        std::size_t diagonal = row[0]++;
        // The exchange stores the new distance and hands back the old one, which the next column
        // needs as its diagonal.
        for (std::size_t i = 1; i < row.size(); ++i)
            diagonal = std::exchange(
                row[i], std::min({row[i] + 1, row[i - 1] + 1, diagonal + (letter != to[i - 1])}));
    }
    return row.back();
}

/// The name without case, underscores and the marks of its kind.
std::string stemOf(std::string_view name) {
    std::string stem = toLower(name);
    // Marks go wherever they stand in the name, not just at its end: "yesBtn" and "yes_btn" both
    // become "yes".
    for (const char* mark : {"btn", "txt", "mc", "_"})
        stem = replaceAll(stem, mark, "");
    return stem;
}

/// Children that code knows by these names, although they resemble declared ones.
const std::set<std::string> LOOKALIKES{"plus1", "plus2", "slider_mc"};

/// A skin may lack declared children and have further ones, but not a further one that resembles one it
/// lacks.
void checkChild(const MovieClip& skin, const DisplayObject& child, Faults& faults) {
    const auto& declared = skin.declaredChildren();
    const std::string where = skin.symbolName() + "." + child.name();
    if (const auto own = std::ranges::find(declared, child.name(), &DeclaredChild::name);
        own != declared.end()) {
        // A child with a declared name is judged by its kind alone. Returning here keeps it from
        // being compared with other declared names that happen to be close.
        if (!own->accepts(child))
            faults.insert(where + " is of the wrong kind");
        return;
    }
    for (const DeclaredChild& other : declared) {
        const bool resembles =
            stemOf(other.name) == stemOf(child.name()) || editDistance(other.name, child.name()) <= 2;
        if (resembles && !skin.namedChild(other.name) && !LOOKALIKES.contains(child.name()))
            faults.insert(fmt::format("{} should be {}", where, other.name));
    }
}

/// Looks at the first frame and at every labelled one, at every depth.
void checkClip(MovieClip& clip, Faults& faults) {
    std::set<int> frames{1};
    for (const FrameLabel& label : clip.currentLabels())
        frames.insert(label.frame);

    // A child that stays over several frames is visited once. Holding shared pointers keeps
    // visited children alive, so a later child cannot get the address of an earlier one and be
    // skipped.
    std::set<std::shared_ptr<DisplayObject>> seen;
    for (const int frame : frames) {
        clip.gotoAndStop(frame);
        for (const auto& child : clip.children()) {
            if (!seen.insert(child).second)
                continue;
            // Nameless children cannot be misnamed, but the clips among them are still entered
            // below.
            if (!child->name().empty())
                checkChild(clip, *child, faults);
            if (auto* inner = dynamic_cast<MovieClip*>(child.get()))
                checkClip(*inner, faults);
        }
    }
}

Faults faultsOfMovie(std::string_view bytes) {
    const auto movie = Movie::parse(bytes);
    // An unreadable movie counts as a fault, or it would pass for one that has none.
    if (!movie)
        return {"it cannot be read"};
    Faults faults;
    for (const std::string& name : (*movie)->symbolNames())
        checkClip(*(*movie)->createClip(name), faults);
    return faults;
}

class SkinTest : public GameTest {
protected:
    SkinTest() { declareSkins(); }
};

TEST_F(SkinTest, EveryDrawnSkinKeepsToItsDeclaration) {
    int movies = 0;
    for (const std::string& folder :
         {standin::bakedContentRoot() + "/movies", platform::Application::instance().folder()}) {
        for (const std::string& file : platform::listFiles(folder)) {
            if (!file.ends_with(".movie"))
                continue;
            ++movies;
            EXPECT_EQ(faultsOfMovie(*platform::readFile(folder + "/" + file)), Faults()) << file;
        }
    }
    // Without this, folders that hold no movies would pass with nothing checked.
    EXPECT_GT(movies, 5);
}

TEST_F(SkinTest, MisnamedAndMistypedChildrenAreFound) {
    // "yesBtn" is caught by its stem, "colse_btn" by its two edits. The latter is put on state
    // "b", so it also shows that the walk goes beyond the first frame.
    EXPECT_EQ(
        faultsOfMovie(R"({"package": "p", "symbols": {"ConfirmWindow_mc": {"states": ["a", "b"], "children": [
                  {"name": "title_txt", "area": [9, 9]},
                  {"name": "yesBtn", "area": [9, 9]},
                  {"name": "colse_btn", "area": [9, 9], "on": "b"},
                  {"name": "no_btn", "area": [9, 9]},
                  {"name": "ornament", "area": [9, 9]}]}}})"),
        (Faults{"ConfirmWindow_mc.title_txt is of the wrong kind",
                "ConfirmWindow_mc.yesBtn should be yes_btn",
                "ConfirmWindow_mc.colse_btn should be close_btn"}));
}

} // namespace
} // namespace mirel::ui
