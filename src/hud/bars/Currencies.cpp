/*
 * Fills the currency slots of a bar and keeps their amounts current. Currencies waits for the
 * model, sorts the currencies and pairs them with slots; it holds the resulting Currency objects.
 * Each of those listens to the player, the model and its slot, and reads the amount afresh on
 * every such event, so no amount is stored here.
 */
#include "hud/bars/Currencies.h"

#include "foundation/Log.h"
#include "hud/Shortcuts.h"
#include "model/Model.h"
#include "model/player/MonetizationModel.h"
#include "shell/FrontController.h"
#include "shell/PurchaseCommands.h"
#include "system/ui/ToolTips.h"

namespace mirel::hud {

using namespace display;

Currency::Currency(const model::PlayerScalarItemType& type, MovieClip& slot) : _type(&type), _slot(&slot) {}

void Currency::onCreated() {
    if (auto* icon = _slot->find("icon_mc"))
        icon->setFilters(counterIconFilters());
    onClick(*_slot, "more_btn", this, &Currency::buyMore);
    model::player().addEventListener(Event::CHANGE, this, &Currency::updateAmount);
    model::Model::instance().addEventListener(model::Model::COMPLETE, this, &Currency::updateAmount);
    _slot->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, &Currency::updateAmount);
    setCurrencyType(*_type);
}

void Currency::setCurrencyType(const model::PlayerScalarItemType& type) {
    // The type is set even when the slot is gone. The button's listener stays as it is, because
    // buyMore reads the type at the tap.
    _type = &type;
    if (!_slot)
        return;
    loadIntoHolder(type.getIconURN(), _slot->findClip("icon_mc"));
    if (auto* button = _slot->find("more_btn"))
        ui::ToolTips::registerToolTip(*button, "BUY_MORE_" + type.uid);
    updateAmount();
}

void Currency::updateAmount() {
    const double amount = model::player().getScalar(_type->uid);
    if (_slot)
        _slot->setChildHtml("amount_txt", toText(truthy(amount) ? amount : 0));
}

void Currency::buyMore() {
    shell::FrontController::instance().endFullscreen();
    shell::BuyMoreCommand(_type->uid).execute();
}

Currencies::Currencies(MovieClip& clip, bool fillFromStart) : _clip(&clip), _fillFromStart(fillFromStart) {}

void Currencies::onCreated() {
    if (auto& model = model::Model::instance(); model.ready())
        build();
    else
        model.once(model::Model::COMPLETE, this, &Currencies::build);
}

void Currencies::build() {
    // The clip may have gone while the model was loading.
    if (!_clip)
        return;
    const auto& monetization = model::Model::instance().monitization();
    const bool hybrid = monetization.isHybrid();
    std::vector slots{_clip->findClip("currency_1"),
                      _clip->findClip(hybrid ? "hybridCurrency_mc" : "currency_2")};
    _clip->removeChild(_clip->find(hybrid ? "currency_2" : "hybridCurrency_mc"));
    if (hybrid && slots.back())
        slots.back()->gotoAndStop(1);

    auto currencies = monetization.currencySet();
    // As text, so 10 comes before 2.
    std::ranges::stable_sort(currencies, {}, [](const auto* row) { return toText(row->orderBy()); });
    // Reversing both lists fills from the last slot. One currency then takes the second slot
    // instead of the first; two land where they would anyway; of three, the first in order is left
    // out rather than the last.
    if (!_fillFromStart) {
        std::ranges::reverse(currencies);
        std::ranges::reverse(slots);
    }

    for (std::size_t index = 0; index < currencies.size(); ++index) {
        if (index < slots.size() && slots[index])
            _views.push_back(create<Currency>(*currencies[index], *slots[index]));
        else
            Log::error("More Currencies than UI");
    }
}

} // namespace mirel::hud
