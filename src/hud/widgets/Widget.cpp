/*
 * Gives the HUD widgets what they share: skins by class name, the icon of a crafted item, the
 * effect of a tap, and one scale for the indicators. That scale shrinks as the camera zooms in,
 * within fixed limits, and is worked out once and then handed to four widget classes.
 */
#include "hud/widgets/Widget.h"

#include "game/module/crafting/CraftingModule.h"
#include "gpurenderer/world/World.h"
#include "hud/HUD.h"
#include "hud/IndicatorScaleHelper.h"
#include "hud/Shortcuts.h"
#include "hud/bars/TopBar.h"
#include "hud/widgets/Indicators.h"
#include "hud/widgets/Progress.h"
#include "iso/world/BuildableObject.h"
#include "model/content/PlayerScalarItemType.h"
#include "system/ui/UIRegistry.h"

namespace mirel::hud {

void Widget::requestSkin(const std::string& className) {
    // The clip is stored before onSkin runs, so an override can already use sprite().
    const auto take = [this](const std::shared_ptr<DisplayObject>& skin) {
        _sprite = asClip(skin);
        onSkin();
    };
    ui::UIRegistry::instance().autoRetryGetSkin(className, {this, take});
}

double cameraZoom() {
    auto* world = gpurenderer::World::existing();
    // A zoom of zero or less counts as 1, since getIndicatorScale divides by the result.
    return world && world->camera().getZoom() > 0 ? world->camera().getZoom() : 1;
}

std::string craftedItemIcon(const iso::BuildableObject& building) {
    const auto& recipes = game::CraftingModule::instance().craftingRecipeCodec();
    const auto* recipe = recipes.find(building.moduleParam("CRAFTING"));
    return recipe && !recipe->endItem.empty() ? scalarRow(recipe->endItem).getIconURN() : std::string();
}

void useBuilding(std::string_view objectId) {
    if (auto* building = iso::BuildableObject::find(objectId))
        building->useBuildable();
}

double IndicatorScaleHelper::getIndicatorScale() {
    const auto* hud = HUD::existing();
    const double barScale = hud && hud->topBar() ? hud->topBar()->getScaleX() : 1;
    // With a bar scale of 1, zoom 2 gives half of MAX_SCALE, or MIN_SCALE if that is larger; zoom
    // 0.5 gives twice MAX_SCALE, which is cut to MAX_SCALE.
    return std::clamp(MAX_SCALE / cameraZoom() * barScale, MIN_SCALE, MAX_SCALE);
}

void IndicatorScaleHelper::updateIndicatorScales() {
    const double scale = getIndicatorScale();
    BuildableIndicator::fixScale(scale);
    RewardsIndicator::fixScale(scale);
    ProgressDial::updateScale(scale);
    BucketsIndicator::fixScale(scale);
}

} // namespace mirel::hud
