#pragma once

#include "model/content/NoticeType.h"
#include "system/ui/NoticePopup.h"

namespace mirel::game {

class ThrowawayInteractionType;

/// The bubble in which a character says a passing line. Play goes on around it, and it soon leaves by itself.
class ThrowawayInteractionPopup : public ui::NoticePopup {
public:
    ThrowawayInteractionPopup(const ThrowawayInteractionType& interaction, const model::StringValue& line);

    void doClose() override;

private:
    void _populate() override;
    /// Its notice is in no table, so the rules would refuse the acknowledgement.
    void _acknowledgeNotice() override {}

    const ThrowawayInteractionType& _interaction;
    hud::NoticeType _ownNotice;
};

} // namespace mirel::game
