/*
 * Declares the commands that act on buildables and items: one final class for each action, without
 * fields, so an object keeps nothing of its own between runs. The classes differ only in their
 * override of `run()`, the single hook through which AbstractCommand hands over control. A command
 * takes its input from the base when it runs, not through a constructor declared here. Creating,
 * moving, storing, selling and crafting are separate types, and so are the cheat forms of move,
 * rotate and store, so a change to one `run()` leaves its neighbours alone.
 */
#pragma once

#include "core/localserver/AbstractCommand.h"

/// The actions on buildables: their sequences, placing and editing, crafting and orders.
namespace mirel::localserver {

class UseBuildableCommand final : public AbstractCommand {
    // Private by the class default, here and in the classes below: code that holds the concrete
    // type can't call it, so a run goes through the virtual call of the base.
    void run() override;
};

class CollectBuildableCommand final : public AbstractCommand {
    void run() override;
};

class BoostBuildableCommand final : public AbstractCommand {
    void run() override;
};

class FfwdTimeCommand final : public AbstractCommand {
    void run() override;
};

class PlaceBuildableNewPurchaseCommand final : public AbstractCommand {
    void run() override;
};

class PlaceBuildableNewStorageCommand final : public AbstractCommand {
    void run() override;
};

class PlaceBuildableExistingStorageCommand final : public AbstractCommand {
    void run() override;
};

class MoveBuildableCommand final : public AbstractCommand {
    void run() override;
};

class RotateBuildableCommand final : public AbstractCommand {
    void run() override;
};

class StoreBuildableCommand final : public AbstractCommand {
    void run() override;
};

class SellBuildableCommand final : public AbstractCommand {
    void run() override;
};

class GetBuildableCommand final : public AbstractCommand {
    void run() override;
};

class CheatBuildableMoveCommand final : public AbstractCommand {
    void run() override;
};

class CheatBuildableRotateCommand final : public AbstractCommand {
    void run() override;
};

class CheatBuildableStoreCommand final : public AbstractCommand {
    void run() override;
};

class CraftFromBuildableCommand final : public AbstractCommand {
    void run() override;
};

class PurchaseCraftingFromBuildableCommand final : public AbstractCommand {
    void run() override;
};

class SellItemCommand final : public AbstractCommand {
    void run() override;
};

class CraftWithoutBuildableCommand final : public AbstractCommand {
    void run() override;
};

class PurchaseCraftingWithoutBuildableCommand final : public AbstractCommand {
    void run() override;
};

class StartMiniMarketItemCommand final : public AbstractCommand {
    void run() override;
};

class FinishMiniMarketItemCommand final : public AbstractCommand {
    void run() override;
};

class PurchaseMiniMarketItemsCommand final : public AbstractCommand {
    void run() override;
};

} // namespace mirel::localserver
