#include "engine/tags/TagHandler.h"

namespace mirel::engine {

// TODO: the "UI_" tags, "TEMP_CURSOROBJECT" and "TEMP_CURSORDECAL".
void registerUITags(TagHandler&) {}

} // namespace mirel::engine
