/*
 * Loads the word list once, when the filter is created, and tests texts against it. Checks that
 * come earlier wait in `_pending`, and `readList` answers them in order, even after a failed load.
 */
#include "game/module/enterName/ProfanityFilter.h"

#include "foundation/Log.h"
#include "loading/XResourceLoader.h"

#include <algorithm>

namespace mirel::game {

void ProfanityFilter::onCreated() {
    const auto onReply = [this](const loading::XResource& reply) {
        if (!reply.success())
            Log::warn("ProfanityFilter - cannot load its list: " + reply.errorMessage());
        readList(reply.success() ? reply.data() : "");
    };
    loading::XResourceLoader::instance().loadText("profanity.csv", {this, onReply});
}

void ProfanityFilter::readList(std::string_view text) {
    // The list must exist before the waiting checks are replayed, or they would only queue again.
    _list.emplace();
    for (const std::string& line : split(toLower(text), "\n")) {
        // A blank line must not become an entry: every text contains the empty string, so every
        // name would be refused.
        if (std::string entry = trim(line); !entry.empty())
            _list->push_back(std::move(entry));
    }
    for (const auto& [toTest, answer] : std::exchange(_pending, {}))
        checkForProfanity(toTest, answer);
}

void ProfanityFilter::checkForProfanity(const std::string& toTest, Answer answer) {
    if (!answer)
        return Log::warn("ProfanityFiter no callback!");
    if (!_list) {
        Log::warn("ProfanityFiter data not loaded!");
        _pending.emplace_back(toTest, std::move(answer));
        return;
    }
    const std::string lowered = toLower(toTest);
    answer(std::ranges::any_of(*_list, [&](const std::string& entry) { return contains(lowered, entry); }));
}

} // namespace mirel::game
