/*
 * Sets up the orders' content codecs and the command that opens an order's window, and opens the
 * info window of a single item. setup must run before "showMiniMarket" can be handled, since it
 * registers the command; the command then looks its market up in the module's own codec.
 */
#include "game/module/minimarket/MiniMarketModule.h"

#include "engine/CommandHandler.h"
#include "foundation/Log.h"
#include "game/module/minimarket/MiniMarketPopup.h"
#include "model/Model.h"
#include "model/content/CoreCodecs.h"

namespace mirel::game {

namespace {

/// "showMiniMarket marketUid objectId contentUid", and for a building the uid of its step.
class ShowMiniMarketCommand : public engine::IHandleCommand {
    void exec(const std::string& command) override {
        const Strings words = split(command, " ");
        const auto* market = MiniMarketModule::instance().miniMarketCodec().find(pieceAt(words, 1));
        if (!market) {
            // The step is the fifth word, so words[4] may be read only when there are more than
            // four.
            return Log::error("Invalid barn raising uid " + pieceAt(words, 1) +
                              (words.size() > 4 ? " specified for sequence step " + words[4] : ""));
        }
        auto& model = model::Model::instance();
        const auto* codec = model.getItemCodec(pieceAt(words, 3));
        // Only an unknown market stops the command. A content row that isn't found goes on as
        // null, which the popup accepts.
        create<MiniMarketPopup>(*market, pieceAt(words, 2),
                                codec ? codec->findItem(pieceAt(words, 3)) : nullptr,
                                model.sequenceStepCodec().find(pieceAt(words, 4)));
    }
};

} // namespace

void MiniMarketModule::setup() {
    model::Model::instance().setCastingRule("MiniMarket", _miniMarketCodec);
    model::Model::instance().setCastingRule("MiniMarketItem", _miniMarketItemCodec);
    engine::CommandHandler::instance().registerCommand("showMiniMarket", create<ShowMiniMarketCommand>());
}

void MiniMarketModule::openItemMoreInfo(const std::string& itemUid, int requiredAmount) {
    _infoWindows.open(create<MiniMarketPopupInfo>(itemUid, requiredAmount));
}

} // namespace mirel::game
