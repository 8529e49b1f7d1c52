#pragma once

#include "platform/ImageCodec.h"
#include "platform/display/Sprite.h"

namespace mirel::preview {

/// Lays clips out in rows, each under its caption, and draws them as one picture.
class ContactSheet {
public:
    explicit ContactSheet(bool outlines) : _outlines(outlines) {}

    void add(const std::shared_ptr<display::DisplayObject>& clip, const std::string& caption);
    platform::PixelBuffer draw(double scale, std::uint32_t background) const;
    /// Draws it into a PNG file; throws when the file cannot be written.
    void write(const std::string& path, double scale, std::uint32_t background) const;

private:
    std::shared_ptr<display::Sprite> _sheet = create<display::Sprite>();
    Point _pen;
    double _rowBottom = 0;
    bool _outlines;
};

/// One line for the object and for each named descendant, with its bounds in the object's space.
std::string describeTree(const display::DisplayObject& root);

} // namespace mirel::preview
