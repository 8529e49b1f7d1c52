#include "platform/gpu/BaseTexture.h"

#include "platform/gpu/Renderer.h"

#include <atomic>

namespace mirel::gpu {
namespace {

std::uint64_t nextSerial() {
    // Textures are made on the game's thread, and on the threads that inflate atlas sheets.
    static std::atomic<std::uint64_t> serial = 0;
    return ++serial;
}

} // namespace

BaseTexture::BaseTexture(Pixels pixels, bool mipmapped) : BaseTexture(0, 0, PixelSource(), mipmapped) {
    replace(std::move(pixels));
}

BaseTexture::BaseTexture(int width, int height, PixelSource source, bool mipmapped)
    : _width(width), _height(height), _mipmapped(mipmapped), _source(std::move(source)),
      _serial(nextSerial()) {}

BaseTexture::BaseTexture(int width, int height, PatchSource patches, bool mipmapped)
    : _width(width), _height(height), _mipmapped(mipmapped), _patches(std::move(patches)),
      _serial(nextSerial()) {}

BaseTexture::~BaseTexture() {
    release();
}

std::unique_ptr<BaseTexture> BaseTexture::renderTarget(int width, int height) {
    return std::make_unique<BaseTexture>(width, height, PixelSource(), false);
}

void BaseTexture::replace(Pixels pixels) {
    release();
    ++_version;
    _width = pixels.width;
    _height = pixels.height;
    _patches = nullptr;
    _source = [pixels = std::move(pixels)]() mutable { return std::move(pixels); };
}

void BaseTexture::release() {
    if (_renderer)
        _renderer->release(*this);
}

} // namespace mirel::gpu
