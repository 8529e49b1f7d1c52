#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

namespace mirel::display {

/// Shows a `BitmapData`, and its later changes. Taps anywhere on its rectangle are its parent's.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, bool smoothing = true);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return _bitmapData; }
    void setBitmapData(std::shared_ptr<BitmapData> bitmapData);

    bool smoothing() const { return _smoothing; }
    void setSmoothing(bool smoothing);

    Rectangle contentBounds() const override;
    void paintContent(cairo_t* cairo) const override;
    Revision contentRevision() const override;

private:
    std::shared_ptr<BitmapData> _bitmapData;
    bool _smoothing;
};

} // namespace mirel::display
