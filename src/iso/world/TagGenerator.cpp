#include "iso/world/TagGenerator.h"

#include "iso/PlayMode.h"

#include <fmt/format.h>

namespace mirel::iso {

void TagGenerator::setInteractionState(const PlayMode& mode) {
    echo(fmt::format("[TEMP_INTERACTIONSTATE]|{}", mode.name()));
}

} // namespace mirel::iso
