/*
 * Sets the clock and the current place before each model test, and offers the command recorder,
 * model and player data as members.
 */
#pragma once

#include "model/Model.h"
#include "model/player/PlaceModel.h"
#include "support/GameTest.h"
#include "support/RecordedCommands.h"
#include "support/TestContent.h"

namespace mirel::model {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A model at home, whose commands go nowhere.
class ModelTest : public GameTest {
protected:
    ModelTest() {
        model.setZeroTime(START_EPOCH / 1000);
        model.placeModel().setCurrentPlace("place1");
    }

    // Built in this order: the recorder before the model is fetched, then player from model.
    RecordedCommands commands;
    Model& model = Model::instance();
    PlayerData& player = model.playerData();
};

} // namespace mirel::model
