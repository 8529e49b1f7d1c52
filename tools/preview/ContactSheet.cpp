/*
 * Lays captioned clips out from left to right in wrapping rows on one sprite, then rasterises that
 * sprite into a PNG. Each clip added moves a pen and a row bottom that the next one starts from,
 * so the order of calls is the order on the sheet. Drawing measures whatever has been added by
 * then. One depth-first walk serves both the optional outlines and the text listing of a tree.
 */
#include "ContactSheet.h"

#include "platform/Files.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

#include <cmath>
#include <functional>

namespace mirel::preview {
namespace {

using namespace display;

constexpr double ROW_WIDTH = 1500;
constexpr double GAP = 20;
constexpr double CAPTION_HEIGHT = 22;
constexpr std::uint32_t TEXT_OUTLINE = 0x0060FF;
constexpr std::uint32_t AREA_OUTLINE = 0xFF00C0;

void visit(const DisplayObject& object, int depth,
           const std::function<void(const DisplayObject&, int)>& visitor) {
    visitor(object, depth);
    if (const auto* container = object.asContainer()) {
        for (const auto& child : container->children())
            visit(*child, depth + 1, visitor);
    }
}

// The boxes go into a new shape on the sheet, not into the clip, and are measured in the sheet's
// space, so the clip must already be placed and parented.
void outline(const DisplayObject& clip, Sprite& sheet) {
    Graphics& graphics = sheet.addNew<Shape>().graphics();
    visit(clip, 0, [&](const DisplayObject& object, int) {
        const bool isText = dynamic_cast<const TextField*>(&object);
        if (isText || dynamic_cast<const Shape*>(&object))
            graphics.lineStyle(1, isText ? TEXT_OUTLINE : AREA_OUTLINE).drawRect(object.getBounds(&sheet));
    });
}

} // namespace

void ContactSheet::add(const std::shared_ptr<DisplayObject>& clip, const std::string& caption) {
    auto& label = _sheet->addNew<TextField>();
    label.setDefaultTextFormat({.size = 14, .color = 0xFFFFFF, .bold = true});
    label.setEffects({.outlineColor = 0xC0000000, .outlineWidth = 1});
    label.setAutoSize(AutoSize::LEFT);
    label.setText(caption);

    const Rectangle extent = clip->localBounds().united(clip->treeInk());
    const double width = std::max(extent.width, label.width());
    // A pen at 1200 with a clip 400 wide would reach 1600, past 1500, so a new row starts. The
    // test for x above 0 lets a clip wider than a whole row stay on an empty one.
    if (_pen.x > 0 && _pen.x + width > ROW_WIDTH)
        _pen = {0, _rowBottom + GAP};

    label.setPosition(_pen);
    // Subtracting the extent's origin puts its visible corner at the pen: with the pen at 100 and
    // an extent from -30, the clip goes to 130.
    clip->setPosition(std::round(_pen.x - extent.x), std::round(_pen.y + CAPTION_HEIGHT - extent.y));
    _sheet->addChild(clip);
    if (_outlines)
        outline(*clip, *_sheet);
    _pen.x += width + GAP;
    _rowBottom = std::max(_rowBottom, _pen.y + CAPTION_HEIGHT + extent.height);
}

platform::PixelBuffer ContactSheet::draw(double scale, std::uint32_t background) const {
    const Rectangle area = _sheet->localBounds().inflated(GAP, GAP);
    const auto side = [&](double length) {
        // The scale is not adjusted when a side is clamped, so a sheet beyond the limit is
        // cropped, not shrunk.
        return std::clamp(toInt(length * scale), 1, platform::MAX_IMAGE_SIDE);
    };
    BitmapData picture(side(area.width), side(area.height), false, background);
    picture.draw(*_sheet, {Matrix::translation(-area.x, -area.y).then(Matrix::scaling(scale, scale))});
    return picture.image();
}

void ContactSheet::write(const std::string& path, double scale, std::uint32_t background) const {
    const auto png = platform::encodePng(draw(scale, background));
    if (const auto written = platform::writeFile(path, png, platform::Durability::DISPOSABLE); !written)
        throw std::runtime_error(written.error());
}

std::string describeTree(const DisplayObject& root) {
    std::string lines;
    visit(root, 0, [&](const DisplayObject& object, int depth) {
        // The children of a skipped object are still visited at their own depth, so the
        // indentation can jump by more than one step.
        if (depth > 0 && object.name().empty())
            return;
        const Rectangle box = object.getBounds(&root);
        const auto* clip = dynamic_cast<const MovieClip*>(&object);
        lines += fmt::format("{:{}}{} ({}) {:.0f},{:.0f} {:.0f}x{:.0f}\n", "", 2 * depth, object.name(),
                             clip ? clip->symbolName() : "text", box.x, box.y, box.width, box.height);
    });
    return lines;
}

} // namespace mirel::preview
