#pragma once

#include "base/Geometry.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace mirel::bake {

/// The SVG file of a world object, read as frames of pictures; see "World art" in docs/content.md.
class ObjectSource {
public:
    struct Frame {
        std::string label;
        int ticks = 1;
    };

    /// Throws for a malformed file.
    explicit ObjectSource(const std::string& svg);

    const std::vector<Frame>& frames() const { return _frames; }
    /// The viewBox, grown to whole pixels.
    const Rectangle& canvas() const { return _canvas; }
    /// The point of the drawing that lies on the world point of the object's tile.
    Point anchor() const;
    /// The frame that the object's icon shows, counted from 1; 0 when it has none.
    int iconFrame() const { return _document.document_element().attribute("data-icon").as_int(); }

    /// A still SVG document of that part of one picture. Frames and ticks count from 0.
    std::string picture(int frame, int tick, const Rectangle& viewBox) const;

private:
    pugi::xml_document _document;
    std::vector<Frame> _frames;
    Rectangle _canvas;
};

} // namespace mirel::bake
