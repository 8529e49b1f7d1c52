#include "engine/Command.h"
#include "engine/ErrorMessageEvent.h"
#include "engine/Network.h"
#include "engine/loading/WorldLoadingModel.h"
#include "engine/place/WorldArt.h"
#include "engine/utility/SlashCommandManager.h"
#include "game/module/physics/PlacePhysicsManager.h"
#include "legacy/ArtOriginMode.h"

#include <cmath>
#include <fmt/format.h>

// The tags of the world and of the session. Each handler's comment lists its fields.
namespace mirel::engine {
namespace {

/// Place id.
bool W_Place(const TagFields& fields) {
    Command::instance().doPlace(fields.text(0));
    return true;
}

/// Fifteen, of which these count: the art id (0), its address (6), its anchor (12, 13) and preload (14).
bool W_Sprite(const TagFields& fields) {
    if (fields.size() != 15)
        throw std::invalid_argument("not enough args for W_SPRITE");
    for (const std::size_t numeric : {1, 2, 3, 12, 13})
        if (!std::isfinite(fields.number(numeric)))
            throw std::invalid_argument("bad numeric data");

    // Asking for a custom mode is what makes it known to the legacy art.
    legacy::ArtOriginMode::fromInt(fields.integer(8), -Point(fields.number(12), fields.number(13)));
    registerArt({.id = fields.text(0),
                 .address = fields.text(6),
                 .offset = {fields.number(12), fields.number(13)},
                 .registration = gpurenderer::ArtAsset::REG_POINT_UPPER_MID,
                 .preload = fields.isOne(14)});
    return true;
}

/// Template id, shape, x scale, y scale.
bool W_TempBlock(const TagFields& fields) {
    game::PlacePhysicsManager::instance().addObjectBlockingData(fields.text(0), fields.unsignedInteger(1),
                                                                fields.number(2), fields.number(3));
    return true;
}

bool W_AssetsComplete(const TagFields&) {
    Network::instance().sendCommand(SlashCommandManager::ready());
    if (auto* load = Command::instance().worldLoadingModel())
        load->setStatus("loading place");
    return true;
}

/// Code, title, detail, message.
bool S_Error(const TagFields& fields) {
    const int code = fields.integer(0);
    Log::error(fmt::format("ERROR {}:{}, {}, {}", code, fields.text(1), fields.text(2), fields.text(3)));

    const bool preventsLogin = code == 104 || code == 110 || (code >= 900 && code <= 910);
    if (preventsLogin && !Network::instance().isLoggedIn()) {
        ErrorMessageEvent error(fields.text(3), 0, fields.text(1), code);
        Command::instance().onErrorMsg(error);
    }
    return true;
}

/// Target address.
bool S_Goto(const TagFields& fields) {
    Command::instance().gotoUrl(fields.text(0));
    return true;
}

/// Message, code.
bool S_Disconnect(const TagFields& fields) {
    Network::instance().sDisconnectMsg = fields.text(0);
    Network::instance().sDisconnectCode = fields.integer(1);
    return true;
}

/// World id, display name, server, port, description, creator, name, style sheet.
bool S_WorldList(const TagFields& fields) {
    Network::instance().registerWorld({
        .id = fields.unsignedInteger(0),
        .name = replaceAll(fields.text(6), "\r", ""),
        .server = fields.text(2),
        .port = fields.unsignedInteger(3),
        .description = replaceAll(percentDecode(fields.text(4)), "+", " "),
        .creator = fields.text(5),
        .displayName = fields.text(1),
        .styleSheet = fields.text(7),
    });
    return true;
}

bool S_World(const TagFields&) {
    Command::instance().handleWorldReady();
    Network::instance().setLoggedIn(true);
    return true;
}

} // namespace

void registerWorldTags(TagHandler& tags) {
    tags.registerTags({
        {"W_PLACE", W_Place},
        {"W_SPRITE", W_Sprite},
        {"W_TEMPBLOCK", W_TempBlock},
        {"W_ASSETSCOMPLETE", W_AssetsComplete},
        {"S_ERROR", S_Error},
        {"S_GOTO", S_Goto},
        {"S_DISCONNECT", S_Disconnect},
        {"S_WORLDLIST", S_WorldList},
        {"S_WORLD", S_World},
    });
}

} // namespace mirel::engine
