#pragma once

#include "base/Numbers.h"
#include "model/content/StringList.h"

namespace mirel {
class Value;
}

namespace mirel::game {

/// A row of the table "Condition": one step of a quest, an achievement's goal or a gate.
class QuestStep : public model::BaseItem {
public:
    const model::ColumnTable& columns() const override;

    /// Only true hides the step, as a boolean or as text.
    void setHide(const Value& hide);
    bool getHide() const { return _hide; }
    /// The step's icon: its own, or else that of what it counts.
    std::string getImageURN() const;
    std::string toString() const;

    /// What advances the step, such as "ITEM" or "USE_END".
    std::string type;
    /// What is counted: a scalar, a tag that stands for several, or a requirement list.
    std::string key;
    double count = NOT_A_NUMBER;
    std::string command;
    std::string iconOverride;
    /// Where the go button leads: "MARKET", "INVENTORY", "FIND" or "SEARCH", perhaps with ":" and a uid.
    std::string linkToUI;
    /// When set, the step counts only in this place.
    std::string location;
    const model::StringValue* hint = model::NO_VALUE;
    std::vector<const model::StringValue*> tutorialHints;
    const model::StringValue* hintOk = model::NO_VALUE;
    const model::StringValue* title = model::NO_VALUE;
    Strings reward;
    Strings skipCost;
    const model::StringValue* linkToBtnLabel = model::NO_VALUE;

private:
    bool _hide = false;
};

/// The table "Condition".
class QuestStepCodec : public model::Codec<QuestStep> {
public:
    QuestStep& getQuestStep(std::string_view uid) { return getItem(uid); }
};

} // namespace mirel::game
