#pragma once

#include "base/Tracked.h"

#include <vector>

namespace mirel::display {
class MovieClip;
}
namespace mirel::model {
class PlayerScalarItemType;
}

namespace mirel::hud {

/// Keeps a slot of `icon_mc`, `amount_txt` and `more_btn` showing what the player has of one currency.
class Currency : public Tracked {
public:
    Currency(const model::PlayerScalarItemType& type, display::MovieClip& slot);

    const model::PlayerScalarItemType& getCurrencyType() const { return *_type; }
    void setCurrencyType(const model::PlayerScalarItemType& type);

private:
    void onCreated() override;
    void updateAmount();
    void buyMore();

    const model::PlayerScalarItemType* _type;
    Weak<display::MovieClip> _slot;
};

/// Shows the game's currencies in a clip's `currency_1` and `currency_2` (or `hybridCurrency_mc`), for as
/// long as it lives. Make it with `create`.
class Currencies : public Tracked {
public:
    explicit Currencies(display::MovieClip& clip, bool fillFromStart = true);

private:
    void onCreated() override;
    void build();

    Weak<display::MovieClip> _clip;
    bool _fillFromStart;
    std::vector<std::shared_ptr<Currency>> _views;
};

} // namespace mirel::hud
