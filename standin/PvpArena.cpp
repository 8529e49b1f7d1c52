/*
 * Answers a game's arena messages: lists rivals with the chance of beating each, ranks them by
 * wins, and decides contests. A message enters through answer, which hands it to listing or
 * contest; both build the rivals afresh, bring the viewer's ledger up to now and reply with a list
 * of messages. The rule of a contest is used twice: contest applies it to one draw, and chance
 * counts over the whole range of draws. The ledger holds the lasting state: contests left,
 * strengths gained, wins, losses and rewards.
 */
#include "PvpArena.h"

#include "ContentNetwork.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace mirel::standin {
namespace {

// Indexed by kind, from 0 to 2, in the same order as Rival::strength and OWN_BUILDINGS; a new
// order here must be made in those too.
constexpr const char* SCORES[] = {"PVP_RAID_SCORE", "PVP_TRADE_SCORE", "PVP_PARTY_SCORE"};
constexpr const char* COUNT = "PVP_ACTION_COUNT";
constexpr std::size_t LISTED = 12;
constexpr double WIN_STRENGTH = 2;
constexpr double LOSS_STRENGTH = 1;
// Entries are QUANTITY*UID, parted by spaces. contest both grants from this text and sends it
// inside a comma-separated event, so it may hold no comma.
constexpr const char* WIN_REWARD = "20*GOLD 3*XP";
constexpr const char* LOSS_REWARD = "1*XP";
/// What the player shows for each kind of contest on the outcome's screen.
constexpr const char* OWN_BUILDINGS[] = {"1*windmill", "1*bakery", "1*cottage"};

/// The valley's residents, the same people as on the stand-in's social network, ready for a contest.
struct Resident {
    const char* uid;
    const char* name;
    double level, wins, losses, raid, trade, party;
    const char* gender;
    double helpers, neighbors;
    const char* buildings;
};
constexpr Resident RESIDENTS[] = {
    {"r1", "Tobin Hale", 6, 14, 9, 14, 9, 7, "male", 3, 8, "1*windmill 2*wheat_field"},
    {"r2", "Marta Reed", 8, 21, 6, 8, 16, 12, "female", 4, 11, "2*bakery 1*cottage"},
    {"r3", "Elsie Brook", 4, 7, 8, 6, 8, 13, "female", 2, 6, "1*cottage 3*wheat_field"},
    {"r4", "Owen Thatch", 5, 11, 11, 17, 6, 8, "male", 2, 5, "2*cottage"},
    {"r5", "Pippa Lark", 7, 16, 5, 7, 11, 19, "female", 3, 9, "1*bakery 1*windmill"},
    {"r6", "Hollis Miller", 9, 25, 12, 22, 14, 9, "male", 5, 12, "2*windmill 1*bakery"},
    {"r7", "Ida Fenn", 3, 4, 7, 9, 7, 6, "female", 1, 3, "1*wheat_field"},
    {"r8", "Bram Oakley", 2, 1, 3, 5, 4, 5, "male", 1, 2, "1*cottage"},
};

constexpr int DRAWS = 1000;

/// A field of the page's events may hold no comma.
std::string field(std::string_view text) {
    return replaceAll(text, ",", " ");
}

std::string number(double value) {
    return toText(std::floor(value));
}

Value event(std::string text) {
    return Value::map({{"event", std::move(text)}});
}

} // namespace

double PvpArena::draw(const std::string& seed) {
    // FNV-1a in 32 bits, whose unsigned product wraps by design. The remainder gives 0 to 0.999
    // and never 1, so the form stays below 1.5.
    std::uint32_t hash = 2166136261u;
    for (const unsigned char c : seed)
        hash = (hash ^ c) * 16777619u;
    return static_cast<double>(hash % DRAWS) / DRAWS;
}

double PvpArena::pullOnTheDay(double strength, double draw) {
    // Strength 10 with a draw of 0.25 gives 7.5, which rounds away from zero to 8.
    return std::round(strength * (0.5 + draw));
}

