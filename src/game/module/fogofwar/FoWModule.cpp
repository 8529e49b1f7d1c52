/*
 * Ties the fog's tables and its view to the rest of the game. `setup` registers the two codecs and
 * puts the view in its layer; until then there is no view, and the calls that need one do nothing
 * or answer 0.
 */
#include "game/module/fogofwar/FoWModule.h"

#include "engine/display/LayerManager.h"
#include "game/module/fogofwar/FoWView.h"
#include "model/Model.h"
#include "model/content/Location.h"
#include "model/player/PlaceModel.h"

namespace mirel::game {

void FoWModule::setup() {
    model::Model::instance().setCastingRule("FogOfWar", _foWCodec);
    model::Model::instance().setCastingRule("FogOfWarLayer", _foWLayerCodec);
    _view = create<FoWView>();
    engine::LayerManager::instance().setFOWLayer(_view);
}

// The view keeps the address of the row it is given, so the row has to stay in the codec while its
// fog is in force.
void FoWModule::createFog() {
    if (!_view)
        return;
    auto& model = model::Model::instance();
    const std::string& uid = model.locationCodec().getLocation(model.placeModel().currentPlace()).fow;
    if (uid.empty())
        _view->cleanUpOldFog();
    else
        _view->createFog(_foWCodec.getItemType(uid));
}

void FoWModule::tilesUpdated(const std::vector<int>& tilesChanged) {
    if (_view)
        _view->tilesUpdated(tilesChanged);
}

int FoWModule::getNumFogObjectsInView() const {
    return _view ? _view->getNumFogObjectsOnScreen() : 0;
}

void FoWModule::toggleFowViewVisibility() {
    if (_view)
        _view->setVisible(!_view->visible());
}

} // namespace mirel::game
