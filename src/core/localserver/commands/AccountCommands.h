#pragma once

#include "core/localserver/AbstractCommand.h"

// The commands that prepare the save and keep it in step with the remote server.
namespace mirel::localserver {

/// Creates the tables and indexes that the save lacks.
class CreateSchemaCommand final : public AbstractCommand {
    void run() override;
};

/// Answers which content to load.
class PlayerContentGetCommand final : public AbstractCommand {
    void run() override;
};

/// Pins the content to the base patch and the given "patches".
class AddPermaContentPatchCommand final : public AbstractCommand {
    void run() override;
};

/// Lets the remote server choose the patches again.
class RemovePermaContentOverrideCommand final : public AbstractCommand {
    void run() override;
};

/// Sends the player and the home place to the remote server, and succeeds whatever becomes of them.
class UserDataSyncCommand final : public AbstractCommand {
    void run() override;
};

/// Credits the item grants ("uid:quantity,...") and offer-wall tokens ("token:date:soft:hard,...") that this
/// device has not credited yet.
class QorvMonetizationCreditCommand final : public AbstractCommand {
    void run() override;
};

} // namespace mirel::localserver
