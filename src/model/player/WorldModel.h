#pragma once

#include "base/Events.h"
#include "foundation/Quiesce.h"
#include "model/player/IStoreStrings.h"

namespace mirel::iso {

/// Whose world the player is in, and the game's store of named texts. Sends "change" 100 ms after the last
/// change of a burst.
class WorldModel : public EventDispatcher, public model::IStoreStrings {
public:
    /// A visit to a neighbour's world begins; `visitingID` names whose.
    static constexpr std::string_view VISIT = "visit";

    void visitNeighbor(std::string neighborId);
    void comeHome();

    void setString(std::string_view key, std::string_view value) override;
    std::string getString(std::string_view key) const override;
    std::string playerHomeWorld() const { return getString("world_name"); }

    bool isVisiting() const { return _isVisiting; }
    bool hasReturnedFromVisit() const { return _hasReturnedFromVisit; }
    const std::string& visitingID() const { return _visitingID; }

    /// False from the moment a visit is asked for until it starts or ends.
    bool ready = false;

private:
    OrderedMap<std::string> _strings;
    bool _isVisiting = false;
    bool _hasReturnedFromVisit = false;
    std::string _visitingID;
    Quiesce _changeTimer{this, [this] { dispatchEvent(Event::CHANGE); }, 100ms};
};

} // namespace mirel::iso
