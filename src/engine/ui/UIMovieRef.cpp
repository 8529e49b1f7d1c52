/*
 * Puts off hiding a movie: `setShown` keeps it on display and records the latest request, which
 * `completeTransition` then carries out.
 */
#include "engine/ui/UIMovieRef.h"

namespace mirel::engine {

void UIMovieRef::onCreated() {
    UIElement::onCreated();
    addChildAt(_loader, 0);
}

void UIMovieRef::setShown(bool shown, bool writeState) {
    if (!shown && !getVisible() && !_deferred)
        return;
    UIElement::setShown(true, writeState);
    _deferred = {shown, writeState};
    setVisible(true);
}

void UIMovieRef::completeTransition() {
    if (const auto request = std::exchange(_deferred, std::nullopt))
        UIElement::setShown(request->shown, request->writeState);
}

void UIMovieRef::dispose() {
    // The base class sets the flag that this reads, so the test must come before its `dispose`.
    if (disposed())
        return;
    UIElement::dispose();
    _loader->removeFromParent();
    _loader->dispose();
}

} // namespace mirel::engine
