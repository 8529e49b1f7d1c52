#include "BlitzRaces.h"

#include "ContentNetwork.h"
#include "SocialNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace mirel::standin {
namespace {

/// The first character of every id in the page's events is this marker.
constexpr const char* MARK = "*";
/// Outcomes of a newsfeed result, from the side of the one who is told.
constexpr int THEY_WON = 0;
constexpr int YOU_WON = 1;
constexpr int TIE = 2;
/// A resident finds this share of the scene's base score, and up to half of it more.
constexpr double RESIDENT_LEAST = 0.3;
constexpr int RESIDENT_SPREAD = 50;

Value message(const std::string& viewer, std::string event) {
    return Value::map({{"viewer", viewer}, {"event", std::move(event)}});
}

std::string whole(double number) {
    return toText(std::floor(number));
}

int mirrored(int outcome) {
    return outcome == TIE ? TIE : outcome == YOU_WON ? THEY_WON : YOU_WON;
}

int outcomeOf(double mine, double theirs) {
    return mine > theirs ? YOU_WON : mine < theirs ? THEY_WON : TIE;
}

void tally(Value& ledger, int outcome) {
    if (outcome != TIE)
        ledger.set(outcome == YOU_WON ? "wins" : "losses", ledger[outcome == YOU_WON ? "wins" : "losses"].toNumber() + 1);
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
        // Giving up a challenge counts as a loss, and as a win for the challenger, who hears of it.
        const Value challenge = ledger["challenge"];
        if (!challenge.isMap() || challenge["scene"].toText() != after(text, " "))
            return messages;
        const std::string challenger = challenge["from"].toText();
        tally(ledger, THEY_WON);
        ledger.erase("challenge");
        count(challenger, YOU_WON);
        result(messages, viewer, challenger, now, THEY_WON, page["people"]);
        result(messages, challenger, viewer, now, YOU_WON, page["people"]);
    } else if (text.starts_with("dismissBlitzAvatar ")) {
        ledger.erase("toon");
    } else {
        return messages;
    }
    _ledgers.keep(viewer, ledger);
    return messages;
}

/// A race is offered once a run, unless a challenge is open already: against the first other player of the
/// page, else against one of the valley's residents, in turn. A challenge that an earlier run left open, by
/// quitting the game in the middle of its race or while it asked, is put to the player again instead, as no
/// answer will ever come for it; not while its question still waits for this run.
BlitzRaces::Messages BlitzRaces::offer(const std::string& viewer, const Value& page) {
    Value ledger = _ledgers.read(viewer);
    const auto asks = [](const Value& event) { return event.toText().starts_with("blitz_acceptChallengePopup,"); };
    if (const Value& challenge = ledger["challenge"];
        challenge.isMap() && std::ranges::none_of(page["waiting"].items(), asks)) {
        Messages messages = Value::list();
        const std::string challenger = challenge["from"].toText();
        tell(messages, viewer, challenger,
             fmt::format("blitz_acceptChallengePopup,{},{}{},{},{},{}", challenge["toon"].toText(), MARK, challenger,
                         challenge["scene"].toText(), whole(challenge["score"].toNumber()), record(ledger)),
             page["people"]);
        return messages;
    }
    const std::string scene = raceScene();
    std::string rival;
    for (const auto& person : page["people"].items())
        if (const std::string id = person["jastrel_user_id"].toText(); rival.empty() && id != viewer)
            rival = id;
    const auto residents = SocialNetwork::neighbours();
    const bool resident = rival.empty() && !residents.empty();
    if (resident) {
        const auto races = static_cast<std::size_t>(ledger["races"].toNumber());
        rival = residents[races % residents.size()].first;
    }
    if (rival.empty() || scene.empty() || ledger["challenge"].isMap())
        return Value::list();
    ledger.set("offer", Value::map({{"against", rival}, {"scene", scene}, {"resident", resident}}));
    _ledgers.keep(viewer, ledger);
    Messages messages = Value::list();
    tell(messages, viewer, rival,
         fmt::format("blitz_offerChallengePopup,{}{},{},{}", MARK, rival, scene, record(ledger)), page["people"]);
    return messages;
}

