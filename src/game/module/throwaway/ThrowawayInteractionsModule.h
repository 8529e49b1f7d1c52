#pragma once

#include "base/Instances.h"
#include "model/content/ThrowawayInteractionType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// The table "NPCThrowawayDialog". It picks what is said, and remembers what has been.
class ThrowawayInteractionsCodec : public Tracked, public model::Codec<ThrowawayInteractionType> {
public:
    void setup();

    ThrowawayInteractionType& getThrowawayInteractionItem(std::string_view uid) { return getItem(uid); }

    /// Has the character say something; answers whether a bubble has opened.
    bool avatarClicked(std::string_view avatarUid);
    /// The bubble has closed.
    void interactionViewed(std::string_view interactionUid);
    /// The row for which the character should show an indicator, or null.
    const ThrowawayInteractionType* getIndicatorInteraction(std::string_view avatarUid) const;

private:
    std::vector<const ThrowawayInteractionType*> rowsOf(std::string_view avatarUid) const;
    const ThrowawayInteractionType* chooseInteraction(std::string_view avatarUid) const;
    void refreshIndicators();

    bool _popupOpen = false;
};

/// The small talk of characters.
class ThrowawayInteractionsModule : public ui::IModule, public Singleton<ThrowawayInteractionsModule> {
public:
    void setup() override;

    ThrowawayInteractionsCodec& throwawayInteractionsCodec() { return _codec; }

private:
    ThrowawayInteractionsCodec _codec;
};

} // namespace mirel::game
