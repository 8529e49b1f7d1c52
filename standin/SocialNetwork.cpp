/*
 * Plays the social network for the game: sessions, friends, requests and gifts, handles, posts and
 * portraits. A call enters through answer by its name; session opens or links an account, and the
 * calls after the token check act for the person whom the token names. Lasting state sits in one
 * map, _state, which load fills and save writes whole, while tokens are kept apart in _sessions.
 * The residents come from a fixed table and are not stored as players, so a person is looked up
 * there first and then among the players.
 */
#include "SocialNetwork.h"

#include "platform/Codecs.h"
#include "platform/ImageCodec.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Drawing.h"
#include "platform/display/SvgArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

namespace mirel::standin {
namespace {

constexpr int FACEBOOK = 1;
constexpr int GAMECENTER = 4;
constexpr int COMMUNITY = 8;

constexpr int SUCCESS = 0;
constexpr int GENERIC_ERROR = 1;
constexpr int INVALID_ARGUMENT = 2;
constexpr int NOT_FOUND = 6;
constexpr int NOT_AUTHORIZED = 7;
constexpr int INVALID_STATE = 11;
constexpr int PARTIAL_SUCCESS = 17;

// Types of request, within the range from INVITE to MESSAGE that storedRequest lets through; type
// 2 has no constant here but lies in the range and passes too.
constexpr int INVITE = 0;
constexpr int GIFT = 1;
constexpr int MATERIALS = 3;
constexpr int MESSAGE = 4;
constexpr int ACCEPT = 0;
constexpr std::size_t ANSWERS_KEPT = 64;

constexpr double SECONDS_A_DAY = 86400;

/// How a portrait looks: skin, hair and clothes, in the village's palette.
struct Look {
    const char* skin;
    const char* skinShade;
    const char* hair;
    int hairStyle; ///< 0 short, 1 long, 2 bun, 3 bald with a beard
    const char* shirt;
    const char* shirtShade;
    const char* hat; ///< none when null
};

struct Resident {
    const char* kplxID;
    const char* first;
    const char* last;
    const char* handle;
    bool onFacebook;
    // Whether the person starts out as no neighbour: listed by strangersFor until the player
    // accepts an invitation from them, and described as not installed.
    bool stranger;
    /// Their level in the game, which the game server tells; the village contests know r1 to r8 at the same.
    int level;
    Look look;
};

// clang-format off
constexpr Resident RESIDENTS[] = {
    {"r1", "Tobin", "Hale", "TobinTheMiller", true, false, 6,
     {"#dfa878", "#c98f62", "#5b4636", 0, "#6f9a45", "#5a7d38", "#cf5b43"}},
    {"r2", "Marta", "Reed", "MartaBakes", true, false, 8,
     {"#f1c9a5", "#dcae88", "#a0522d", 2, "#c0504d", "#a04040", nullptr}},
    {"r3", "Elsie", "Brook", "ElsieB", true, false, 4,
     {"#e8b992", "#d19f78", "#e3b75a", 1, "#5b8bb5", "#4a7298", nullptr}},
    {"r4", "Owen", "Thatch", "OwenRoofs", false, false, 5,
     {"#b97a56", "#a06645", "#2f241c", 3, "#8c6a43", "#735636", nullptr}},
    {"r5", "Pippa", "Lark", "PippaSings", true, false, 7,
     {"#f4d2b5", "#e0b896", "#d0693a", 1, "#9c6fb3", "#825a98", "#e7c04b"}},
    {"r6", "Hollis", "Miller", "Hollis", false, false, 9,
     {"#8d5a3b", "#77492f", "#1f1a17", 0, "#d08b3e", "#b37530", nullptr}},
    {"r7", "Ida", "Fenn", "IdaOfTheFens", false, true, 3,
     {"#e5b48f", "#cc9a74", "#7a5a3a", 2, "#4f9a8a", "#3f8072", nullptr}},
    {"r8", "Bram", "Oakley", "BramOak", false, true, 2,
     {"#c68a62", "#ad744f", "#6b4a2e", 3, "#a35d3a", "#8a4c2f", "#5f7f3f"}},
    {"r9", "Clover", "Ash", "CloverAsh", true, true, 5,
     {"#f2cfae", "#ddb38f", "#f0d58a", 1, "#7ea35a", "#678948", nullptr}},
    {"r10", "Jory", "Pike", "JoryFishes", false, true, 4,
     {"#d9a27c", "#c28a64", "#3b2b20", 0, "#3f6f9f", "#345d86", "#c9a063"}},
    {"r11", "Nell", "Marsh", "NellMarsh", true, true, 7,
     {"#a46b48", "#8c5a3b", "#2a201a", 2, "#cf7a8a", "#b56574", nullptr}},
    {"r12", "Arlo", "Quill", "ArloWrites", false, true, 3,
     {"#eec3a0", "#d8a983", "#b5653a", 0, "#6d6a9c", "#5a5784", nullptr}},
    // A name longer than any row has room for.
    {"r13", "Wilhelmina", "Featherstonehaugh-Bramblewood", "WillaOfTheOrchard", true, false, 11,
     {"#f0c7a4", "#d9ab85", "#8e5b34", 2, "#d9a441", "#bb8c33", "#7a9a4a"}},
};
// clang-format on

/// Players get a look of their own, picked by their id.
constexpr Look PLAYER_LOOKS[] = {
    {"#e9bc98", "#d2a17c", "#6b4a2e", 0, "#4f8f6f", "#3f765b", nullptr},
    {"#f3cdb0", "#ddb193", "#c27a3a", 1, "#b5573f", "#984733", nullptr},
    {"#b57a52", "#9c6641", "#231a14", 2, "#d9a441", "#bb8c33", nullptr},
    {"#d8a07a", "#c08862", "#8a8a8a", 3, "#5f7fb0", "#4d6a95", "#8c5a3a"},
};

constexpr std::string_view RESIDENT_ACCOUNT = "resident-";

// A null result is how the callers tell a player from a resident. The pointer leads into the
// constant table and stays good for the whole run.
const Resident* residentOf(std::string_view kplxID) {
    for (const auto& resident : RESIDENTS) {
        if (resident.kplxID == kplxID)
            return &resident;
    }
    return nullptr;
}

// What lies behind the head, so portraitSvg places it before the face. Styles 0 and 3 have nothing
// there and give an empty text, which leaves that gap in the drawing empty.
std::string hairBack(const Look& look) {
    switch (look.hairStyle) {
    case 1:
        return fmt::format(R"svg(<path d="M-12 -2Q-14 -16 0 -16.5Q14 -16 12 -2L13 16Q6 19 0 18Q-6 19 -13 16Z" fill="{}"/>)svg",
                           look.hair);
    case 2:
        return fmt::format(R"svg(<circle cx="0" cy="-15" r="6" fill="{}"/>)svg", look.hair);
    default:
        return {};
    }
}

// What lies over the head, placed after the face. Long hair and a bun share one fringe, as they
// differ behind the head; a style without a case of its own is drawn as short hair.
std::string hairFront(const Look& look) {
    switch (look.hairStyle) {
    case 3:
        // Bald on top, with hair at the sides, a beard below the mouth and a moustache above it.
        return fmt::format(R"svg(<path d="M-10.6 -4Q-11.6 2 -9.6 6M10.6 -4Q11.6 2 9.6 6" fill="none" stroke="{0}" stroke-width="2.2" stroke-linecap="round"/>)svg"
                           R"svg(<path d="M-9.6 3Q-9.6 16.5 0 16.5Q9.6 16.5 9.6 3Q8 9.4 4 9.8Q0 9 -4 9.8Q-8 9.4 -9.6 3Z" fill="{0}"/>)svg"
                           R"svg(<path d="M-3.8 6.2Q0 3.8 3.8 6.2Q0 7 -3.8 6.2Z" fill="{0}"/>)svg",
                           look.hair);
    case 1:
    case 2:
        return fmt::format(R"svg(<path d="M-10.5 1Q-11.5 -12 0 -12Q11.5 -12 10.5 1Q8 -4 4 -6.5Q-2 -3 -7 -4.5Q-8.5 -1 -10.5 1Z" fill="{}"/>)svg",
                           look.hair);
    default:
        return fmt::format(R"svg(<path d="M-10.5 -1Q-12 -12 0 -12.5Q11 -12 10.5 -2Q7 -5 4 -7.5Q0 -4 -5 -5.5Q-7 -2 -10.5 -1Z" fill="{}"/>)svg",
                           look.hair);
    }
}

std::string hat(const Look& look) {
    if (!look.hat)
        return {};
    return fmt::format(R"svg(<path d="M-11 -7Q-10.5 -19 0 -19T11 -7Z" fill="{0}" stroke="#5a3820" stroke-width=".5"/>)svg"
                       R"svg(<rect x="-12.5" y="-9" width="25" height="4" rx="2" fill="{0}" stroke="#5a3820" stroke-width=".5"/>)svg",
                       look.hat);
}

/// A head and shoulders in the village's storybook manner, lit from the upper left.
std::string portraitSvg(const Look& look) {
    // Later shapes cover earlier ones: hair behind, head and eyes, hair in front, then nose and
    // mouth so that a beard does not hide them, and the hat on top. The inner group's origin is
    // the middle of the head, from which the coordinates in hairBack, hairFront and hat count. The
    // gaps are named, so one colour of a look can fill several shapes.
    return fmt::format(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-32 -32 64 64" width="128" height="128">)svg"
        R"svg(<defs><radialGradient id="sky" cx="35%" cy="30%" r="80%"><stop offset="0" stop-color="#fbf1d8"/>)svg"
        R"svg(<stop offset="1" stop-color="#e6cf9f"/></radialGradient></defs>)svg"
        R"svg(<rect x="-32" y="-32" width="64" height="64" fill="url(#sky)"/>)svg"
        R"svg(<ellipse cx="0" cy="31" rx="24" ry="4" fill="#c9ad7a" opacity=".5"/>)svg"
        R"svg(<g transform="translate(0 6)">)svg"
        R"svg(<path d="M-22 26Q-21 9 -7 7L7 7Q21 9 22 26Z" fill="{shirt}" stroke="#5a3820" stroke-width=".6"/>)svg"
        R"svg(<path d="M7 7Q21 9 22 26L12 26Q13 14 6 9Z" fill="{shirtShade}"/>)svg"
        R"svg(<path d="M-5 7Q0 12 5 7" fill="none" stroke="#5a3820" stroke-width=".6"/>)svg"
        R"svg(<rect x="-3.2" y="1" width="6.4" height="7" fill="{skinShade}"/>)svg"
        R"svg(<g transform="translate(0 -10)">{hairBack})svg"
        R"svg(<ellipse cx="0" cy="0" rx="10.5" ry="11.5" fill="{skin}" stroke="#5a3820" stroke-width=".6"/>)svg"
        R"svg(<path d="M4 -10Q11 -6 10.4 2Q9 9 3 11Q8 4 7 -3Q6 -7 4 -10Z" fill="{skinShade}"/>)svg"
        R"svg(<ellipse cx="-10.3" cy="1" rx="1.6" ry="2.6" fill="{skin}" stroke="#5a3820" stroke-width=".5"/>)svg"
        R"svg(<ellipse cx="10.3" cy="1" rx="1.6" ry="2.6" fill="{skinShade}" stroke="#5a3820" stroke-width=".5"/>)svg"
        R"svg(<circle cx="-5.5" cy="4.5" r="2.1" fill="#f59a86" opacity=".55"/>)svg"
        R"svg(<circle cx="5.5" cy="4.5" r="2.1" fill="#f59a86" opacity=".55"/>)svg"
        R"svg(<ellipse cx="-3.6" cy="0.8" rx="1.2" ry="1.7" fill="#3a2418"/>)svg"
        R"svg(<ellipse cx="3.6" cy="0.8" rx="1.2" ry="1.7" fill="#3a2418"/>)svg"
        R"svg(<circle cx="-3.9" cy="0.1" r=".45" fill="#fff"/><circle cx="3.3" cy="0.1" r=".45" fill="#fff"/>)svg"
        R"svg({hairFront})svg"
        R"svg(<path d="M-0.6 2.6Q0 4 0.8 3.2" fill="none" stroke="#b0704c" stroke-width=".6" stroke-linecap="round"/>)svg"
        R"svg(<path d="M-2.6 6.9Q0 8.7 2.6 6.9" fill="none" stroke="#7a3b2a" stroke-width=".8" stroke-linecap="round"/>)svg"
        R"svg({hat}</g></g></svg>)svg",
        fmt::arg("shirt", look.shirt), fmt::arg("shirtShade", look.shirtShade), fmt::arg("skin", look.skin),
        fmt::arg("skinShade", look.skinShade), fmt::arg("hairBack", hairBack(look)),
        fmt::arg("hairFront", hairFront(look)), fmt::arg("hat", hat(look)));
}

std::optional<std::string> renderPng(const std::string& svg, int size) {
    auto art = display::SvgArt::parse(svg);
    if (!art)
        return std::nullopt;
    display::Drawing drawing(*art);
    const auto bounds = (*art)->bounds();
    display::BitmapData bitmap(size, size, true, 0);
    display::DrawOptions options;
    // Scales the drawing first and then moves its corner to the origin, so the shift is in scaled
    // units. Bounds from -32 to 32 at a size of 128 give a scale of 2 and a shift of 64: -32 lands
    // on 0 and 32 on 128. Width and height are scaled apart, so bounds that are not square would
    // be stretched.
    options.matrix = Matrix::scaling(size / bounds.width, size / bounds.height)
                         .then(Matrix::translation(-bounds.x * size / bounds.width, -bounds.y * size / bounds.height));
    options.smoothing = true;
    bitmap.draw(drawing, options);
    return platform::encodePng(bitmap.image());
}

/// The next midnight by the server's clock, in epoch seconds: daily limits start over then.
double nextDay(EpochMs now) {
    // At 90,000 seconds one day has passed, so the result is 172,800. Midnight itself already
    // belongs to the new day: at 86,400 the result is 172,800 as well, not the present moment.
    return (std::floor(now / 1000 / SECONDS_A_DAY) + 1) * SECONDS_A_DAY;
}

/// A day after now, in epoch seconds: a person's gifts count for a day from the first, as the phones' own
/// count of them does.
double aDayOn(EpochMs now) {
    return std::round(now / 1000) + SECONDS_A_DAY;
}

/// Characters that show nothing, or that turn the text that follows round: two handles that look the same
/// could differ by them, and a handle could turn the row that shows it.
bool hidden(char32_t code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0xAD || code == 0x34F || code == 0x61C ||
           code == 0x115F || code == 0x1160 || code == 0x17B4 || code == 0x17B5 ||
           (code >= 0x180B && code <= 0x180F) || (code >= 0x2000 && code <= 0x200F) ||
           (code >= 0x2028 && code <= 0x202F) || (code >= 0x205F && code <= 0x206F) || code == 0xA0 ||
           code == 0x1680 || code == 0x3000 || code == 0x3164 || (code >= 0xFE00 && code <= 0xFE0F) ||
           code == 0xFEFF || code == 0xFFA0 || (code >= 0xFFF0 && code <= 0xFFFB) ||
           (code >= 0x1D173 && code <= 0x1D17A) || (code >= 0xE0000 && code <= 0xE0FFF);
}

/// The alphabet of a letter whose look-alikes live in another: Latin 1, Greek 2, Cyrillic 3; 0 for the rest.
int alphabetOf(char32_t code) {
    if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') ||
        (code >= 0xC0 && code <= 0x24F && code != 0xD7 && code != 0xF7))
        return 1;
    if (code >= 0x370 && code <= 0x3FF)
        return 2;
    if (code >= 0x400 && code <= 0x52F)
        return 3;
    // Digits, punctuation and letters of other scripts give 0 and so mix with any alphabet in
    // validHandle.
    return 0;
}

/// Any visible text of up to 20 characters in one alphabet, but for the marks of markup: letters of two
/// alphabets make look-alikes of another person's handle ("Tоbin" with a Cyrillic o).
bool validHandle(const std::string& handle) {
    if (handle.empty() || characterCount(handle) > SocialNetwork::HANDLE_LIMIT)
        return false;
    int alphabet = 0;
    for (const char32_t code : toCodePoints(handle)) {
        if (hidden(code) || code == '<' || code == '>' || code == '"')
            return false;
        // The first letter with an alphabet sets it, and the later ones must agree. A Latin T sets
        // 1 and a Cyrillic o then gives 3, so that name is refused, while Owen99 passes, since its
        // digits give 0.
        if (const int its = alphabetOf(code); its != 0) {
            if (alphabet != 0 && its != alphabet)
                return false;
            alphabet = its;
        }
    }
    return true;
}

/// A request as it is kept, or none when it is not one that a game sends: of a known type, and small.
std::optional<Value> storedRequest(const Value& request) {
    const Value& type = request["type"];
    // The whole-number test comes before toInt, so 2.5 is refused and not taken for a type by its
    // whole part.
    if (!type.isNumber() || type.toNumber() != std::floor(type.toNumber()) || type.toInt() < INVITE ||
        type.toInt() > MESSAGE)
        return std::nullopt;
    // Just the listed fields are copied, so whatever else a game sends, the recipients included,
    // is neither kept nor counted in the size below. addRequest copies the same list: a new field
    // belongs in both.
    Value stored = Value::map();
    for (const char* field :
         {"type", "title", "message", "gameData", "requestTypeSpecificID", "requestTypeUID", "trackingCode"})
        stored.set(field, request[field]);
    if (toJson(stored).size() > SocialNetwork::REQUEST_BYTES)
        return std::nullopt;
    return stored;
}

/// A token that names no session, such as one that the network has dropped: the game opens another.
Value unknownSession(int status) {
    return Value::map({{"status", status}, {"session", "unknown"}});
}

/// A count that starts over at its expiry.
int liveCount(const Value& counter, EpochMs now) {
    // Expirations are in seconds and now is in milliseconds, hence the factor. A counter that ran
    // out is not reset here; it counts as 0 until send or reply writes a new one.
    return counter["expiration"].toNumber() * 1000 > now ? counter["count"].toInt() : 0;
}

} // namespace

// Undoes the account name that describe gives a resident: resident-r6 leads to r6 and so to level
// 9. An account without the prefix, or with an id that is in no row, gives none.
std::optional<int> SocialNetwork::residentLevel(std::string_view gameAccountID) {
    if (!gameAccountID.starts_with(RESIDENT_ACCOUNT))
        return std::nullopt;
    const auto* resident = residentOf(gameAccountID.substr(RESIDENT_ACCOUNT.size()));
    return resident ? std::optional(resident->level) : std::nullopt;
}

// An empty folder leaves both file names empty, and then nothing is read or written: the state
// lives in memory for the run.
SocialNetwork::SocialNetwork(Disk& disk, std::string folder, const Accounts& accounts)
    : _disk(disk), _file(folder.empty() ? std::string() : folder + "/social.json"), _accounts(accounts),
      _sessions(disk, folder.empty() ? std::string() : folder + "/social-sessions.json") {
    load();
}

void SocialNetwork::load() {
    // Defaults come first and the file's top-level keys replace them whole, so a key that the file
    // lacks keeps its default, and a file that is missing, does not parse or holds no map leaves
    // them all. befriended and answered are not listed, as slot makes them at first use.
    _state = Value::map({{"players", Value::map()},
                         {"byAccount", Value::map()},
                         {"requests", Value::list()},
                         {"accepted", Value::map()},
                         {"sent", Value::map()},
                         {"activities", Value::list()},
                         {"nextRequest", 1},
                         {"nextPlayer", 1}});
    if (_file.empty())
        return;
    if (auto text = _disk.read(_file)) {
        if (auto parsed = parseJson(*text); parsed && parsed->isMap()) {
            for (const auto& [key, value] : parsed->members())
                _state.set(key, value);
        }
    }
}

void SocialNetwork::save() const {
    if (!_file.empty())
        _disk.write(_file, toJson(_state));
}

// Looks among the players alone: a resident gives null. The pointer leads into _state, so it is
// not to be held over a change of the players.
const Value* SocialNetwork::person(const std::string& kplxID) const {
    return _state["players"].find(kplxID);
}

// The record of a person as others see it, resident or player, made new at each call so that a
// changed handle shows at once. An unknown id gives a null Value, by which the users call and send
// tell that there is nobody.
Value SocialNetwork::describe(const std::string& kplxID) const {
    if (const auto* resident = residentOf(kplxID)) {
        Value record = Value::map({{"kplxID", kplxID},
                                   {"gameAccountID", std::string(RESIDENT_ACCOUNT) + kplxID},
                                   {"handle", resident->handle},
                                   {"installed", !resident->stranger}});
        if (resident->onFacebook)
            record.set("facebook", Value::map({{"user_id", "fb-" + kplxID},
                                               {"first_name", resident->first},
                                               {"last_name", resident->last}}));
        return record;
    }
    const Value* player = person(kplxID);
    if (!player)
        return {};
    Value record = Value::map({{"kplxID", kplxID},
                               {"gameAccountID", (*player)["gameAccountID"]},
                               {"handle", (*player)["handle"]},
                               {"installed", true}});
    if ((*player)["facebook"].truthy())
        record.set("facebook", Value::map({{"user_id", "fb-" + kplxID}, {"first_name", (*player)["handle"]}}));
    if ((*player)["gamecenter"].truthy())
        record.set("gamecenter", Value::map({{"user_id", "gc-" + kplxID}, {"name", (*player)["handle"]}}));
    return record;
}

Value SocialNetwork::answer(const std::string& call, const Value& body, EpochMs now) {
    if (call == "session")
        return openSession(body, now);
    if (call == "resident/send") {
        // The residents are the network's own: a test or the driver may speak for them, never for a player.
        const std::string from = body["from"].toText();
        const auto to = _state["byAccount"][body["toAccount"].toText()].toText();
        if (!residentOf(from) || to.empty())
            return Value::map({{"status", NOT_FOUND}});
        const std::string id = addRequest(from, to, body["request"], now);
        save();
        return Value::map({{"status", SUCCESS}, {"requestID", id}});
    }

    // From here on the person acting comes from the token alone; an id in the body has no say in
    // it. A new call that needs a session belongs below this check.
    const auto holder = _sessions.holder(body["token"].toText());
    if (!holder)
        return unknownSession(NOT_AUTHORIZED);
    const std::string& self = *holder;
    if (call == "close") {
        // Unlinks a network by clearing its flag. The token is left as it is, so the game's other
        // calls go on working.
        const int network = body["network"].toInt();
        if (network == FACEBOOK || network == GAMECENTER)
            _state.slot("players").slot(self).set(network == FACEBOOK ? "facebook" : "gamecenter", false);
        save();
        return Value::map({{"status", SUCCESS}});
    }
    if (call == "friends")
        return friendsOf(self, body["network"].toInt());
    if (call == "strangers")
        return strangersFor(self, body["max"].toInt(32));
    if (call == "users") {
        const auto& ids = body["ids"].items();
        if (ids.size() > IDS_A_CALL)
            return Value::map({{"status", INVALID_ARGUMENT}});
        Value users = Value::list();
        std::set<std::string> seen;
        for (const auto& id : ids) {
            // Repeats are described once and unknown ids are left out without an error; NOT_FOUND
            // is told when the list ends up empty.
            if (!seen.insert(id.toText()).second)
                continue;
            if (auto found = describe(id.toText()); !found.isNull())
                users.push(std::move(found));
        }
        return Value::map({{"status", users.size() ? SUCCESS : NOT_FOUND}, {"users", users}});
    }
    if (call == "requests")
        return requestsOf(self);
    if (call == "send")
        return send(self, body, now);
    if (call == "reply")
        return reply(self, body, now);
    if (call == "activity") {
        if (toJson(body["activity"]).size() > REQUEST_BYTES)
            return Value::map({{"status", INVALID_ARGUMENT}});
        auto& posts = _state.slot("activities").editItems();
        posts.push_back(Value::map(
            {{"from", self}, {"network", body["network"]}, {"activity", body["activity"]}, {"time", now}}));
        // Each person's latest posts are kept, so that nobody's posts push out another's.
        const auto theirs =
            std::ranges::count_if(posts, [&](const Value& post) { return post["from"] == Value(self); });
        // One post comes in per call, so taking out one is enough to hold the count. Posts are
        // appended, so the first of this person's that is found is the oldest.
        if (theirs > static_cast<std::ptrdiff_t>(POSTS_KEPT))
            posts.erase(
                std::ranges::find_if(posts, [&](const Value& post) { return post["from"] == Value(self); }));
        save();
        return Value::map({{"status", SUCCESS}});
    }
    // Trimmed here, so that spaces at the ends neither count toward the length nor make a taken
    // handle look free.
    if (call == "handle")
        return changeHandle(self, trim(body["handle"].toText()));
    if (call == "account")
        return Value::map({{"status", SUCCESS}, {"account", accountInfo(self, now)}});
    return Value::map({{"status", INVALID_ARGUMENT}});
}

Value SocialNetwork::openSession(const Value& body, EpochMs now) {
    // The call has two uses. For the community network it proves the account and gives a new
    // token; for Facebook and Game Center it needs a token that is already open and just sets a
    // flag on its person.
    const int network = body["network"].toInt();
    if (network != COMMUNITY) {
        const auto holder = _sessions.holder(body["token"].toText());
        if (!holder)
            return unknownSession(INVALID_STATE);
        if (network != FACEBOOK && network != GAMECENTER)
            return Value::map({{"status", INVALID_ARGUMENT}});
        _state.slot("players").slot(*holder).set(network == FACEBOOK ? "facebook" : "gamecenter", true);
        save();
        return Value::map({{"status", SUCCESS}, {"handle", (*person(*holder))["handle"]}});
    }

    // The account's own key proves who opens the session.
    const std::string gameAccountID = body["gameAccountID"].toText();
    const auto account = _accounts.byAuthKey(body["authKey"].toText());
    // A good key is not enough: it must belong to the very account that the body names.
    if (!account || account->userId != gameAccountID)
        return Value::map({{"status", NOT_AUTHORIZED}});

    std::string kplxID = _state["byAccount"][gameAccountID].toText();
    // The account's first session: it gets an id that stays with it, as byAccount finds it again
    // later. The first player is p1 with the handle Settler1. The letter p keeps these ids apart
    // from the residents' r1 to r13, which describe would otherwise match first.
    if (kplxID.empty()) {
        const int number = _state["nextPlayer"].toInt();
        kplxID = fmt::format("p{}", number);
        _state.set("nextPlayer", number + 1);
        _state.slot("byAccount").set(gameAccountID, kplxID);
        _state.slot("players").set(kplxID, Value::map({{"gameAccountID", gameAccountID},
                                                        {"handle", fmt::format("Settler{}", number)},
                                                        {"facebook", false},
                                                        {"gamecenter", false}}));
        welcome(kplxID, now);
    }
    const std::string token = _sessions.open(kplxID);
    save();
    return Value::map({{"status", SUCCESS},
                       {"token", token},
                       {"kplxID", kplxID},
                       {"handle", (*person(kplxID))["handle"]},
                       {"facebook", (*person(kplxID))["facebook"]},
                       {"gamecenter", (*person(kplxID))["gamecenter"]},
                       {"account", accountInfo(kplxID, now)}});
}

void SocialNetwork::welcome(const std::string& kplxID, EpochMs now) {
    // A stranger asks to be neighbours, so that a new player's messages are not bare.
    addRequest("r7", kplxID,
               Value::map({{"type", INVITE},
                           {"title", "Neighbours?"},
                           {"message", "I keep bees by the fens. Shall we be neighbours?"}}),
               now);
}

// Appends one request and returns its id. Nothing is saved here, so the caller must save once it
// is done.
std::string SocialNetwork::addRequest(const std::string& from, const std::string& to, const Value& request,
                                      EpochMs now) {
    // The number rises with each request and is part of the saved state, so an answered request's
    // id is not given out again; reply relies on this when it looks an old id up in answered. The
    // first id is 5001.
    const int number = _state["nextRequest"].toInt();
    _state.set("nextRequest", number + 1);
    const std::string id = fmt::format("{}", 5000 + number);
    Value stored = Value::map({{"requestID", id}, {"from", from}, {"to", to}, {"timestamp", std::floor(now / 1000)}});
    for (const char* field : {"type", "title", "message", "gameData", "requestTypeSpecificID", "requestTypeUID",
                              "trackingCode"})
        stored.set(field, request[field]);
    _state.slot("requests").push(std::move(stored));
    return id;
}


Value SocialNetwork::friendsOf(const std::string& kplxID, int network) const {
    // The id must be that of a player, not a resident, as the record is read at once. Facebook
    // friends are told just to a player who has linked Facebook.
    const Value* self = person(kplxID);
    if (network == FACEBOOK && !(*self)["facebook"].truthy())
        return Value::map({{"status", NOT_AUTHORIZED}});
    Value users = Value::list();
    // A stranger whose invitation the player accepted is a neighbour on the community network from then on.
    const Value& befriended = _state["befriended"][kplxID];
    for (const auto& resident : RESIDENTS) {
        const bool neighbour = !resident.stranger || befriended[resident.kplxID].truthy();
        // On Facebook the table's flag decides, stranger or not: r9 shows there at once, yet on
        // the community network not before an accepted invitation. On Game Center no resident
        // shows.
        const bool friendly = network == FACEBOOK ? resident.onFacebook : network == COMMUNITY && neighbour;
        if (friendly)
            users.push(describe(resident.kplxID));
    }
    for (const auto& [other, player] : _state["players"].members()) {
        if (other == kplxID)
            continue;
        const bool friendly = network == COMMUNITY || (network == FACEBOOK && player["facebook"].truthy()) ||
                              (network == GAMECENTER && player["gamecenter"].truthy());
        if (friendly)
            users.push(describe(other));
    }
    return Value::map({{"status", users.size() ? SUCCESS : 5}, {"users", users}});
}

Value SocialNetwork::strangersFor(const std::string& kplxID, int max) const {
    const Value& befriended = _state["befriended"][kplxID];
    Value users = Value::list();
    for (const auto& resident : RESIDENTS) {
        // The reverse of the neighbour test in friendsOf, so on the community network a resident
        // belongs to one of the two lists and never to both.
        const bool stranger = resident.stranger && !befriended[resident.kplxID].truthy();
        if (stranger && static_cast<int>(users.size()) < max)
            users.push(describe(resident.kplxID));
    }
    return Value::map({{"status", users.size() ? SUCCESS : 5}, {"users", users}});
}

Value SocialNetwork::requestsOf(const std::string& kplxID) const {
    Value requests = Value::list();
    for (const auto& stored : _state["requests"].items()) {
        if (stored["to"].toText() != kplxID)
            continue;
        // A copy is changed, so the stored request keeps its from and to, which send and reply
        // still need. The sender is described now and not when the request was sent, so a later
        // handle shows. Reading takes nothing away: a request waits until reply answers it.
        Value request = stored;
        request.set("sender", describe(stored["from"].toText()));
        request.erase("from");
        request.erase("to");
        requests.push(std::move(request));
    }
    return Value::map({{"status", requests.size() ? SUCCESS : 5}, {"requests", requests}});
}

Value SocialNetwork::send(const std::string& kplxID, const Value& body, EpochMs now) {
    const Value& request = body["request"];
    const auto& recipients = request["recipients"].items();
    const auto stored = storedRequest(request);
    if (recipients.empty() || recipients.size() > IDS_A_CALL || !stored)
        return Value::map({{"status", INVALID_ARGUMENT}});

    const bool gift = request["type"].toInt() == GIFT;
    // The requests that wait for each person: from this sender, and from anyone.
    std::map<std::string, std::pair<std::size_t, std::size_t>> waiting;
    for (const auto& stored : _state["requests"].items()) {
        auto& count = waiting[stored["to"].toText()];
        count.first += stored["from"].text() == kplxID ? 1 : 0;
        ++count.second;
    }
    std::size_t delivered = 0;
    std::set<std::string> seen;
    for (const auto& recipient : recipients) {
        const std::string to = recipient.toText();
        // A person named twice gets it once, and one who has not answered enough of the sender's requests, or
        // of all, gets no more: all that wait for them fit in one reply.
        auto& count = waiting[to];
        // Skipped, not refused: a repeat, the sender, an id that nobody has, or a person with too
        // many requests waiting. The others still get theirs, and the status at the end tells the
        // difference. insert stands first, so a name is marked as seen whatever the later tests
        // say.
        if (!seen.insert(to).second || to == kplxID || describe(to).isNull() || count.first >= WAITING_FROM_ONE ||
            count.second >= IDS_A_CALL)
            continue;
        // Kept by the recipient's game account and not by kplxID, since accountInfo builds the
        // names of its sentGiftCountPerUser_ entries from this key.
        Value& counter = _state.slot("sent").slot(kplxID).slot(describe(to)["gameAccountID"].toText());
        if (gift && liveCount(counter, now) >= SEND_GIFT_LIMIT)
            continue;
        // The day starts with the first gift and does not move with later ones: a first gift at
        // 90,000 seconds runs out at 176,400, and another at 100,000, if the limit allows it,
        // raises the count but keeps 176,400. After that the count starts at 1 with a new day.
        if (gift)
            counter = Value::map({{"count", liveCount(counter, now) + 1},
                                  {"expiration", counter["expiration"].toNumber() * 1000 > now
                                                     ? counter["expiration"].toNumber()
                                                     : aDayOn(now)}});
        addRequest(kplxID, to, *stored, now);
        ++count.first;
        ++count.second;
        ++delivered;
    }
    save();
    // Measured against the names as sent, repeats included: three names with one given twice
    // deliver at most 2 of 3, which is PARTIAL_SUCCESS.
    const int status = delivered == recipients.size() ? SUCCESS : delivered > 0 ? PARTIAL_SUCCESS : GENERIC_ERROR;
    return Value::map({{"status", status}, {"delivered", static_cast<double>(delivered)}});
}

Value SocialNetwork::reply(const std::string& kplxID, const Value& body, EpochMs now) {
    Value outcome = Value::map({{"status", SUCCESS},
                                {"complete", Value::list()},
                                {"error", Value::list()},
                                {"notFound", Value::list()},
                                {"limit", Value::list()}});
    const auto& ids = body["ids"].items();
    if (ids.size() > IDS_A_CALL)
        return Value::map({{"status", INVALID_ARGUMENT}});
    const bool accepting = body["reply"].toInt() == ACCEPT;
    auto& stored = _state.slot("requests").editItems();
    Value& accepted = _state.slot("accepted").slot(kplxID);
    Value& answered = _state.slot("answered").slot(kplxID);
    // The player's own requests by id, found once.
    std::map<std::string, std::size_t> theirs;
    // Requests to others are left out of the map, so the id of another player's request is treated
    // like one that does not exist.
    for (std::size_t index = 0; index < stored.size(); ++index) {
        if (stored[index]["to"].text() == kplxID)
            theirs.emplace(stored[index]["requestID"].toText(), index);
    }
    std::set<std::string> seen;
    std::vector<bool> taken(stored.size());
    for (const auto& idValue : ids) {
        const std::string id = idValue.toText();
        // A request named twice in one reply is answered, and counted, once.
        if (!seen.insert(id).second)
            continue;
        const auto found = theirs.find(id);
        if (found == theirs.end()) {
            // A phone whose answer was lost on the way replies again, and hears what it heard the first time.
            const bool again = answered[id].isNumber() && answered[id].toInt() == body["reply"].toInt();
            // Just the same reply counts as a repeat: an id accepted before and now declined lands
            // in notFound. The gift count is left alone either way.
            outcome.slot(again ? "complete" : "notFound").push(id);
            continue;
        }
        const Value& request = stored[found->second];
        const int type = request["type"].toInt();
        if (accepting && (type == GIFT || type == MATERIALS)) {
            // Gifts and materials share one count. A request over the limit stays stored, so it
            // can be accepted after the count has run out; declining, or accepting another type,
            // uses up nothing.
            const int count = liveCount(accepted, now);
            if (count >= ACCEPT_GIFT_LIMIT) {
                outcome.slot("limit").push(id);
                continue;
            }
            // The first one accepted sets the expiration to the next midnight and later ones keep
            // it, unlike sent gifts, whose day runs from the first gift. Accepted at 90,000
            // seconds, the count starts over at 172,800.
            accepted = Value::map({{"count", count + 1},
                                   {"expiration", count > 0 ? accepted["expiration"].toNumber() : nextDay(now)}});
        }
        if (accepting && type == INVITE)
            _state.slot("befriended").slot(kplxID).set(request["from"].toText(), true);
        // Marked here and taken out after the loop: erasing now would shift the later requests and
        // spoil the indexes in theirs.
        taken[found->second] = true;
        theirs.erase(found);
        outcome.slot("complete").push(id);
        answered.set(id, body["reply"].toInt());
    }
    std::size_t kept = 0;
    for (std::size_t index = 0; index < stored.size(); ++index) {
        if (!taken[index])
            stored[kept++] = std::move(stored[index]);
    }
    stored.resize(kept);
    // The latest answers are enough to answer a reply sent again.
    while (answered.size() > ANSWERS_KEPT) {
        const std::string oldest = answered.members().begin()->first;
        answered.erase(oldest);
    }
    save();
    return outcome;
}

Value SocialNetwork::changeHandle(const std::string& kplxID, const std::string& handle) {
    if (!validHandle(handle))
        return Value::map({{"status", INVALID_ARGUMENT}});
    const auto taken = [&](const std::string& other, std::string_view theirs) {
        // A player's own present handle does not count as taken, so they may change just its
        // capitals.
        return other != kplxID && equalsIgnoreCase(theirs, handle);
    };
    // Residents' handles are in the table and not among the players, so both must be searched.
    // Nothing is set until both searches have passed.
    for (const auto& resident : RESIDENTS) {
        if (taken(resident.kplxID, resident.handle))
            return Value::map({{"status", INVALID_ARGUMENT}});
    }
    for (const auto& [other, player] : _state["players"].members()) {
        if (taken(other, player["handle"].text()))
            return Value::map({{"status", INVALID_ARGUMENT}});
    }
    _state.slot("players").slot(kplxID).set("handle", handle);
    save();
    return Value::map({{"status", SUCCESS}, {"handle", handle}});
}

Value SocialNetwork::accountInfo(const std::string& kplxID, EpochMs now) {
    const Value& accepted = _state["accepted"][kplxID];
    Value info = Value::map({{"type", "KPLXUserAccountInfo"},
                             {"sendGiftLimit", SEND_GIFT_LIMIT},
                             {"acceptGiftLimit", ACCEPT_GIFT_LIMIT},
                             {"acceptedGiftCount", liveCount(accepted, now)},
                             {"acceptedGiftCountExpiration",
                              liveCount(accepted, now) > 0 ? accepted["expiration"].toNumber() : nextDay(now)}});
    for (const auto& [recipient, counter] : _state["sent"][kplxID].members()) {
        // Counters that ran out are left out, and so are entries that send made for a recipient
        // without a gift being counted.
        if (liveCount(counter, now) == 0)
            continue;
        info.set("sentGiftCountPerUser_" + recipient, liveCount(counter, now));
        info.set("sentGiftExpirationPerUser_" + recipient, counter["expiration"]);
    }
    return info;
}

std::optional<std::string> SocialNetwork::photo(const std::string& kplxID) {
    // The cache needs no clearing when a player changes, as a portrait depends on the id and not
    // on the handle or the linked networks.
    if (const auto cached = _portraits.find(kplxID); cached != _portraits.end())
        return cached->second;
    const Look* look = nullptr;
    if (const auto* resident = residentOf(kplxID))
        look = &resident->look;
    else if (person(kplxID))
        {
        // The sum of the id's bytes picks the look, so a player keeps the same one between runs
        // without its being stored: p1 gives 112 + 49 = 161, and 161 % 4 = 1, the second look. A
        // change in the number of looks would give present players other faces.
        std::size_t sum = 0;
        for (const char byte : kplxID)
            sum += static_cast<unsigned char>(byte);
        look = &PLAYER_LOOKS[sum % std::size(PLAYER_LOOKS)];
    }
    if (!look)
        return std::nullopt;
    auto png = renderPng(portraitSvg(*look), PORTRAIT_SIZE);
    // A failed rendering is not cached, so the next call tries again.
    if (png)
        _portraits[kplxID] = *png;
    return png;
}

// An account that never opened a community session has no kplxID, and then there is nothing to
// end. _state is not changed, so no save is needed here; Sessions writes its own file.
void SocialNetwork::endSessionsOf(const std::string& gameAccountID) {
    if (const std::string kplxID = _state["byAccount"][gameAccountID].toText(); !kplxID.empty())
        _sessions.end(kplxID);
}

Value SocialNetwork::activities() const {
    return _state["activities"];
}

// The residents who are neighbours from the start, as id and first name; strangers befriended
// later are not added.
std::vector<std::pair<std::string, std::string>> SocialNetwork::neighbours() {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& resident : RESIDENTS) {
        if (!resident.stranger)
            found.emplace_back(resident.kplxID, resident.first);
    }
    return found;
}

} // namespace mirel::standin
