/*
 * Runs the window of a crafting station: a skin with headings around a carousel of recipe views.
 * CraftingPopUp builds the skin, then the carousel makes a factory that creates views and fills
 * them from recipe uids. Changes to the player arrive at update(), which sorts or refreshes the
 * carousel until doClose() ends the listening. Sorting reorders the station's own recipe list,
 * while indexes refer to the rows held by the factory.
 */
#include "game/module/crafting/view/CraftingPopUp.h"

#include "game/guided/GuidedExperienceManager.h"
#include "game/module/crafting/CraftingModule.h"
#include "hud/HUD.h"
#include "hud/Shortcuts.h"
#include "hud/UIHelper.h"
#include "model/Model.h"
#include "platform/display/Display.h"
#include "system/nativebridge/NativeBridge.h"
#include "system/ui/RepeatingBackgroundMaker.h"
#include "system/ui/UseArtPopulateList.h"

namespace mirel::game {

using namespace display;

CraftingGestureItemFactory::CraftingGestureItemFactory(std::string stationId, const CraftingType& station,
                                                       GotoRecipe gotoRecipe)
    : _stationId(std::move(stationId)), _station(station), _gotoRecipe(std::move(gotoRecipe)) {}

std::shared_ptr<CraftingView> CraftingGestureItemFactory::makeItem() {
    // The view's skin is named after the window's: "CraftingPopup_mc" would give
    // "CraftingView_mc".
    auto view = create<CraftingView>(replaceFirst(_station.artClass, "Popup", "View"));
    view->buildingID = _stationId;
    if (_station.craftBtnText && _station.craftBtnText->hasValue())
        view->craftBtnOverride = _station.craftBtnText->toString();
    return view;
}

void CraftingGestureItemFactory::fill(CraftingView& view, const std::string& recipeUid) {
    view.setData(CraftingModule::instance().craftingRecipeCodec().getCraftingRecipeType(recipeUid),
                 _gotoRecipe);
}

void CraftingCarousel::init(const std::string& stationId, MovieClip& skin, CraftingType& station,
                            GotoRecipe gotoRecipe) {
    _station = &station;
    _factory = std::make_shared<CraftingGestureItemFactory>(stationId, station, std::move(gotoRecipe));
    // The rows go in before setup() receives the factory, so the carousel starts out with the
    // station's recipes.
    _factory->setData(station.recipes);
    setup(skin.require<MovieClip>("craftingCarousel_mc.carouselFootprint_mc"), _factory,
          modeOfScrollBar(skin));
}

void CraftingCarousel::sortData() {
    // Recipes whose ingredients are held move to the front, and both groups keep their inner
    // order: if only B and D can be made, A B C D becomes B D A C.
    std::ranges::stable_partition(_station->recipes, [](const std::string& uid) {
        return shop::holds(CraftingModule::instance().craftingRecipeCodec().getItem(uid).ingredients);
    });
    // An unchanged order needs only a refresh of the views. A changed one must reach the factory
    // before resetData() starts the carousel over.
    if (_station->recipes == _factory->data())
        return refresh();
    _factory->setData(_station->recipes);
    resetData();
}

int CraftingCarousel::getIndexByID(std::string_view recipeUid) const {
    // The search runs over the factory's rows, since the index has to match what the carousel
    // shows.
    const Strings& recipes = _factory->data();
    const auto found = std::ranges::find(recipes, recipeUid);
    return found == recipes.end() ? -1 : static_cast<int>(found - recipes.begin());
}

CraftingPopUp::CraftingPopUp(std::string stationId, CraftingType& station, std::string recipeUid)
    : _stationId(std::move(stationId)), _station(station), _recipeUid(std::move(recipeUid)) {}

void CraftingPopUp::onCreated() {
    _skin = hud::requireSkin(_station.artClass);
    showHeading();
    hud::onClick(*_skin, "close_btn", &hud::HUD::instance(), &hud::HUD::closeWindow);
    if (auto* slider = _skin->findClip("slider"))
        slider->gotoAndStop(1);
    _skin->setChildVisible("craftingCarousel_mc.nextPage_btn", false);
    _skin->setChildVisible("craftingCarousel_mc.prevPage_btn", false);

    _carousel.init(_stationId, *_skin, _station, {this, &CraftingPopUp::followIngredient});
    _carousel.setupScrollBar(*_skin);
    // The sort in update() can move recipes, so it has to come before gotoRecipe() looks up an
    // index.
    update();
    gotoRecipe(_recipeUid);
    model::player().addEventListener(Event::CHANGE, this, &CraftingPopUp::update);
    ui::RepeatingBackgroundMaker::autoFillPattern(_skin.get());
}

void CraftingPopUp::showHeading() {
    // The skin must have title_txt, while the description and the icon are optional. Texts that
    // the station lacks fall back to the general crafting ones.
    hud::UIHelper::setFittedText(&_skin->require<TextField>("title_txt"),
                                 _station.titleText ? _station.titleText->toString()
                                                    : hud::textOf("crafting_title"));
    if (auto* description = _skin->findText("desc_txt"))
        description->setHtmlText(_station.descText ? _station.descText->toString()
                                                   : hud::textOf("crafting_desc"));
    if (auto* holder = _skin->findClip("icon_mc"))
        hud::loadIntoHolder(_station.getIconURN(), holder);
}

void CraftingPopUp::update() {
    create<ui::AutoPopulateUI>(*_skin);
    if (_station.hasTag("@SORT"))
        _carousel.sortData();
    else
        _carousel.refresh();
}

void CraftingPopUp::gotoRecipe(std::string_view recipeUid) {
    if (const int index = _carousel.getIndexByID(recipeUid); index >= 0)
        _carousel.gotoIndex(index);
}

void CraftingPopUp::followIngredient(const CraftingRecipeType& recipe) {
    // A recipe of this station is scrolled to within the open window. Otherwise the module is
    // asked to open a window for the recipe's uid.
    if (_carousel.getIndexByID(recipe.uid) >= 0)
        gotoRecipe(recipe.uid);
    else
        CraftingModule::instance().openCraftingWindow(recipe.uid);
}

void CraftingPopUp::doOpen() {
    if (_station.hasTag("@SHOW_AD"))
        nativebridge::NativeBridge::instance().getBurstlyManager().showBanner();
}

void CraftingPopUp::doClose() {
    // The listening ends first, so that a change to the player cannot call update() on a destroyed
    // carousel.
    expire();
    ui::RepeatingBackgroundMaker::clearRepeatingBackground(_skin.get());
    _carousel.destroy();
    if (_station.hasTag("@SHOW_AD"))
        nativebridge::NativeBridge::instance().getBurstlyManager().hideBanner();
}

void CraftingPopUp::onScale() {
    if (auto* tutorial = shop::tutorial())
        tutorial->updateStolenSprite();
}

std::shared_ptr<DisplayObject> CraftingPopUp::getSprite() {
    return _skin;
}

} // namespace mirel::game
