#pragma once

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/GenericItemVO.h"

#include <optional>

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
class TextField;
} // namespace mirel::display

/// Small functions that the interface and the game share. The four that read the content (`convertTimeSec`,
/// `saleItemsRemaining`, `getShinyRewards`, `getListAsString`) are defined beside it, in
/// model/ContentUtilities.cpp.
namespace mirel::Utilities {

/// The rows whose `tags` hold the tag, each once, in order. `rows` is a range of pointers of any kind.
template <class Rows>
auto getSubsetByTag(std::string_view tag, const Rows& rows) {
    std::vector<std::remove_cvref_t<decltype(*std::begin(rows))>> subset;
    for (const auto& row : rows) {
        if (row && contains(row->tags, tag) && !contains(subset, row))
            subset.push_back(row);
    }
    return subset;
}

/// Whether the text holds as many "(" as ")".
bool parenthesesMatch(std::string_view text);

/// Draws an index by weight; -1 when there are none. Weights that add up to nothing count alike.
int normalizeAndRandomizeIndex(const std::vector<double>& weights);

/// A whole number from `min` to `max`, both included.
double randomNumberInRange(double min, double max);

/// "1:02:03", "2:03" or "03".
std::string convertSecToHrMinSecFormat(double seconds);

/// A duration in the player's language, such as "1h, 05m, 09s". 0 gives "".
std::string convertTimeSec(double seconds, bool hideSeconds = false);

/// Reads year, month, day, hour, minute and second as a time five hours behind UTC. Missing parts are 0, and
/// an empty list gives 0.
EpochMs convertTimeArrayToMs(const std::vector<double>& parts);

/// The stock that a sale pretends to have left: it falls evenly from its reveal to its expiration.
std::uint32_t saleItemsRemaining(double itemNumber, const std::vector<double>& revealDate,
                                 const std::vector<double>& expirationDate);

/// The "@SHINY" scalars among reward texts such as "5*GOLD" and "MAX(2*XP)".
std::vector<GenericItemVO> getShinyRewards(const Strings& rewards);

/// Gives each text field named "STRING_<key>", at any depth, the string of that key; `fit` shrinks it to fit.
void setDynamicText(display::DisplayObjectContainer& clip, bool fit = false);

/// Makes each clip with "_btn" in its name, at any depth, sound on roll-over and on click.
void setButtonSounds(display::DisplayObjectContainer& clip);

/// Removes every child at every depth.
void breakUpMovie(display::DisplayObjectContainer& container);

/// The first of the clip's frame labels that is among `labels`.
std::optional<std::string> getValidFrameLabel(const display::MovieClip& clip, const Strings& labels);

/// Whether wrapping has cut a word in two.
bool hasBrokenWord(const display::TextField& field);

} // namespace mirel::Utilities

namespace mirel::ScalarUtilities {

/// The labels of entries such as "3*WOOD" and "AXE", joined by ", ". Quests and unknown scalars are left out.
std::string getListAsString(const Strings& entries);

} // namespace mirel::ScalarUtilities
