#pragma once

#include "base/Instances.h"
#include "base/OrderedMap.h"

namespace mirel::game {
class QuestType;
}

namespace mirel::guided {

/// Lets a new quest wait for a named happening in the game, which may also have come before it.
class GuidedHookHandler : public Singleton<GuidedHookHandler> {
public:
    /// An avatar has finished changing its size.
    static constexpr char HOOK_SCALE[] = "@SCALE_HOOK";

    void handleHook(std::string_view tag);
    /// Replaces any other quest that waits for the hook.
    void registerForHook(std::string_view tag, const game::QuestType& quest);
    /// Forgets what the hook holds, and ignores its next firing.
    void registerReset(std::string_view tag);

private:
    struct Hook {
        const game::QuestType* waiting = nullptr;
        bool firedUnheard = false;
        bool ignoresNext = false;
    };

    OrderedMap<Hook> _hookLookup;
};

} // namespace mirel::guided
