#pragma once

#include "core/localserver/service/AbstractService.h"

namespace mirel::localserver {

/// Carries out reward strings.
class RewardService : public AbstractService, public Singleton<RewardService> {
public:
    void reward(const std::string& text);
    void reward(const Strings& texts);
};

} // namespace mirel::localserver
