#pragma once

#include "base/Instances.h"
#include "model/content/Codec.h"

// TODO: the other columns, `setup`, and the choosing and showing of lines.
namespace mirel::game {

/// A row of the table "NPCThrowawayDialog": something that a character says when tapped.
class ThrowawayInteractionType : public model::BaseItem {
public:
    model::TextList requirements;
};

class ThrowawayInteractionsCodec : public model::Codec<ThrowawayInteractionType> {};

/// The small talk of characters.
class ThrowawayInteractionsModule : public Singleton<ThrowawayInteractionsModule> {
public:
    ThrowawayInteractionsCodec& throwawayInteractionsCodec() { return _codec; }

private:
    ThrowawayInteractionsCodec _codec;
};

} // namespace mirel::game