double PvpArena::chance(double mine, double theirs) {
    // Strength 6 against 10 wins while the pull rounds to 5, which the draws 0 to 0.049 give: 50
    // of 1000, a chance of 0.05.
    int won = 0;
    for (int step = 0; step < DRAWS; ++step)
        won += wins(mine, pullOnTheDay(theirs, static_cast<double>(step) / DRAWS)) ? 1 : 0;
    return static_cast<double>(won) / DRAWS;
}

// Returns an updated copy and stores nothing, so a caller that wants the regeneration to last must
// keep it.
Value PvpArena::ledgerAt(const std::string& userId, EpochMs now) const {
    Value ledger = _ledgers.read(userId);
    const Value scalars = _content.sheet("PlayerScalar");
    const Value& row = scalars[COUNT];
    const double start = row["default"].toNumber(5);
    const double maximum = scalars["PVP_ACTION_MAX"]["default"].toNumber(start);
    const double rate = std::max(1.0, row["regenRate"].toNumber(600));
    const double seconds = std::floor(now / 1000);

    double count = start + Ledger::total(ledger, COUNT);
    double last = ledger["last"].toNumber(seconds);
    if (count >= maximum) {
        // At the maximum the clock stands at now, so the wait for the next contest starts when one
        // is spent and not before.
        last = seconds;
    } else if (seconds > last) {
        // Contests come back for whole periods, and last moves by just those, so a part period is
        // not lost. With a rate of 600, a maximum of 5, a count of 2 and 1500 seconds gone, 2 come
        // back and 300 seconds count toward the next.
        const double back = std::min(std::floor((seconds - last) / rate), maximum - count);
        count += back;
        last = count >= maximum ? seconds : last + back * rate;
    }
    // The ledger holds the count as a difference from the start, so this adds just what came back.
    Ledger::add(ledger, COUNT, count - start - Ledger::total(ledger, COUNT));
    ledger.set("last", last);
    return ledger;
}

double PvpArena::strengthOf(const Value& ledger, int kind) const {
    const char* scalar = SCORES[kind];
    return _content.sheet("PlayerScalar")[scalar]["default"].toNumber(1) + Ledger::total(ledger, scalar);
}

/// The residents, and every other player of the page with what their own contests made of them.
std::vector<PvpArena::Rival> PvpArena::rivalsOf(const std::string& viewer, const Value& people) const {
    std::vector<Rival> rivals;
    for (const auto& r : RESIDENTS)
        rivals.push_back({r.uid, r.name, r.level, r.wins, r.losses, {r.raid, r.trade, r.party}, r.gender, r.helpers,
                          r.neighbors, r.buildings});
    for (const auto& person : people.items()) {
        const std::string id = person["jastrel_user_id"].toText();
        if (id.empty() || id == viewer)
            continue;
        const Value ledger = _ledgers.read(id);
        rivals.push_back({id, field(person["first_name"].toText("Neighbour")), 1 + Ledger::total(ledger, "PVP_WINS"),
                          Ledger::total(ledger, "PVP_WINS"), Ledger::total(ledger, "PVP_LOSSES"),
                          {strengthOf(ledger, 0), strengthOf(ledger, 1), strengthOf(ledger, 2)}, "male", 1, 1,
                          OWN_BUILDINGS[2]});
    }
    return rivals;
}

Value PvpArena::actionTime(const Value& ledger) const {
    return Value::map({{"callback", "pvp_setActionTime"}, {"arguments", Value::list({number(ledger["last"].toNumber())})}});
}

Value PvpArena::answer(const std::string& viewer, const std::string& text, const Value& people, EpochMs now) {
    if (text == "getPVPtargetList")
        return listing(viewer, people, false, now);
    if (text == "getLeaderboard")
        return listing(viewer, people, true, now);
    if (text.starts_with("PVP_doAction "))
        return contest(viewer, after(text, " "), people, now);
    return Value::list();
}

