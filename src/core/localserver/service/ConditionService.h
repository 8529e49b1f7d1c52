#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Counts and pays the steps of quests.
class ConditionService : public AbstractService, public Singleton<ConditionService> {
public:
    // TODO: complete the step and pay its reward; and the other condition rules.
    void reward(const std::string&) {}
};

} // namespace mirel::localserver
