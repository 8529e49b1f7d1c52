#pragma once

#include "base/Instances.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace mirel::loading {

class WebLoader;

/// The latest web requests with their replies, for the console command "weblog". Secrets are masked before
/// anything is kept.
class WebRecord : public Singleton<WebRecord> {
public:
    /// The phone shells switch this off, after which `start` does nothing.
    bool ENABLE_RECORDING = true;

    /// Keeps the last `limit` requests, as many of them as fit in 64 KB; an entry longer than 16 KB is cut.
    void start(std::size_t limit);
    void record(const WebLoader& loader);

    /// The recorded requests and replies, oldest first, joined with "\r\n".
    std::string text() const;

    /// A JSON text as it stands, but with the values of secret names masked, also in the JSON texts that
    /// it holds; wholly masked when it is no JSON.
    static std::string masked(std::string_view json);

private:
    std::size_t _limit = 0;
    std::deque<std::string> _entries;
    /// The entries' sizes together.
    std::size_t _bytes = 0;
};

} // namespace mirel::loading
