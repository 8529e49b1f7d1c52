#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <cstddef>
#include <optional>
#include <string>

namespace mirel::standin {

/// The sessions that games open on the social network, each a token that names the person it was opened for.
/// They are kept between runs, so that a game that plays on while the stand-in is started again goes on with
/// its session. A token is only ever compared, so only its digest is kept. Each person keeps their latest
/// few; a game that still holds an older one hears that its session is unknown, and opens another. Not safe
/// from several threads at once.
class Sessions {
public:
    static constexpr std::size_t KEPT_PER_PERSON = 8;

    /// Kept in memory alone when `file` is empty.
    Sessions(Disk& disk, std::string file);

    /// A new token for that person.
    std::string open(const std::string& person);
    /// Ends every session of that person.
    void end(const std::string& person);
    /// Whose session the token is; none when it is no session, or no longer one.
    std::optional<std::string> holder(const std::string& token) const;

private:
    void save() const;

    Disk& _disk;
    std::string _file;
    /// The token's digest → its person, oldest first.
    Value _byDigest;
};

} // namespace mirel::standin
