#include "model/reward/RewardModifiers.h"

// TODO: build RewardModifiers.cpp in place of this once the engine has its world objects.
void mirel::model::registerRewardModifiers(RewardHandler&) {}
