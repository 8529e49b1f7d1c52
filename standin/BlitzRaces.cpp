#include "BlitzRaces.h"

#include "ContentNetwork.h"

#include <fmt/format.h>

#include <cmath>

namespace mirel::standin {
namespace {

/// The first character of every id in the page's events is this marker.
constexpr const char* MARK = "*";
/// Outcomes of a newsfeed result, from the side of the one who is told.
constexpr int THEY_WON = 0;
constexpr int YOU_WON = 1;
constexpr int TIE = 2;

Value message(const std::string& viewer, std::string event) {
    return Value::map({{"viewer", viewer}, {"event", std::move(event)}});
}

std::string whole(double number) {
    return toText(std::floor(number));
}

} // namespace

std::string BlitzRaces::raceScene() const {
    const Value scenes = _content.sheet("SCENE");
    for (const auto& [uid, scene] : scenes.members())
        if (scene["mode"].toText() == "BLITZ")
            return uid;
    return {};
}

std::string BlitzRaces::record(const Value& ledger) const {
    return fmt::format("{},{}", whole(ledger["wins"].toNumber()), whole(ledger["losses"].toNumber()));
}

BlitzRaces::Messages BlitzRaces::answer(const std::string& viewer, const std::string& text, const Value& page,
                                        EpochMs now) {
    if (page["game"].toText() != GAME)
        return Value::list();
    if (text.empty())
        return offer(viewer, page);

    Value ledger = _ledgers.read(viewer);
    Messages messages = Value::list();
    if (text.starts_with("startHog ")) {
        // The play that follows is the race: against the ally of the offer, or of the challenge accepted.
        const std::string scene = after(text, " ");
        const Value& race = ledger["challenge"].isMap() ? ledger["challenge"] : ledger["offer"];
        if (!race.isMap() || race["scene"].toText() != scene)
            return messages;
        ledger.set("racing", race);
    } else if (text.starts_with("forfeitBlitz ")) {
        // Giving up a challenge counts as a loss, and the challenger hears of it.
        const Value challenge = ledger["challenge"];
        if (!challenge.isMap() || challenge["scene"].toText() != after(text, " "))
            return messages;
        ledger.set("losses", ledger["losses"].toNumber() + 1).erase("challenge");
        messages.push(result(viewer, challenge["from"].toText(), now, THEY_WON));
        messages.push(result(challenge["from"].toText(), viewer, now, YOU_WON));
    } else if (text.starts_with("dismissBlitzAvatar ")) {
        ledger.erase("toon");
    } else {
        return messages;
    }
    return _ledgers.keep(viewer, ledger) ? messages : Value::list();
}

/// A race is offered against the first other player of the page, once a run, unless one is open already.
BlitzRaces::Messages BlitzRaces::offer(const std::string& viewer, const Value& page) {
    Value ledger = _ledgers.read(viewer);
    const std::string scene = raceScene();
    std::string rival;
    for (const auto& person : page["people"].items())
        if (const std::string id = person["jastrel_user_id"].toText(); rival.empty() && id != viewer)
            rival = id;
    if (rival.empty() || scene.empty() || ledger["challenge"].isMap())
        return Value::list();
    ledger.set("offer", Value::map({{"against", rival}, {"scene", scene}}));
    if (!_ledgers.keep(viewer, ledger))
        return Value::list();
    return Value::list(
        {message(viewer, fmt::format("blitz_offerChallengePopup,{}{},{},{}", MARK, rival, scene, record(ledger)))});
}

BlitzRaces::Messages BlitzRaces::finished(const std::string& viewer, const std::string& scene, double score,
                                          EpochMs now) {
    Value ledger = _ledgers.read(viewer);
    const Value race = ledger["racing"];
    if (!race.isMap() || race["scene"].toText() != scene)
        return Value::list();
    ledger.erase("racing");

    Messages messages = Value::list();
    if (race.contains("against")) {
        // The challenger's score goes to the rival as a challenge to beat.
        const std::string rival = race["against"].toText();
        const double toons = ledger["toons"].toNumber() + 1;
        const std::string toon = fmt::format("toon{}", whole(toons));
        ledger.set("toons", toons).erase("offer");
        Value theirs = _ledgers.read(rival);
        theirs.set("challenge", Value::map({{"from", viewer}, {"scene", scene}, {"score", score}, {"toon", toon}}));
        if (!_ledgers.keep(rival, theirs))
            return Value::list();
        messages.push(message(viewer, fmt::format("blitz_startChallengePopup,{}{},{}", MARK, rival, whole(score))));
        messages.push(message(rival, fmt::format("blitz_acceptChallengePopup,{},{}{},{},{},{}", toon, MARK, viewer,
                                                 scene, whole(score), record(theirs))));
    } else {
        // The one who was challenged has raced: the higher score wins, and both hear of it.
        const std::string challenger = race["from"].toText();
        const double theirs = race["score"].toNumber();
        const int outcome = score > theirs ? YOU_WON : score < theirs ? THEY_WON : TIE;
        if (outcome == YOU_WON)
            ledger.set("wins", ledger["wins"].toNumber() + 1);
        if (outcome == THEY_WON)
            ledger.set("losses", ledger["losses"].toNumber() + 1);
        ledger.erase("challenge");
        messages.push(message(viewer, fmt::format("blitz_finishChallengePopup,{},{}{},{},{},{}",
                                                  race["toon"].toText(), MARK, challenger, whole(score),
                                                  whole(theirs), record(ledger))));
        messages.push(result(viewer, challenger, now, outcome));
        const int mirrored = outcome == TIE ? TIE : outcome == YOU_WON ? THEY_WON : YOU_WON;
        messages.push(result(challenger, viewer, now, mirrored));
    }
    return _ledgers.keep(viewer, ledger) ? messages : Value::list();
}

Value BlitzRaces::result(const std::string& to, const std::string& about, double time, int outcome) const {
    return message(to, fmt::format("blitz_addNewsfeedResult,{}{},{},{}", MARK, about, whole(time / 1000), outcome));
}

} // namespace mirel::standin
