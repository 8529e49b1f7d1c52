#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Text.h"

#include <optional>

namespace mirel::game {

/// Finds the entries of "profanity.csv" in a text: in any case, and inside longer words too.
class ProfanityFilter : public Tracked, public Singleton<ProfanityFilter> {
public:
    using Answer = Callback<void(bool containsProfanity)>;

    /// Answers at once, or when the list has arrived. Without a list, nothing is forbidden.
    void checkForProfanity(const std::string& toTest, Answer answer);

private:
    friend class mirel::Factory;

    ProfanityFilter() = default;
    void onCreated() override;
    void readList(std::string_view text);

    std::optional<Strings> _list;
    /// Every check that came before the list, even two of one text.
    std::vector<std::pair<std::string, Answer>> _pending;
};

} // namespace mirel::game
