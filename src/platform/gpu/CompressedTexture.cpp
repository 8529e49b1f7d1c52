#include "platform/gpu/CompressedTexture.h"

#include "platform/gpu/BaseTexture.h"
#include "platform/gpu/BigEndian.h"

#include <sys/mman.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <span>
#include <thread>

namespace mirel::gpu {

namespace {

constexpr std::string_view SIGNATURE = "MTX1";
constexpr std::size_t INFLATING_THREADS = 4;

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

/// Patches are inflated side by side, this many texels at a time: 2 MB, some four patches of a sheet, held at
/// the start's peak as its sheets go up.
constexpr std::size_t BATCH_TEXELS = std::size_t(1) << 19;

std::size_t texelsOf(const CompressedTexture::Patch& patch) {
    return std::size_t(patch.area.width) * std::size_t(patch.area.height);
}

/// The patches inflated side by side into one buffer, in turn: where each batch ends, and the texels of the
/// largest. A batch holds one patch at least, or as many as `BATCH_TEXELS` takes.
struct Batches {
    std::vector<std::size_t> ends;
    std::size_t largest = 0;
};

Batches batchesOf(const std::vector<CompressedTexture::Patch>& patches) {
    Batches batches;
    for (std::size_t index = 0, first = 0, texels = 0; index < patches.size(); ++index) {
        if (index > first && texels + texelsOf(patches[index]) > BATCH_TEXELS) {
            batches.ends.push_back(first = index);
            texels = 0;
        }
        texels += texelsOf(patches[index]);
        batches.largest = std::max(batches.largest, texels);
    }
    if (!patches.empty())
        batches.ends.push_back(patches.size());
    return batches;
}

/// Texels in pages of their own, which go back to the system when it goes. From the heap, a batch's buffer
/// could land within the heap of the thread that inflates, a context's aside among them, whenever the game's
/// thread was painting with its scratch on the heap, which has the allocator take blocks this large from the
/// heaps: freed, it joined the free top of that thread's heap, which the allocator keeps resident, some 4 MB
/// for the rest of the run.
class OwnPages {
public:
    explicit OwnPages(std::size_t texels) : _bytes(std::max<std::size_t>(1, texels) * sizeof(std::uint32_t)) {
        void* pages = mmap(nullptr, _bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED)
            throw std::bad_alloc();
        _texels = {static_cast<std::uint32_t*>(pages), texels};
    }
    ~OwnPages() { munmap(_texels.data(), _bytes); }
    OwnPages(const OwnPages&) = delete;
    OwnPages& operator=(const OwnPages&) = delete;