BlitzRaces::Messages BlitzRaces::finished(const std::string& viewer, const std::string& scene, double score,
                                          const Value& people, EpochMs now) {
    Value ledger = _ledgers.read(viewer);
    const Value race = ledger["racing"];
    if (!race.isMap() || race["scene"].toText() != scene)
        return Value::list();
    ledger.erase("racing");

    Messages messages = Value::list();
    if (race["resident"].truthy()) {
        messages = raceResident(viewer, ledger, race, score, now);
    } else if (race.contains("against")) {
        // The challenger's score goes to the rival as a challenge to beat.
        const std::string rival = race["against"].toText();
        const double toons = ledger["toons"].toNumber() + 1;
        const std::string toon = fmt::format("toon{}", whole(toons));
        ledger.set("toons", toons).erase("offer");
        Value theirs = _ledgers.read(rival);
        theirs.set("challenge", Value::map({{"from", viewer}, {"scene", scene}, {"score", score}, {"toon", toon}}));
        _ledgers.keep(rival, theirs);
        tell(messages, viewer, rival, fmt::format("blitz_startChallengePopup,{}{},{}", MARK, rival, whole(score)),
             people);
        tell(messages, rival, viewer,
             fmt::format("blitz_acceptChallengePopup,{},{}{},{},{},{}", toon, MARK, viewer, scene, whole(score),
                         record(theirs)),
             people);
    } else {
        // The one who was challenged has raced: the higher score wins, and both hear of it.
        const std::string challenger = race["from"].toText();
        const double theirs = race["score"].toNumber();
        const int outcome = outcomeOf(score, theirs);
        tally(ledger, outcome);
        ledger.erase("challenge");
        count(challenger, mirrored(outcome));
        tell(messages, viewer, challenger,
             fmt::format("blitz_finishChallengePopup,{},{}{},{},{},{}", race["toon"].toText(), MARK, challenger,
                         whole(score), whole(theirs), record(ledger)),
             people);
        result(messages, viewer, challenger, now, outcome, people);
        result(messages, challenger, viewer, now, mirrored(outcome), people);
    }
    _ledgers.keep(viewer, ledger);
    return messages;
}

/// A resident races at once: their score is a share of the scene's base score that the player and the number of
/// the player's races pick, so that a run repeats. The player hears of both scores together.
BlitzRaces::Messages BlitzRaces::raceResident(const std::string& viewer, Value& ledger, const Value& race,
                                              double score, EpochMs now) {
    const std::string resident = race["against"].toText();
    const double races = ledger["races"].toNumber() + 1;
    const double base = _content.sheet("SCENE")[race["scene"].toText()]["base_max_score"].toNumber();
    const auto draw = std::hash<std::string>{}(fmt::format("{}:{}:{}", viewer, resident, whole(races)));
    const double theirs = std::floor(base * (RESIDENT_LEAST + static_cast<double>(draw % RESIDENT_SPREAD) / 100));
    const int outcome = outcomeOf(score, theirs);
    tally(ledger, outcome);
    ledger.set("races", races).erase("offer");
    Messages messages = Value::list();
    tell(messages, viewer, resident, fmt::format("blitz_startChallengePopup,{}{},{}", MARK, resident, whole(score)),
         {});
    result(messages, viewer, resident, now, outcome, {});
    return messages;
}

void BlitzRaces::tell(Messages& messages, const std::string& viewer, const std::string& about, std::string event,
                      const Value& people) const {
    Value record;
    for (const auto& person : people.items())
        if (person["jastrel_user_id"].toText() == about)
            record = person;
    for (const auto& [id, first] : SocialNetwork::neighbours())
        if (id == about)
            record = Value::map({{"jastrel_user_id", id},
                                 {"user_id", id},
                                 {"first_name", first},
                                 {"pic_square", _photos + id},
                                 {"is_app_user", "true"}});
    if (record.isMap())
        messages.push(Value::map({{"viewer", viewer},
                                  {"callback", "flashDataHandler"},
                                  {"arguments", Value::list({"friends", Value::list({record})})}}));
    messages.push(message(viewer, std::move(event)));
}

void BlitzRaces::count(const std::string& player, int outcome) {
    Value ledger = _ledgers.read(player);
    tally(ledger, outcome);
    _ledgers.keep(player, ledger);
}

void BlitzRaces::result(Messages& messages, const std::string& to, const std::string& about, double time,
                        int outcome, const Value& people) const {
    tell(messages, to, about,
         fmt::format("blitz_addNewsfeedResult,{}{},{},{}", MARK, about, whole(time / 1000), outcome), people);
}

} // namespace mirel::standin
