#pragma once

#include "base/Instances.h"
#include "foundation/Quiesce.h"
#include "model/content/RepeatableQuestType.h"
#include "system/ui/IModule.h"

#include <memory>

namespace mirel::game {

/// Starts the next quest of each pool of repeatable quests once the pool's wait is over.
class RepeatableQuestModule : public ui::IModule, public Tracked, public Singleton<RepeatableQuestModule> {
public:
    static constexpr Millis CHECK_TIME = 300'000ms;
    static constexpr int REPEATABLE_ACTIVE = RepeatableQuestType::REPEATABLE_ACTIVE;

    void setup() override;

    /// The first pool that lists the quest, or null.
    RepeatableQuestType* getRepeatablebyQuest(std::string_view questUid) const;
    /// Keeps the quest from being drawn again during this run.
    void questCompleted(std::string_view questUid);

    void startCheckTimer();
    void stopCheckTimer();

    RepeatableQuestCodec& repeatableCodec() { return _repeatableCodec; }

private:
    void _checkRepeatableQuestTimers();

    std::unique_ptr<Quiesce> _checkTimer;
    /// The quests collected during this run, by pool.
    OrderedMap<Strings> _collected;
    RepeatableQuestCodec _repeatableCodec;
};

} // namespace mirel::game
