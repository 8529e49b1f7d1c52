#pragma once

#include <string>
#include <string_view>

namespace mirel::localserver {

/// Carries out the reward tokens that begin with its prefix, such as "GOTO:" or "P(".
class IModifyRewards {
public:
    virtual ~IModifyRewards() = default;
    virtual std::string_view getPrefix() const = 0;

    /// `token` is whole, prefix included.
    virtual void processReward(const std::string& token) const = 0;
};

/// The modifier whose prefix the token begins with, or null.
const IModifyRewards* findRewardModifier(std::string_view token);

} // namespace mirel::localserver
