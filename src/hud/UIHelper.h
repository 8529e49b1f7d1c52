#pragma once

#include "base/Events.h"
#include "base/Geometry.h"

#include <functional>
#include <string>

namespace mirel::display {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class KeyboardEvent;
class MovieClip;
class TextField;
} // namespace mirel::display

/// Functions shared by the game's windows and widgets. Those that take a pointer do nothing for null.
namespace mirel::hud::UIHelper {

/// Shrinks the font, to 18 at the least, until the text fits with that margin beside it and 10 below. Every
/// call starts from the size and the y that the field had at the first.
void makeTextFit(display::TextField& field, double margin = 10);
void makeTextFit(display::TextField* field, double margin = 10);

/// Keeps what is typed into an input field, such as a name as long as it may be, whole in its box: the text is
/// fitted now and after each edit, rather than scrolled out of sight at its start.
void fitAsTyped(display::TextField* field, double margin = 10);

/// Sets the HTML text and makes it fit.
void setFittedText(display::TextField* field, std::string_view html, double margin = 10);

/// Like setFittedText for a text made around a name: `textOf` gives the HTML for a name. A name too long to
/// fit even at the smallest size loses its last characters to an ellipsis, so that the rest of the text shows.
void setFittedName(display::TextField* field, std::string_view name,
                   const std::function<std::string(std::string_view name)>& textOf, double margin = 10);

/// Fits every text inside the clip, unless the language is the one that the skins were drawn for.
void resizeLocalizedText(display::MovieClip* clip);

/// Makes room for the French "new" marker of a list item.
void refactorCarouselItemElements(display::MovieClip* clip);

/// Stops `icon_mc` on the frame labelled `uid`. Without one it hides the icon, and `label_txt` moves up to
/// it.
void setupIcon(display::MovieClip& clip, std::string_view uid);

bool checkForFrameLabel(const display::MovieClip& clip, std::string_view label);

/// Lets the object take taps, or not; one that takes none takes none through its children either. A button keeps
/// its children closed to the pointer: open, a press would land on its face, which the button swaps for the
/// pressed one as the press begins, and the tap would be lost.
void setTakesTaps(display::DisplayObject& object, bool on);

/// Shows the button. It gets the handler unless it has a click listener already.
void enableButton(display::MovieClip* button, const Listener& handler);
/// Takes the handler off and hides the button.
void disableButton(display::MovieClip* button, const Listener& handler);
/// Takes the handler off and shows that frame, or hides a button that lacks it.
void disableButtonGotoFrameLabel(display::MovieClip* button, const Listener& handler, std::string_view label);

/// Scales the object until its longer side is `scale` times that side of the rectangle.
void fitToRect(display::DisplayObject& object, const Rectangle& rectangle, double scale = 0.9);

/// Makes the object, whose origin is its corner, the only child of the container, centred in the box that the
/// container's children filled.
void centerDisplayObjectWithinContainer(display::DisplayObject& object,
                                        display::DisplayObjectContainer& container, bool scaleToFit = true,
                                        double scale = 0.9);

/// Makes the picture the only child of a holder, as wide as the holder and at full resolution. Answers false,
/// and changes nothing, without a picture or a holder that has a size.
bool fillHolder(display::DisplayObjectContainer* holder, const std::shared_ptr<display::BitmapData>& picture);

/// Adds a frame around the object's bounds to `parent`.
void drawBounds(const display::DisplayObject& object, display::DisplayObjectContainer& parent,
                std::uint32_t color = 0);

} // namespace mirel::hud::UIHelper

namespace mirel::hud {

/// Shows in `counter` how long the text of `input` will be once the key that is going down has been typed.
class TextInputCountUpdater {
public:
    TextInputCountUpdater(const display::KeyboardEvent& key, display::TextField& input,
                          display::TextField& counter, unsigned max);
};

} // namespace mirel::hud
