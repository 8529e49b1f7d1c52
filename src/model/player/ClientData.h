#pragma once

#include "base/Events.h"
#include "base/OrderedMap.h"
#include "foundation/Quiesce.h"

#include <cstdint>

namespace mirel::model {

/// The named texts that the client keeps with the player: name, switches, quest states, screens seen.
/// Sends "change" 100 ms after the last write of a burst.
class ClientData : public EventDispatcher {
public:
    ClientData();

    /// With `persist` the server stores the value too, and hands it back at the next start.
    void setStringData(std::string_view key, std::string_view value, bool persist = true);
    /// Empty when the key holds nothing.
    std::string getStringData(std::string_view key) const;
    /// Whether the key holds a text that is not empty.
    bool hasData(std::string_view key) const;
    std::int32_t getIntData(std::string_view key) const;
    void setIntData(std::string_view key, std::int32_t value, bool persist = true);
    /// Forgets the key on the client only, and tells nobody.
    void deleteData(std::string_view key);

private:
    void announceChange();

    OrderedMap<std::string> _data;
    Quiesce _changeQuiesce;
};

} // namespace mirel::model
