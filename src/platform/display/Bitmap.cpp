/*
 * Keeps a display object registered with the picture it shows, so that a change to the picture
 * reaches `contentChanged`. A new picture moves the registration, and the destructor ends it, for
 * the picture holds a plain pointer to its viewer.
 */
#include "platform/display/Bitmap.h"

#include "platform/display/Canvas.h"

namespace mirel::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, bool smoothing) : _smoothing(smoothing) {
    setBitmapData(std::move(bitmapData));
}

Bitmap::~Bitmap() {
    if (_bitmapData)
        _bitmapData->removeViewer(*this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> bitmapData) {
    if (_bitmapData)
        _bitmapData->removeViewer(*this);
    _bitmapData = std::move(bitmapData);
    if (_bitmapData)
        _bitmapData->addViewer(*this);
    contentChanged();
}

void Bitmap::setSmoothing(bool smoothing) {
    _smoothing = smoothing;
    contentChanged();
}

Rectangle Bitmap::contentBounds() const {
    return _bitmapData ? _bitmapData->rect() : Rectangle();
}

void Bitmap::paintContent(cairo_t* cairo) const {
    // With no picture the bounds are empty too, so the null pointer is not followed below.
    if (contentBounds().isEmpty())
        return;
    const SavedState saved(cairo);
    setSourcePixels(cairo, _bitmapData->premultiplied(), _smoothing);
    addRectangle(cairo, contentBounds());
    cairo_fill(cairo);
}

Revision Bitmap::contentRevision() const {
    return _bitmapData ? _bitmapData->revision() : DisplayObject::contentRevision();
}

} // namespace mirel::display
