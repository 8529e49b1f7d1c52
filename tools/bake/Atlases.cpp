/*
 * Bakes the drawings of the world's objects into texture sheets. Each drawing yields pictures,
 * grouped into frames, and the frames of all objects are laid out together. A sheet is published
 * as a texture, an XML description, mask data and, where needed, particle settings. It also adds a
 * line to a list that every location receives. The steps run in a fixed order, because the layout
 * only points into the drawn objects.
 */
#include "Bakery.h"
#include "ObjectPictures.h"
#include "ObjectSource.h"
#include "Steps.h"
#include "Svg.h"
#include "foundation/IntRect.h"
#include "gpurenderer/art/ArtAsset.h"
#include "gpurenderer/textureAtlas/BundleDynamicAtlas.h"
#include "platform/Xml.h"
#include "platform/gpu/BigEndian.h"
#include "platform/gpu/CompressedTexture.h"

#include <fmt/format.h>

namespace mirel::bake {
namespace {

using gpurenderer::BundleDynamicAtlas;

/// All places share one set of sheets.
constexpr const char* SHARED_DIRECTORY = "shared";

// The pictures of all frames lie in one flat list, and the ticks of each frame tell how many of
// them belong to it. The source records which file owns the art id.
struct Object {
    std::string source;
    std::vector<ObjectSource::Frame> frames;
    std::vector<Picture> pictures;
    std::optional<platform::XmlNode> particles;
};

/// By art id.
using Objects = std::map<std::string, Object>;

/// What goes on the sheets, and what each picture's name stands for.
struct Layout {
    BundleDynamicAtlas::Frames frames;
    // These point into the Objects map, which must therefore stay alive and unchanged until the
    // last sheet is published.
    StringMap<const Picture*> pictures;
    StringMap<const Object*> objects;
};

std::optional<platform::XmlNode> readParticles(const Bakery& bakery, const std::string& svgSource) {
    // The settings lie beside the drawing: "art/objects/fire.svg" looks for
    // "art/objects/fire.pex". Most of the bake then tells particle art from other art by whether
    // this result holds a value.
    const auto source = svgSource.substr(0, svgSource.rfind('.')) + ".pex";
    if (!bakery.hasSource(source))
        return std::nullopt;
    auto config = platform::parseXml(bakery.read(source));
    if (!config || config->name != "particleEmitterConfig")
        throw std::runtime_error(fmt::format("{} is no particleEmitterConfig. {}", source, config.error()));
    config->children.insert(config->children.begin(),
                            {.name = "texture", .attributes = {{"name", stemOf(source) + ".png"}}});
    return *std::move(config);
}

// Works in two passes. The first runs in order and fixes which source owns which id. The second
// draws in parallel and adds no entries, so each worker can write to its own entry without a lock.
Objects drawObjects(Bakery& bakery) {
    const auto sources = bakery.sources("art/objects", ".svg");
    Objects objects;
    bakery.inOrder(sources, [&](const std::string& source) {
        const auto id = stemOf(source);
        // The list of atlases joins keys with commas and parts its fields with colons, so an id
        // that held either would break its line.
        if (id.find_first_of(",: ") != std::string::npos)
            throw std::runtime_error("an art id holds no comma, colon or blank");
        // The id is the bare file name, so "a/bush.svg" and "b/bush.svg" collide. The source that
        // comes first keeps the entry, and the later one gets the error.
        if (const auto [entry, added] = objects.emplace(id, Object{source}); !added)
            throw std::runtime_error(entry->second.source + " has the same art id");
    });

    const auto definitions = sharedDefinitions(bakery, ART_DEFINITIONS);
    bakery.forEach(sources, [&](const std::string& source) {
        const auto entry = objects.find(stemOf(source));
        // Passes over the sources that the first pass refused. Without the comparison, two workers
        // could fill the same entry at once.
        if (entry == objects.end() || entry->second.source != source)
            return;
        auto& [id, object] = *entry;
        const auto svg = withDefinitions(bakery.read(source), definitions);
        const ObjectSource drawing(svg);
        object.particles = readParticles(bakery, source);
        // Particle art is drawn untrimmed, because infoOf takes the picture's own area as its
        // frame and records no offset for edges cut away.
        const bool trim = !object.particles;
        // The key names the densities and the trimming because they change the pictures while the
        // drawing stays the same. A change to how pictures are drawn needs a new number here, or
        // old results would be taken from the cache.
        object.pictures = readPictures(bakery.cached(
            fmt::format("object 2 {} {} {}\n{}", TEXELS_PER_PIXEL, ANIMATION_TEXELS_PER_PIXEL, trim, svg),
            [&] { return drawPictures(drawing, trim); }));
        // Set only after the pictures. If drawing throws, the object keeps no frames and addObject
        // passes over it, instead of asking for pictures that are not there.
        object.frames = drawing.frames();
        // The icon goes to the same folder as those of bakeIcons, so an art id equal to an icon's
        // name is reported by publish as a clash.
        if (drawing.iconFrame() > 0)
            bakery.publish(fmt::format("icons/{}.png", id),
                           bakery.cached("object icon 1\n" + svg, [&] { return drawIcon(drawing); }));
    });
    return objects;
}

/// The rectangle that all pictures of a frame share. It is symmetric about the anchor, so that it still holds
/// the art when the game mirrors it.
IntRect frameAround(std::span<const Picture> pictures) {
    auto frame = IntRect::getNewEmptyRect();
    for (const auto& [area, texels, mask] : pictures)
        frame.includeRect({area.x, area.y, area.x + area.width, area.y + area.height});
    // Pictures that reach from -20 to 30 give a frame from -30 to 30. Only x is widened, as
    // mirroring leaves y alone.
    frame.x2 = std::max(frame.x2, -frame.x1);
    frame.x1 = -frame.x2;
    return frame;
}

gpurenderer::TextureInfo infoOf(const Picture& picture, const IntRect& frame, bool isParticle) {
    const auto& area = picture.area;
    // Particles are emitted from the frame's corner, which therefore goes to the middle of the tile.
    if (isParticle)
        return {.frameWidth = area.width,
                .frameHeight = area.height,
                .offsetY = gpurenderer::ArtAsset::TRUE_MID_SHIFT};
    // The frame's position is relative to the picture, so it is zero or negative. With a frame
    // from -30 and a picture from -10, frameX is -20: the picture starts 20 pixels inside its
    // frame.
    return {.frameX = frame.x1 - area.x,
            .frameY = frame.y1 - area.y,
            .frameWidth = frame.getWidth(),
            .frameHeight = frame.getHeight(),
            .offsetX = double(frame.x1),
            .offsetY = double(frame.y1)};
}

// Deals the flat list of pictures out to the frames, front to back. With ticks of 3 and 1, frame 1
// takes the first three pictures and frame 2 the fourth. The ticks must not add up to more than
// there are pictures.
void addObject(Layout& layout, const std::string& id, const Object& object) {
    std::span<const Picture> remaining = object.pictures;
    int number = 0;
    for (const auto& [label, ticks] : object.frames) {
        const auto key = gpurenderer::frameKey(id, ++number);
        const auto pictures = remaining.first(std::size_t(ticks));
        remaining = remaining.subspan(pictures.size());
        const auto frame = frameAround(pictures);

        auto& items = layout.frames[key];
        for (const auto& picture : pictures) {
            auto info = infoOf(picture, frame, object.particles.has_value());
            // The item count before the insertion serves as the index, so the names of a frame's
            // pictures count up from 0. The lookup entry must be made before info is moved from.
            info.textureName = gpurenderer::textureNameOf(key, int(items.size()));
            info.frameName = label;
            layout.pictures[info.textureName] = &picture;
            items.emplace_back(picture.area.width, picture.area.height, std::move(info));
        }
        layout.objects[key] = &object;
    }
}

/// Answers the sheet's line of the list of atlases.
std::string publishSheet(Bakery& bakery, const Layout& layout, gpurenderer::Sheet& sheet,
                         const std::string& name) {
    const auto xml = BundleDynamicAtlas::makeAtlasXml(sheet, name + ".atf");
    const auto extent = BundleDynamicAtlas::extentOf(sheet);
    // Stills and animations lie on sheets of their own.
    const int density =
        texelsPerPixel(layout.frames.at(gpurenderer::frameKeyOfTexture(sheet.front()->textureName())).size());
    // The layout is in pixels and the texture in texels: an extent of 100 at density 2 gives 200.
    // The first item decides the density for the whole sheet.
    gpu::CompressedTexture texture{extent.width * density, extent.height * density, density};
    std::string masks;
    Strings entries;
    platform::XmlNode particles{.name = "particles"};

    for (const auto* item : sheet) {
        const auto& picture = *layout.pictures.at(item->textureName());
        const auto& [x, y, width, height] = item->placement;
        // The patch below is scaled by the sheet's density, so an item of another density would
        // get a rectangle that does not agree with its texels.
        if (texelsPerPixel(layout.frames.at(gpurenderer::frameKeyOfTexture(item->textureName())).size()) !=
            density)
            throw std::logic_error(item->textureName() + " lies on a sheet of another density");
        texture.patches.push_back(
            {{x * density, y * density, width * density, height * density}, picture.texels});
        // Each picture adds its mask in sheet order. This has to come before the check for known
        // keys, which skips the later pictures of a frame.
        gpu::appendBlock(masks, picture.mask);

        const auto key = gpurenderer::frameKeyOfTexture(item->textureName());
        // Pictures of one frame share a key, so the key and its particle settings are added for
        // the first of them only.
        if (contains(entries, key))
            continue;
        entries.push_back(key);
        if (const auto& config = layout.objects.at(key)->particles)
            particles.children.push_back(*config);
    }

    const auto base = fmt::format("atf/{}/{}", SHARED_DIRECTORY, name);
    const bool hasParticles = !particles.children.empty();
    // Each platform looks in a folder of its own; the stand-ins of the phones draw as the desktop does.
    const std::string encoded = texture.encode();
    for (const char* platform : {"win", "ios", "android"})
        bakery.publish(fmt::format("atf/{}/{}/{}.atf", SHARED_DIRECTORY, platform, name), encoded);
    bakery.publish(base + ".xml", xml.toXmlString());
    bakery.publish(base + "_bfs.data", masks);
    if (hasParticles)
        bakery.publish(base + ".pex", particles.toXmlString());
    // Gives for example "sheet1.atf:shared:k1,k2:1", where the last field appears only if a .pex
    // file was published too.
    return fmt::format("{}.atf:{}:{}{}\n", name, SHARED_DIRECTORY, join(entries, ","),
                       hasParticles ? ":1" : "");
}

// An empty cell is allowed. Ids are entered before anything is drawn, so a drawing that failed is
// not reported here a second time as unknown art.
void checkArtIds(Bakery& bakery, const Objects& objects) {
    constexpr std::pair<const char*, const char*> ART_COLUMNS[] = {
        {"Buildable", "inWorldArt"}, {"Particles", "inWorldArt"}, {"Avatar", "art"}};
    for (const auto& [sheet, column] : ART_COLUMNS) {
        for (const auto& [uid, row] : bakery.tables().sheet(sheet)) {
            const auto& id = row.cell(column).text();
            if (!id.empty() && !objects.contains(id))
                bakery.problem(row.where(), fmt::format("column {}: there is no art \"{}\"", column, id));
        }
    }
}

} // namespace

void bakeAtlases(Bakery& bakery) {
    const auto objects = drawObjects(bakery);
    checkArtIds(bakery, objects);

    Layout layout;
    for (const auto& [id, object] : objects)
        addObject(layout, id, object);

    std::string list;
    int number = 0;
    for (auto& sheet : BundleDynamicAtlas::layOutSheets(layout.frames))
        list += publishSheet(bakery, layout, sheet, fmt::format("sheet{}", ++number));
    // The sheets are shared, so each location gets the same list under its own uid.
    for (const auto& [uid, place] : bakery.tables().sheet("Location"))
        bakery.publish(fmt::format("atf/{}/fileDirectory.txt", uid), list);
}

} // namespace mirel::bake
