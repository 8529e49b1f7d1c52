#pragma once

#include "platform/gpu/Texture.h"

#include <map>
#include <string>
#include <string_view>

namespace mirel::platform {
struct XmlNode;
}

namespace mirel::gpu {

/// One texture with named regions.
class TextureAtlas {
public:
    explicit TextureAtlas(TexturePtr texture) : _texture(std::move(texture)) {}
    /// With a region for every `SubTexture` child of `xml`.
    TextureAtlas(TexturePtr texture, const platform::XmlNode& xml);

    /// Replaces a region of the same name.
    void addRegion(const std::string& name, const Rectangle& region, const Rectangle& frame = {});

    /// Null when no region has that name.
    TexturePtr getTexture(std::string_view name) const;
    /// In the order of their names.
    std::vector<TexturePtr> getTextures(std::string_view prefix) const;

    const TexturePtr& texture() const { return _texture; }

private:
    TexturePtr _texture;
    std::map<std::string, TexturePtr, std::less<>> _regions;
};

/// The number in an attribute, or `fallback` when it is absent or not a finite number.
double numberAttribute(const platform::XmlNode& node, std::string_view name, double fallback = 0);

} // namespace mirel::gpu
