#pragma once

#include "base/Instances.h"
#include "core/localserver/service/AbstractService.h"

namespace mirel::model {
class BaseItem;
}

namespace mirel::game {
class QuestStep;
}

namespace mirel::localserver {

/// Counts and pays the steps of quests. A step's progress is the scalar of its uid, and it pays once.
class ConditionService : public AbstractService, public Singleton<ConditionService> {
public:
    /// Before the uid of an "ADD_MORE" step: the scalar with what was held when the quest began.
    static constexpr const char* BASELINE = "Q0_";

    static const game::QuestStep* getCondition(const std::string& uid);

    /// Checks a step that the client has seen complete, or the "start_condition_" of a quest, and pays it.
    void validate(const std::string& uid);
    void skipStep(const std::string& uid);

    /// Completes the step and pays it.
    void reward(const std::string& uid);

    /// Counts one event, when the step is of that type and its key is `keyOverride`, the row's uid or a tag
    /// of it.
    void fulfill(const std::string& uid, std::string_view type, const model::BaseItem& row,
                 const std::string& keyOverride = {});

    /// The same for every step that the command names.
    void fulfillAll(std::string_view type, const model::BaseItem& row);

    bool isComplete(const game::QuestStep& step) const;

private:
    void validateStartCondition(const std::string& uid, const std::string& questUid);
    bool isPaid(const game::QuestStep& step) const;
    double addedSinceStart(const game::QuestStep& step) const;
    double held(const std::string& uidOrTag) const;
};

} // namespace mirel::localserver
