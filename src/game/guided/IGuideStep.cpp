/*
 * Keeps the quest step being guided and reads its hints by index, so that concrete steps can log,
 * find and show them through the one overlay of the HUD.
 */
#include "game/guided/IGuideStep.h"

#include "foundation/Log.h"
#include "game/guided/GuidedExperienceManager.h"
#include "hud/HUD.h"
#include "model/content/QuestStep.h"

#include <fmt/format.h>

namespace mirel::guided {

GuidedExperienceManager& IGuideStep::overlay() {
    return *hud::HUD::instance().guided();
}

void IGuideStep::begin(const game::QuestStep& step, std::string_view logPrefix) {
    // Only the address is kept, so the step must outlive the guiding.
    _questStep = &step;
    Log::info(fmt::format("{} {} :: uid {}", logPrefix, step.type, step.uid));
}

std::string IGuideStep::hint(std::size_t index) const {
    if (!_questStep || index >= _questStep->tutorialHints.size())
        return {};
    return _questStep->tutorialHints[index]->toString();
}

void IGuideStep::showHint(std::size_t index) const {
    if (const std::string text = hint(index); !text.empty())
        overlay().hints().setDescText(text);
}

} // namespace mirel::guided
