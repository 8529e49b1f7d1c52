#pragma once

#include "core/localserver/AbstractCommand.h"

// The commands that load the player and places, and that read and write the player's values directly.
namespace mirel::localserver {

/// The device needs no login.
class PlayerLoginCommand final : public AbstractCommand {
    void run() override {}
};

/// Loads or creates the player.
class PlayerGetCommand final : public AbstractCommand {
    void run() override;
};

/// Takes the player to a place.
class PlayerPlaceGetCommand final : public AbstractCommand {
    void run() override;
};

/// Keeps a text in the client storage.
class StoreStringCommand final : public AbstractCommand {
    void run() override;
};

/// Keeps a number in the client storage.
class StoreLongCommand final : public AbstractCommand {
    void run() override;
};

/// Answers a value of the client storage, or 0.
class GetStringCommand final : public AbstractCommand {
    void run() override;
};

using GetLongCommand = GetStringCommand;

/// Answers one scalar.
class PlayerGetScalarCommand final : public AbstractCommand {
    void run() override;
};

/// Brings the regenerating scalars up to now; the units come in the delta, and the reply holds the time of
/// each one's last regeneration, by the name of its clock.
class RegenerateScalarsCommand final : public AbstractCommand {
    void run() override;
};

/// Sets any scalar, and answers "uid,value".
class CheatPlayerSetScalarCommand final : public AbstractCommand {
    void run() override;
};

} // namespace mirel::localserver
