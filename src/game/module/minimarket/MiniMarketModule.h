/*
 * Owns the codecs for markets and their items, and the side window that item cards open with
 * openItemMoreInfo and that the popup inside it closes through closeItemMoreInfo.
 */
#pragma once

#include "base/Instances.h"
#include "game/module/market/Shop.h"
#include "model/content/MiniMarketType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Deliveries to buildings and characters.
class MiniMarketModule : public ui::IModule, public Singleton<MiniMarketModule> {
public:
    static constexpr char OPEN_MINI_MARKET[] = "OPEN_MINI_MARKET";

    void setup() override;

    MiniMarketCodec& miniMarketCodec() { return _miniMarketCodec; }
    MiniMarketItemCodec& miniMarketItemCodec() { return _miniMarketItemCodec; }

    void openItemMoreInfo(const std::string& itemUid, int requiredAmount);
    // Called from the info popup's own close handler, so it runs while that popup is still
    // closing.
    void closeItemMoreInfo() { _infoWindows.close(); }

private:
    MiniMarketCodec _miniMarketCodec;
    MiniMarketItemCodec _miniMarketItemCodec;
    shop::SideWindows _infoWindows;
};

} // namespace mirel::game