Value PvpArena::listing(const std::string& viewer, const Value& people, bool byWins, EpochMs now) {
    // What came back meanwhile is granted now.
    const Value ledger = ledgerAt(viewer, now);
    _ledgers.keep(viewer, ledger);
    std::vector<Rival> rivals = rivalsOf(viewer, people);
    // Sorted before the cut to LISTED, so a player with many wins can push out a resident; among
    // equal wins the residents stay first.
    if (byWins)
        std::stable_sort(rivals.begin(), rivals.end(), [](const Rival& a, const Rival& b) { return a.wins > b.wins; });
    Value messages = Value::list();
    for (std::size_t i = 0; i < rivals.size() && i < LISTED; ++i) {
        const Rival& rival = rivals[i];
        // Each chance brings its own comma in front, which is why the format below has none
        // between the losses and the chances.
        std::string chances;
        for (int kind = 0; kind < 3; ++kind) {
            chances += fmt::format(",{:.3f}", chance(strengthOf(ledger, kind), rival.strength[kind]));
        }
        messages.push(event(fmt::format("pvp_addTarget,{},{},{},{},{}{},{}", rival.uid, rival.name, number(rival.level),
                                        number(rival.wins), number(rival.losses), chances, rival.gender)));
    }
    messages.push(actionTime(ledger));
    return messages;
}

/// "KIND UID": the player wins when their strength is above the rival's pull on the day, which the draw of
/// that player, rival and contest gives. The answer shows that pull as the rival's score of the kind.
Value PvpArena::contest(const std::string& viewer, const std::string& arguments, const Value& people, EpochMs now) {
    const Strings fields = split(arguments, " ");
    // The game counts kinds from 1 and the arrays from 0: KIND 2 becomes 1, the trade score.
    const int kind = toInt(toNumber(pieceAt(fields, 0))) - 1;
    const std::vector<Rival> rivals = rivalsOf(viewer, people);
    const auto rival = std::ranges::find(rivals, pieceAt(fields, 1), &Rival::uid);
    Value ledger = ledgerAt(viewer, now);
    const double left = _content.sheet("PlayerScalar")[COUNT]["default"].toNumber(5) + Ledger::total(ledger, COUNT);
    // A refusal leaves before anything is kept; the regeneration worked out above is worked out
    // again next time.
    if (kind < 0 || kind > 2 || rival == rivals.end() || left < 1)
        return Value::list();

    // The contest's number is part of the seed and is kept in the ledger, so a second contest with
    // the same rival gets a draw of its own, also after a restart.
    const double contests = ledger["contests"].toNumber() + 1;
    double scores[3] = {rival->strength[0], rival->strength[1], rival->strength[2]};
    scores[kind] = pullOnTheDay(scores[kind], draw(fmt::format("{}:{}:{}", viewer, rival->uid, contests)));
    // Decided before the gains below are added, which would otherwise lift the strength used in
    // this very contest.
    const bool won = wins(strengthOf(ledger, kind), scores[kind]);

    ledger.set("contests", contests);
    Ledger::add(ledger, COUNT, -1);
    Ledger::add(ledger, won ? "PVP_WINS" : "PVP_LOSSES", 1);
    Ledger::add(ledger, SCORES[kind], won ? WIN_STRENGTH : LOSS_STRENGTH);
    const std::string reward = won ? WIN_REWARD : LOSS_REWARD;
    for (const auto& entry : split(reward, " "))
        Ledger::add(ledger, after(entry, "*"), toNumber(before(entry, "*")));
    _ledgers.keep(viewer, ledger);

    // The opponent's scores are their strengths, with the pull of the day in the kind of this contest; the
    // player's own are the player's scalars.
    Value messages = Value::list();
    messages.push(actionTime(ledger));
    messages.push(event(fmt::format("pvp_setDetails,{},{},{},{},{},{},{},{},{},{}", won ? "1" : "0", rival->uid,
                                    number(scores[0]), number(scores[1]), number(scores[2]),
                                    number(rival->helpers), number(rival->neighbors), OWN_BUILDINGS[kind],
                                    rival->buildings, reward)));
    return messages;
}

// Reads the ledger as it was last kept: regeneration since then is not worked in until a listing
// or a contest keeps it.
Value PvpArena::grants(const std::string& userId) const {
    Value records = Value::list();
    const Value ledger = _ledgers.read(userId);
    for (const auto& [uid, quantity] : ledger["scalars"].members())
        records.push(Value::map({{"uid", uid}, {"quantity", quantity}}));
    return records;
}

} // namespace mirel::standin
