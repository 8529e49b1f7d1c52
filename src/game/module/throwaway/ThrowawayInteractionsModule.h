#pragma once

#include "base/Instances.h"
#include "model/content/StringList.h"
#include "system/ui/IModule.h"

namespace mirel::game {

class AvatarType;

/// A row of the table "NPCThrowawayDialog": something that a character says when tapped. "@SHOW_ONCE" has it
/// said only once, and "@SHOW_INDICATOR" marks the character until it has been said.
class ThrowawayInteractionType : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    AvatarType* avatar = nullptr;
    /// One of these is said.
    std::vector<const model::StringValue*> dialog;
    std::string icon;
    Strings requirements;
    /// Its chance against the character's other rows.
    double weight = 1;
};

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
