#pragma once

#include "core/localserver/AbstractCommand.h"

/// The actions on the rest of a place: its ground, its characters, and swaps.
namespace mirel::localserver {

class PlaceExploreCommand final : public AbstractCommand {
    void run() override;
};

class SpawnLocationDebris final : public AbstractCommand {
    void run() override;
};

class PlaceAvatarCommand final : public AbstractCommand {
    void run() override;
};

class RemoveAvatarCommand final : public AbstractCommand {
    void run() override;
};

class SwapBehaviorCommand final : public AbstractCommand {
    void run() override;
};

class AttachBehaviorCommand final : public AbstractCommand {
    void run() override;
};

} // namespace mirel::localserver