    std::span<std::uint32_t> texels() const { return _texels; }

private:
    std::size_t _bytes;
    std::span<std::uint32_t> _texels;
};

/// Inflates a patch into `texels`, which has its size. Red, like all art that cannot be read, where the data
/// falls short of the patch or passes it.
void inflatePatch(const CompressedTexture::Patch& patch, std::span<std::uint32_t> texels) {
    uLongf size = texels.size_bytes();
    const int status = uncompress(reinterpret_cast<Bytef*>(texels.data()), &size,
                                  reinterpret_cast<const Bytef*>(patch.data.data()), patch.data.size());
    if (status != Z_OK || size != texels.size_bytes())
        std::ranges::fill(texels, 0xFFFF0000);
}

/// Inflates each of `patches`, on up to `INFLATING_THREADS` threads, into pages of its own.
std::vector<std::unique_ptr<OwnPages>> inflateEach(const std::vector<CompressedTexture::Patch>& patches,
                                                   std::span<const std::size_t> indices) {
    std::vector<std::unique_ptr<OwnPages>> inflated;
    for (const auto index : indices)
        inflated.push_back(std::make_unique<OwnPages>(texelsOf(patches[index])));
    std::atomic<std::size_t> next = 0;
    const auto work = [&] {
        for (auto at = next++; at < indices.size(); at = next++)
            inflatePatch(patches[indices[at]], inflated[at]->texels());
    };
    if (indices.size() == 1) {
        work();
    } else {
        std::vector<std::jthread> workers(std::min(INFLATING_THREADS, indices.size()));
        for (auto& worker : workers)
            worker = std::jthread(work);
    }
    return inflated;
}

/// Bands of `rows` rows from the top of a sheet `height` high: each patch is inflated as the first band that
/// it overlaps comes, and let go after the last, so that only the patches across one band are held at once.
void inflateInBands(const std::vector<CompressedTexture::Patch>& patches, int height, int rows,
                    const BaseTexture::PatchSink& sink) {
    std::vector<std::size_t> byTop;
    for (std::size_t index = 0; index < patches.size(); ++index)
        if (texelsOf(patches[index]) > 0)
            byTop.push_back(index);
    std::ranges::stable_sort(byTop, {}, [&](std::size_t index) { return patches[index].area.y; });
    // By their place among the patches, in which they are handed over.
    std::vector<std::pair<std::size_t, std::unique_ptr<OwnPages>>> held;
    auto next = byTop.begin();
    for (int top = 0; top < height && (next != byTop.end() || !held.empty()); top += rows) {
        const auto starting = next;
        next = std::find_if(next, byTop.end(),
                            [&](std::size_t index) { return patches[index].area.y >= top + rows; });
        auto inflated = inflateEach(patches, std::span(starting, next));
        for (std::size_t at = 0; at < inflated.size(); ++at)
            held.emplace_back(starting[std::ptrdiff_t(at)], std::move(inflated[at]));
        std::ranges::sort(held, {}, &std::pair<std::size_t, std::unique_ptr<OwnPages>>::first);
        for (const auto& [index, texels] : held)
            BaseTexture::cutToBand(patches[index].area, texels->texels().data(), top, rows, sink);
        std::erase_if(held, [&](const auto& entry) {
            const PixelRect& area = patches[entry.first].area;
            return area.y + area.height <= top + rows;
        });
    }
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
    for (const Patch& patch : patches) {
        for (int number : {patch.area.x, patch.area.y, patch.area.width, patch.area.height})
            appendUint32(body, std::uint32_t(number));
        appendBlock(body, patch.data);
    }

    std::string file(SIGNATURE);
    appendUint32(file, checksum(body));
    return file + body;
}

CompressedTexture::Patch::Patch(const PixelRect& area, std::string data)
    : area(area), held(std::make_shared<const std::string>(std::move(data))) {
    this->data = *held;
}

CompressedTexture::Patch::Patch(const PixelRect& area, std::shared_ptr<const std::string> file,
                                std::string_view data)
    : area(area), data(data), held(std::move(file)) {}

Result<CompressedTexture> CompressedTexture::decode(std::string_view bytes) {
    return decode(std::make_shared<const std::string>(bytes));
}

Result<CompressedTexture> CompressedTexture::decode(std::shared_ptr<const std::string> file) {
    std::string_view bytes = *file;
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
    int freeArea = width * height;
    for (int i = 0; i < count; ++i) {
        const auto numbers = takeFourNumbers(bytes, MAX_SIDE);
        const auto data = takeBlock(bytes);
        if (!numbers || !data)
            return Failure{"the texture file is cut off"};
        const PixelRect area{(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
        freeArea -= area.width * area.height;
        if (area.x + area.width > width || area.y + area.height > height || freeArea < 0)
            return Failure{"the patches do not fit their texture"};
        texture.patches.emplace_back(area, file, *data);
    }
    return texture;
}

void CompressedTexture::inflate(const BaseTexture::PatchSink& sink, int bandRows) const {
    if (bandRows > 0)
        return inflateInBands(patches, height, bandRows, sink);
    const auto [ends, largest] = batchesOf(patches);
    // One buffer for every batch, made once at the largest batch's size: it spares clearing and first
    // touching fresh memory for each patch, and a buffer grown for a larger batch would hold both its old and
    // its new blocks for a moment, some three times a batch.
    const OwnPages room(largest);
    const std::span<std::uint32_t> buffer = room.texels();
    std::vector<std::size_t> offsets;
    for (std::size_t first = 0; const auto end : ends) {
        offsets.assign(1, 0);
        for (auto index = first; index < end; ++index)
            offsets.push_back(offsets.back() + texelsOf(patches[index]));
        const auto texelsOfPatch = [&](std::size_t index) {
            return buffer.subspan(offsets[index - first], texelsOf(patches[index]));
        };

        std::atomic<std::size_t> next = first;
        const auto work = [&] {
            for (auto index = next++; index < end; index = next++)
                inflatePatch(patches[index], texelsOfPatch(index));
        };
        {
            std::array<std::jthread, INFLATING_THREADS> workers;
            for (auto& worker : workers)
                worker = std::jthread(work);
        }
        for (auto index = first; index < end; ++index)
            sink(patches[index].area, texelsOfPatch(index).data());
        first = end;
    }
}

Pixels CompressedTexture::inflate() const {
    Pixels sheet(width, height);
    inflate([&sheet](const PixelRect& area, const std::uint32_t* texels) {
        for (int row = 0; row < area.height; ++row)
            std::copy_n(texels + std::size_t(row) * std::size_t(area.width), area.width,
                        &sheet.at(area.x, area.y + row));
    });
    return sheet;
}

TexturePtr CompressedTexture::toTexture() && {
    const auto content = std::make_shared<const CompressedTexture>(std::move(*this));
    auto base = std::make_shared<BaseTexture>(
        content->width, content->height,
        BaseTexture::PatchSource([content](const BaseTexture::PatchSink& sink, int bandRows) {
            content->inflate(sink, bandRows);
        }),
        true);
    return std::make_shared<Texture>(std::move(base), content->texelsPerPixel);
}

} // namespace mirel::gpu
