/*
 * Turns one console line into a call on ToonManager and answers with a short text. The line is cut
 * into words, the first being the verb and the second the toon's id. "add" and "list" are settled
 * first because they need no existing toon; the verbs after them run only once the id has been
 * found in the manager's lib. Words that fit no form get the usage text.
 */
#include "game/module/toons/ToonConsole.h"

#include "base/Text.h"
#include "game/module/toons/StickAvatar.h"
#include "game/module/toons/ToonManager.h"
#include "game/module/toons/ToonStage.h"
#include "model/Model.h"
#include "model/content/ToonDefinitionItem.h"

#include <cmath>
#include <fmt/format.h>

namespace mirel::game {

namespace {

constexpr std::string_view USAGE =
    "toon add ID CHARACTER X Y | remove ID | work ID ACTION MS TARGET_UID TARGET_OID [X Y] | stop ID | "
    "boost ID | enroute ID | move ID X Y Z MS | list";

/// What the figure plays, such as "wave", or "-" before it is drawn.
std::string motionOf(const Toon& toon) {
    // A toon without an object and an object without a motion both end up as "-".
    const auto* object = ToonStage::instance().objectOf(toon.id);
    const std::string motion = object ? object->display().motion() : std::string();
    return motion.empty() ? "-" : motion;
}

/// Whether the toon's picture stands in the world, or the world that held it has let go of it, as after a
/// journey; nothing before it is drawn.
std::string_view placeOf(const Toon& toon) {
    const auto* object = ToonStage::instance().objectOf(toon.id);
    if (!object)
        return "";
    return object->removed() ? ", out of the world" : ", in the world";
}

std::string listToons() {
    Strings lines;
    for (const auto* toon : ToonManager::instance().lib.getAll())
        lines.push_back(fmt::format("{} {} {} at {},{} playing {}{}", toon->id, toon->char_uid, toon->state(),
                                    toText(toon->realX()), toText(toon->realY()), motionOf(*toon),
                                    placeOf(*toon)));
    // The lines are compared as text, so toon 10 is listed before toon 2.
    std::ranges::sort(lines);
    return lines.empty() ? "no toons" : join(lines, "\n");
}

} // namespace

std::string toonConsole(const std::string& line) {
    Strings words = split(trim(line), " ");
    // Repeated spaces leave empty words behind, which would shift the later ones: without this,
    // "stop  7" would have its id at index 2.
    std::erase(words, "");
    const auto word = [&](std::size_t index) { return pieceAt(words, index); };
    const auto number = [&](std::size_t index) { return toNumber(word(index)); };
    const auto id = toInt(word(1));
    auto& toons = ToonManager::instance();
    const auto& verb = word(0);

    // Turns away NaN and infinity before they can reach a toon's position or a slide.
    const auto isSpot = [&](std::size_t first, std::size_t count) {
        for (std::size_t index = first; index < first + count; ++index) {
            if (!std::isfinite(number(index)))
                return false;
        }
        return true;
    };
    if (verb == "add" && words.size() >= 5) {
        // A second toon of an id would take the first one's place and leave it counted among the workers.
        if (toons.lib.get(id))
            return "toon " + word(1) + " is there already";
        // Looked up before the toon is made, because setting up its art reads the character's
        // definition.
        if (!model::Model::instance().charDefinition().find(word(2)))
            return "no character " + word(2);
        if (!isSpot(3, 2))
            return std::string(USAGE);
        // The toon is added as the player's own but not as the user avatar, which is what
        // getAvailableWorker looks for. A sixth word names the place; without it the place is
        // "start".
        toons.addToon(word(1), word(2), number(3), number(4), words.size() > 5 ? word(5) : "start", false,
                      true);
        return "added toon " + word(1);
    }
    if (verb == "list")
        return listToons();
    // A missing id gets the usage text and an unknown one gets "no toon", so the branches below
    // can count on the toon being there. This comes before the verb is checked: "jump 7" answers
    // "no toon 7" unless toon 7 exists.
    if (!toons.lib.get(id) || words.size() < 2)
        return words.size() < 2 ? std::string(USAGE) : "no toon " + word(1);
    if (verb == "remove")
        toons.removeToon(id);
    else if (verb == "work" && words.size() >= 6)
        toons.doWork(id, word(2), toInt(word(3)), word(4), word(5), number(6), number(7));
    else if (verb == "stop")
        toons.stopWork(id);
    else if (verb == "boost")
        toons.boostWork(id);
    else if (verb == "enroute")
        toons.setIsEnrouteToWork(id);
    else if (verb == "move" && words.size() >= 6 && isSpot(2, 4))
        toons.moveToon(id, number(2), number(3), number(4), number(5));
    else
        return std::string(USAGE);
    // Repeats the command rather than a result, as the manager's operations return nothing.
    return verb + " toon " + word(1);
}

} // namespace mirel::game
