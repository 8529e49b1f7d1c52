/*
 * Turns pictures into atlases: gives them places on sheets, pastes their pixels there and
 * describes them in XML. Stills go through EfficientPacker, while frames of two or more pictures
 * go through Shelves, on sheets of their own. A sheet holds pointers into the caller's items, and
 * the layout is written into those items, so it must come before drawing, and the items must
 * outlive the sheets. With preserveSpriteSheets set, results gather in the singleton until clear
 * is called.
 */
#include "gpurenderer/textureAtlas/BundleDynamicAtlas.h"

#include "base/Numbers.h"
#include "gpurenderer/textureAtlas/EfficientPacker.h"
#include "platform/Xml.h"

namespace mirel::gpurenderer {

namespace {

constexpr int SHEET_SIDE = BundleDynamicAtlas::STATIC_SHEET_DIMENSION;

/// Lays pictures in rows, from the top left.
class Shelves {
public:
    /// Answers whether the picture ended up within a sheet's size.
    bool place(TextureItem& item) {
        auto& placement = item.placement;
        // Of three pictures 1000 wide and 50 high, the second goes to x 1001. The third would end
        // at 3002, so it starts a row at x 0, y 51. The row height returns to 0, because the new
        // row is measured by its own tallest picture.
        if (_x + placement.width > SHEET_SIDE) {
            _x = 0;
            _y += std::exchange(_rowHeight, 0);
        }
        placement.x = _x;
        placement.y = _y;
        _x += placement.width + EfficientPacker::GAP;
        _rowHeight = std::max(_rowHeight, placement.height + EfficientPacker::GAP);
        // The placement is written even when the answer is false; makeAtlas relies on this for
        // atlases taller than a sheet.
        return placement.width <= SHEET_SIDE && _y + placement.height <= SHEET_SIDE;
    }

