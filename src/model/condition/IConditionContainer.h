#pragma once

#include "model/content/BaseItem.h"

namespace mirel::game {
class QuestStep;
}

namespace mirel::model {

/// Something whose conditions can be tracked as one batch: in this game, a quest.
class IConditionContainer {
public:
    virtual ~IConditionContainer() = default;

    virtual const Strings& getTags() const = 0;
    virtual const std::string& getUID() const = 0;
    virtual const std::vector<game::QuestStep*>& getConditions() const = 0;
    virtual std::string getType() const = 0;
};

} // namespace mirel::model
