#pragma once

#include "model/content/StringList.h"

// TODO: the rows' other fields, their columns, and the codecs' queries.
namespace mirel::game::hog {

/// What the scenes and chapters of the hidden-object game share.
class BaseHogItem : public model::BaseItem {
public:
    const model::StringValue* title = model::NO_VALUE;
    const model::StringValue* desc = model::NO_VALUE;
};

class SceneType : public BaseHogItem {};
class ChapterType : public BaseHogItem {};

class SceneCodec : public model::Codec<SceneType> {};
class ChapterCodec : public model::Codec<ChapterType> {};

} // namespace mirel::game::hog
