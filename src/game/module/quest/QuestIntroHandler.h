#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::game {

/// Plays a new quest's intro and then offers the quest.
// TODO: all of it.
class QuestIntroHandler : public Tracked, public Singleton<QuestIntroHandler> {
public:
    void handleQuestIntro(const std::string& /*questUid*/) {}
};

} // namespace mirel::game