    bool placeAll(TextureItems& items) {
        // Stops at the first picture that does not fit, which can leave an animation half placed.
        return std::ranges::all_of(items, [this](TextureItem& item) { return place(item); });
    }

private:
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
};

void layOutAnimations(BundleDynamicAtlas::Frames& frames, std::vector<Sheet>& sheets) {
    std::optional<Shelves> shelves;
    for (auto& [key, items] : frames) {
        if (items.size() < 2)
            continue;
        // Animations share the current sheet until one does not fit; earlier sheets are not tried
        // again. The failed try may have moved some items, but the fresh shelves start at the
        // corner and overwrite their placements. An animation that fails there too has no sheet
        // that could hold it.
        if (!shelves || !shelves->placeAll(items)) {
            sheets.emplace_back();
            if (!shelves.emplace().placeAll(items))
                throw std::runtime_error(
                    fmt::format("Current item: {} which is marked for preloading totally does "
                                "not fit in one 2048 x 2048 sprite sheet.",
                                key));
        }
        std::ranges::copy(pointersTo(items), std::back_inserter(sheets.back()));
    }
}

gpu::Pixels drawSheet(const Sheet& sheet) {
    const auto extent = BundleDynamicAtlas::extentOf(sheet);
    gpu::Pixels canvas(extent.width, extent.height);
    for (const auto* item : sheet)
        canvas.paste(item->graphic, item->placement.x, item->placement.y);
    return canvas;
}

AtlasPtr drawAtlas(Sheet& sheet) {
    // The two arguments may be evaluated in either order: the XML sorts the pointers, while
    // drawing goes by the placements.
    return std::make_shared<gpu::TextureAtlas>(gpu::Texture::fromPixels(drawSheet(sheet)),
                                               BundleDynamicAtlas::makeAtlasXml(sheet));
}

platform::XmlNode subTextureElement(const TextureItem& item) {
    const auto& info = item.textureInfo;
    platform::XmlNode element{.name = "SubTexture", .attributes = {{"name", info.textureName}}};
    const std::pair<const char*, int> numbers[] = {
        {"x", item.placement.x},           {"y", item.placement.y},          {"width", item.placement.width},
        {"height", item.placement.height}, {"frameX", info.frameX},          {"frameY", info.frameY},
        {"frameWidth", info.frameWidth},   {"frameHeight", info.frameHeight}};
    for (const auto& [name, number] : numbers)
        element.attributes.emplace_back(name, toText(number));

    // The attributes from here on are written when set, so a missing offset stands for 0.
    if (!info.frameName.empty())
        element.attributes.emplace_back("frameLabel", info.frameName);
    if (info.offsetX != 0)
        element.attributes.emplace_back("offsetX", toText(info.offsetX));
    if (info.offsetY != 0)
        element.attributes.emplace_back("offsetY", toText(info.offsetY));
    return element;
}

} // namespace

AtlasPtr BundledAtlasContext::getTextureAtlas(std::string_view key) const {
    const auto found = _atlases.find(key);
    return found == _atlases.end() ? nullptr : found->second;
}

void BundledAtlasContext::add(const BundledAtlasContext& other) {
    for (const auto& [key, atlas] : other._atlases)
        setTextureAtlas(key, atlas);
}

AtlasPtr BundleDynamicAtlas::makeAtlas(TextureItems& items) {
    Shelves shelves;
    for (auto& item : items)
        shelves.place(item);
    auto sheet = pointersTo(items);
    if (auto& builder = instance(); builder.preserveSpriteSheets)
        builder._atlasXmls.push_back(makeAtlasXml(sheet).toXmlString());
    return drawAtlas(sheet);
}

BundledAtlasContext BundleDynamicAtlas::makeBundledAtlas(Frames& frames) {
    BundledAtlasContext context;
    for (auto& sheet : layOutSheets(frames)) {
        // An exporting run makes no textures, and the returned context stays empty.
        if (auto& builder = instance(); builder.preserveSpriteSheets) {
            builder._canvases.push_back(drawSheet(sheet));
            builder._atlasXmls.push_back(makeAtlasXml(sheet, "image.png").toXmlString());
            continue;
        }
        // An animation's pictures share a key, as tree_3_00000 and tree_3_00001 share tree_3.
        // Since they lie on one sheet, setting the key again stores the same atlas.
        const auto atlas = drawAtlas(sheet);
        for (const auto* item : sheet)
            context.setTextureAtlas(frameKeyOfTexture(item->textureName()), atlas);
    }
    return context;
}

void BundleDynamicAtlas::clear() {
    _canvases.clear();
    _atlasXmls.clear();
}

std::vector<Sheet> BundleDynamicAtlas::layOutSheets(Frames& frames) {
    Sheet stills;
    for (auto& [key, items] : frames) {
        if (items.empty())
            throw std::runtime_error(fmt::format("Frame {} has no picture", key));
        if (items.size() == 1)
            stills.push_back(&items.front());
    }
    // The packer answers one empty sheet for an empty list, so it is not asked then.
    auto sheets = stills.empty() ? std::vector<Sheet>() : EfficientPacker().pack(stills);
    layOutAnimations(frames, sheets);
    return sheets;
}

gpu::PixelRect BundleDynamicAtlas::extentOf(const Sheet& sheet) {
    gpu::PixelRect extent;
    for (const auto* item : sheet) {
        extent.width = std::max(extent.width, item->placement.x + item->placement.width);
        extent.height = std::max(extent.height, item->placement.y + item->placement.height);
    }
    return extent;
}

platform::XmlNode BundleDynamicAtlas::makeAtlasXml(Sheet& sheet, const std::string& imagePath) {
    std::ranges::sort(sheet, {}, &TextureItem::textureName);
    platform::XmlNode atlas{.name = "TextureAtlas", .attributes = {{"imagePath", imagePath}}};
    for (const auto* item : sheet)
        atlas.children.push_back(subTextureElement(*item));
    return atlas;
}

} // namespace mirel::gpurenderer
