#pragma once

#include "base/Instances.h"
#include "model/content/RewardSelectionType.h"
#include "system/ui/IModule.h"

namespace mirel::game {

/// Offers a choice of rewards that cannot be dismissed. While it is open the player's client data holds 1
/// under the selection's uid, so that a restart offers it again.
class RewardSelectionModule : public Tracked, public ui::IWindowed, public Singleton<RewardSelectionModule> {
public:
    static constexpr const char* REWARDSELECTION_WINDOW = "REWARD_SELECTION";

    void setup() override;
    /// Null for a uid that is no selection.
    std::shared_ptr<ui::IWindow> createWindow(const std::string& selectionUid) override;
    /// The server has confirmed the choice in the open popup.
    void rewardSuccess();

    RewardSelectionCodec& rewardSelectionCodec() { return _selections; }
    RewardSelectionItemCodec& rewardSelectionItemCodec() { return _items; }

private:
    friend class mirel::Factory;
    friend class RewardSelectionView;
    RewardSelectionModule() = default;

    void offerPendingSelection();

    RewardSelectionCodec _selections;
    RewardSelectionItemCodec _items;
    std::string _openSelection;
};

} // namespace mirel::game
