#pragma once

#include "platform/gpu/Pixels.h"

#include <optional>
#include <string>

namespace mirel::display {

/// Pictures of large drawings, kept in a folder of the caches from one run to the next: the title screen, a
/// screen large with blurred art, took a thread some 180 ms to paint at every start, which the loading
/// screen's first frame waited for, and is read again in a few. A picture is read back only for the same key,
/// painted by the same build of the game with the same libraries, and whole; anything else is painted again.
/// The folder keeps the latest pictures up to `MAX_BYTES`. Its calls may come from several threads at once.
class KeptPictures {
public:
    static constexpr std::uint64_t MAX_BYTES = 48ull << 20;

    struct Kept {
        gpu::Pixels pixels;
        /// What painting them cost then, which the raster cache learns from as if it had painted them now.
        double paintingMs = 0;
    };

    explicit KeptPictures(std::string folder) : _folder(std::move(folder)) {}

    /// What stands for the pixels that painting a drawing gives: `source` is what is painted and how.
    /// Empty, so that nothing is kept, where the build cannot be told from another.
    static std::string keyOf(std::string_view source);

    std::optional<Kept> read(const std::string& key) const;
    /// Keeps the picture, and lets go of the oldest ones past `MAX_BYTES`. A picture that cannot be written
    /// is only painted again next time.
    void write(const std::string& key, const gpu::Pixels& pixels, double paintingMs) const;

private:
    std::string pathOf(const std::string& key) const;
    void trim() const;

    std::string _folder;
};

} // namespace mirel::display
