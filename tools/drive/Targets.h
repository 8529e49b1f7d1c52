#pragma once

#include "base/Geometry.h"
#include "base/Value.h"

namespace mirel::display {
class DisplayObject;
class TextField;
}

/// Finds what a script names, and describes what is there. A failure says why a target cannot be had now.
namespace mirel::drive {

/// The one showing object whose dotted path of names ends in `path`.
Result<display::DisplayObject*> findShowing(const std::string& path);

/// Points of the stage at which a tap reaches its target.
Result<Point> pointOfPath(const std::string& path);
/// Names what takes the taps at the middle of a showing object.
std::string whatCovers(const std::string& path);
/// `uid` is an object's id, or the content uid of any object on screen.
Result<Point> pointOfObject(const std::string& uid);
/// Just beyond the tip of the tutorial's pointer, or on the pointer when it stands in for its object.
Result<Point> pointOfPointer();
Result<Point> pointOfTile(Point tile);
/// In a hidden-object play, one of the items named along the bottom that a tap still finds.
Result<Point> pointOfItemToFind();
/// How many items a hidden-object play still hides; none outside a play.
std::size_t itemsToFind();

/// A text as a line of a script writes it.
std::string oneLine(const display::TextField& field);
/// The text fields that show, whose text read on one line is `text`.
std::vector<const display::TextField*> showingTextsReading(std::string_view text);
/// Showing objects that listen for taps, covered or not.
std::vector<display::DisplayObject*> tappables();
/// The middles of the world's objects on screen.
std::vector<Point> worldObjectPoints();

/// The class names of the open windows, bottom to top.
Strings openWindows();
/// What the device, or on a desktop the page around the game, draws by itself over it and a player closes, top
/// first: the store's sheet and its alert, the device's alert, the offer wall, an advertisement over the
/// screen, the referral store, the page's ad overlay. Banners leave the game its taps, and are left out.
std::vector<const display::DisplayObject*> outsideScreens();
Value describeObjects();
Value describeTree();
/// The markers over the world's objects: each one's object, its box and its object's on the stage, and how far
/// it was lifted to keep clear of the others.
Value describeMarkers();
/// Fails unless no two markers overlap and each stands over its own object.
Result<void> markersApart();
/// Whether words of the field run out of its box, where they are cut off.
bool runsOut(const display::TextField& field);

} // namespace mirel::drive
