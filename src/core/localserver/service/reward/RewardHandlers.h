#pragma once

#include <string>

namespace mirel::localserver {

/// Grants the rows of a table that are not simply counted: a quest starts, a sound plays. The amount never
/// matters.
class IHandleRewards {
public:
    virtual ~IHandleRewards() = default;
    virtual void processReward(const std::string& uid) const = 0;
};

/// The handler of the table that holds the uid, or null.
const IHandleRewards* findRewardHandler(const std::string& uid);

} // namespace mirel::localserver
