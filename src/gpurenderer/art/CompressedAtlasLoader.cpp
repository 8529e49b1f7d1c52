/*
 * Turns the three or four files of one prebaked atlas into a texture atlas, picture infos with
 * masks, and particle configurations. `loadAtlas` asks for the files, each good reply stores its
 * piece and counts down, and the last one sets the timer that runs `build`. Success and failure
 * both end in `report`. The sheets live in `AtlasSheets`, which all loaders share.
 */
#include "gpurenderer/art/CompressedAtlasLoader.h"

#include "base/Numbers.h"
#include "gpurenderer/camera/ZoomPanner.h"
#include "loading/XResourceLoader.h"
#include "platform/Codecs.h"
#include "platform/Window.h"
#include "platform/display/Stage.h"
#include "platform/gpu/BigEndian.h"
#include "platform/gpu/CompressedTexture.h"
#include "platform/gpu/Renderer.h"

namespace mirel::gpurenderer {

namespace {

/// Throws when the file falls short, or inflates to more than the picture can hold.
std::shared_ptr<const BitmapAlphaFlags> takeMask(std::string_view& file, int width, int height) {
    // Takes the next block off the front of `file`, so masks are matched to pictures by order
    // alone.
    const auto block = gpu::takeBlock(file);
    if (!block)
        throw std::runtime_error("the mask file is cut off");
    auto mask = std::make_shared<BitmapAlphaFlags>();
    mask->setFlags(width, height, *platform::zlibInflate(*block, BitmapAlphaFlags::byteCount(width, height)));
    return mask;
}

/// The signature and checksum at the start of a texture file.
constexpr std::size_t SIGNATURE_SIZE = 8;

} // namespace

Result<gpu::TexturePtr> AtlasSheets::sheetOf(const std::string& address,
                                             const std::shared_ptr<const std::string>& file) {
    if (!file)
        return Failure{"not a texture file"};
    // Checking the whole file costs a few milliseconds; inflating it, hundreds.
    auto decoded = gpu::CompressedTexture::decode(file);
    if (!decoded)
        return decoded.failure();
    const auto signature = std::string_view(*file).substr(0, SIGNATURE_SIZE);
    // Read before the move below, after which `decoded` is not to be relied on.
    const double texelsPerPixel = decoded->texelsPerPixel;
    // A new address gets an entry with a null texture here, which the test below takes as a sheet
    // to make. Decoding comes first, so a bad file neither adds an entry nor replaces a good
    // sheet.
    auto& sheet = _sheets[address];
    if (!sheet.texture || sheet.signature != signature) {
        sheet = {std::string(signature), std::move(*decoded).toTexture()};
        // Its first draw comes once the place is in, at the camera's default zoom, and finds it inflated and
        // on the GPU.
        if (auto& window = platform::Window::instance(); window.isOpen()) {
            // With 2 texels per pixel and a scale of 0.5, the upload is told 2 / 0.5 = 4.
            const double scale = ZoomPanner::ZOOM_DEFAULT * display::Stage::instance().uiScale();
            window.renderer().uploadAhead(sheet.texture, texelsPerPixel / scale);
        }
    }
    return sheet.texture;
}

void AtlasSheets::keepOnly(const std::set<std::string>& addresses) {
    std::erase_if(_sheets, [&](const auto& entry) { return !addresses.contains(entry.first); });
}

CompressedAtlasLoader::CompressedAtlasLoader(std::size_t id, AtlasAddresses addresses, OnResult onResult)
    : _id(id), _addresses(std::move(addresses)), _onResult(std::move(onResult)) {}

void CompressedAtlasLoader::loadAtlas() {
    auto& loader = loading::XResourceLoader::instance();
    // Set before the first request, so that even a reply inside a load call counts down from the
    // full number.
    _missingFiles = _addresses.particles.empty() ? 3 : 4;
    loader.loadBinary(_addresses.texture, storeIn(_textureFile));
    loader.loadXML(_addresses.xml, storeIn(_xmlFile));
    loader.loadBinary(_addresses.masks, storeIn(_maskFile));
    if (!_addresses.particles.empty())
        loader.loadXML(_addresses.particles, storeIn(_particleFile));
}

loading::ResourceCallback CompressedAtlasLoader::storeIn(loading::XResource& piece) {
    return {this, [this, &piece](const loading::XResource& reply) {
                // A failed file is not counted down: if one of three fails, the count stops at 1
                // or above and `build` never runs.
                if (!reply.success())
                    return report(false, reply.errorMessage(), reply.errorCode());
                piece = reply;
                if (--_missingFiles == 0)
                    _buildTimer.reset();
            }};
}

void CompressedAtlasLoader::build() {
    try {
        const auto texture = *AtlasSheets::instance().sheetOf(_addresses.texture, _textureFile.bytes());
        // The sheet holds its file while it needs it; the fetch kept for others to share would hold it on,
        // megabytes of it, after the sheet goes up at its first draw.
        loading::XResourceLoader::instance().letGoOfFile(_addresses.texture);
        _atlas = std::make_shared<gpu::TextureAtlas>(texture, *_xmlFile.xml());
        readSubTextures(*_xmlFile.xml(), _maskFile.data());
        readParticles();
    } catch (const std::runtime_error& error) {
        // What was built before the throw stays in the loader, so check `xResource` before using
        // the atlas or the infos.
        return report(false, error.what());
    }
    report(true);
}

void CompressedAtlasLoader::readSubTextures(const platform::XmlNode& xml, std::string_view masks) {
    for (const auto* element : xml.childrenNamed("SubTexture")) {
        const auto& name = element->attribute("name");
        const auto texture = _atlas->getTexture(name);
        const auto& region = texture->region();
        const auto& frame = texture->frame();
        // Checked before the region's size is used for the mask. One bad picture fails the whole
        // atlas.
        if (region.isEmpty() || !_atlas->texture()->region().contains(region))
            throw std::runtime_error(name + " does not lie on its sheet");

        // The first of two equal names wins, but the second still takes its mask off the file,
        // because the arguments are evaluated either way; the masks after it stay in step. The
        // mask has the size of the region, not of the frame.
        _infos.try_emplace(name,
                           TextureInfo{.textureName = name,
                                       .frameName = element->attribute("frameLabel"),
                                       .frameX = toInt(frame.x),
                                       .frameY = toInt(frame.y),
                                       .frameWidth = toInt(frame.width),
                                       .frameHeight = toInt(frame.height),
                                       .offsetX = gpu::numberAttribute(*element, "offsetX"),
                                       .offsetY = gpu::numberAttribute(*element, "offsetY"),
                                       .flags = takeMask(masks, toInt(region.width), toInt(region.height))});
    }
}

void CompressedAtlasLoader::readParticles() {
    const auto file = _particleFile.xml();
    if (!file)
        return;
    // An emitter whose texture is "smoke.png" is filed under "smoke", and a later one of the same
    // name replaces it. The stored pointer leads to the one config but shares ownership of the
    // whole document, so it outlives the reset of `_particleFile`.
    for (const auto* config : file->childrenNamed("particleEmitterConfig"))
        if (const auto* texture = config->child("texture"))
            _extraData[replaceFirst(texture->attribute("name"), ".png", "")] = {file, config};
}

void CompressedAtlasLoader::report(bool success, const std::string& message, int code) {
    if (_result.complete())
        return;
    for (auto* piece : {&_textureFile, &_xmlFile, &_maskFile, &_particleFile})
        *piece = loading::XResource();
    // The result is set before the listener is called, since the listener reads it from the
    // loader.
    _result.setComplete({}, success, message, code);
    _onResult(*this);
}

// The pointer leads into this loader's own map, so it must not outlive the loader.
const TextureInfo* CompressedAtlasLoader::textureInfo(std::string_view textureName) const {
    const auto found = _infos.find(textureName);
    return found == _infos.end() ? nullptr : &found->second;
}

std::shared_ptr<const platform::XmlNode> CompressedAtlasLoader::extraData(std::string_view artId) const {
    const auto found = _extraData.find(artId);
    return found == _extraData.end() ? nullptr : found->second;
}

} // namespace mirel::gpurenderer
