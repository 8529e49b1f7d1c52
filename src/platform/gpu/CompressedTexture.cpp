#include "platform/gpu/CompressedTexture.h"

#include "platform/gpu/BaseTexture.h"
#include "platform/gpu/BigEndian.h"

#include <zlib.h>

#include <array>

namespace mirel::gpu {

namespace {

constexpr std::string_view SIGNATURE = "MTX1";

std::uint32_t checksum(std::string_view bytes) {
    return std::uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

/// The header and each patch begin with four numbers, none of which can pass the longest side.
std::optional<std::array<int, 4>> takeFourNumbers(std::string_view& bytes, std::uint32_t lastLimit) {
    std::array<int, 4> numbers{};
    for (auto& number : numbers) {
        const auto value = takeUint32(bytes);
        if (!value || *value > (&number == &numbers.back() ? lastLimit : CompressedTexture::MAX_SIDE))
            return std::nullopt;
        number = int(*value);
    }
    return numbers;
}

} // namespace

std::string CompressedTexture::compress(const Pixels& pixels) {
    const uLong size = pixels.data.size() * sizeof(std::uint32_t);
    uLongf length = compressBound(size);
    std::string data(length, '\0');
    compress2(reinterpret_cast<Bytef*>(data.data()), &length,
              reinterpret_cast<const Bytef*>(pixels.data.data()), size, 3);
    data.resize(length);
    return data;
}

std::string CompressedTexture::encode() const {
    std::string body;
    for (int number : {width, height, texelsPerPixel, int(patches.size())})
        appendUint32(body, std::uint32_t(number));
    for (const auto& [area, data] : patches) {
        for (int number : {area.x, area.y, area.width, area.height})
            appendUint32(body, std::uint32_t(number));
        appendBlock(body, data);
    }

    std::string file(SIGNATURE);
    appendUint32(file, checksum(body));
    return file + body;
}

Result<CompressedTexture> CompressedTexture::decode(std::string_view bytes) {
    if (!bytes.starts_with(SIGNATURE))
        return Failure{"not a texture file"};
    bytes.remove_prefix(SIGNATURE.size());
    const auto expected = takeUint32(bytes);
    if (expected != checksum(bytes))
        return Failure{"the texture file is damaged"};

    const auto header = takeFourNumbers(bytes, MAX_SIDE * MAX_SIDE);
    if (!header || (*header)[0] == 0 || (*header)[1] == 0 || (*header)[2] == 0)
        return Failure{"the texture file has an impossible size"};
    const auto [width, height, texelsPerPixel, count] = *header;

    CompressedTexture texture{width, height, texelsPerPixel, {}};
    for (int i = 0; i < count; ++i) {
        const auto numbers = takeFourNumbers(bytes, MAX_SIDE);
        const auto data = takeBlock(bytes);
        if (!numbers || !data)
            return Failure{"the texture file is cut off"};
        const PixelRect area{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
        if (area.x + area.width > width || area.y + area.height > height)
            return Failure{"a patch lies outside its texture"};
        texture.patches.push_back({area, std::string(*data)});
    }
    return texture;
}

Pixels CompressedTexture::inflate() const {
    Pixels sheet(width, height);
    for (const auto& [area, data] : patches) {
        Pixels patch(area.width, area.height);
        uLongf size = patch.data.size() * sizeof(std::uint32_t);
        if (uncompress(reinterpret_cast<Bytef*>(patch.data.data()), &size,
                       reinterpret_cast<const Bytef*>(data.data()), data.size()) != Z_OK)
            patch = Pixels(area.width, area.height, 0xFFFF0000); // red, like all art that cannot be read
        sheet.paste(patch, area.x, area.y);
    }
    return sheet;
}

TexturePtr CompressedTexture::toTexture() && {
    const auto content = std::make_shared<const CompressedTexture>(std::move(*this));
    auto base = std::make_shared<BaseTexture>(
        content->width, content->height, [content] { return content->inflate(); }, true);
    return std::make_shared<Texture>(std::move(base), content->texelsPerPixel);
}

} // namespace mirel::gpu
