#include "HostPage.h"

#include "ValueBytes.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <ranges>

namespace mirel::standin {
namespace {

/// Of each viewer, so that nobody's calls or messages push out another's.
constexpr std::size_t REMEMBERED_CALLS = HostPage::MOST_CALLS;
constexpr std::size_t REMEMBERED_MESSAGES = 1000;
/// Of each viewer's calls, the latest that hold this much at most: ten times what 2,000 calls of a game hold,
/// and less than one exchange may carry.
constexpr std::size_t REMEMBERED_CALL_BYTES = 4 << 20;
constexpr const char* ANSWER_FUNCTION = "flashDataHandler";
constexpr const char* DATA_CALL = "RWT.flashDataInterface.call";
constexpr const char* PICTURE = "friend_portrait.png";
constexpr const char* SEND = "Mirel.send";

/// A number of a message as a game tells it, or this page kept it: none is below 0, and one beyond the numbers
/// that can be counted is the last of them.
std::uint64_t messageNumber(const Value& number) {
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, toInt64(number.toNumber())));
}

/// What a kept call holds, counted no further than the most that the page keeps of a viewer's calls.
std::size_t bytesOf(const HostPage::Call& call) {
    return call.function.size() + bytesHeld(call.arguments, REMEMBERED_CALL_BYTES);
}

/// What the page's functions give back at once. Everything else answers later, or not at all.
const Value& returns() {
    static const Value table = Value::map({{"RWT.getCountry", "us"}});
    return table;
}

} // namespace

bool HostPage::admits(const Value& request) {
    return request["calls"].size() <= MOST_CALLS && toJson(request["session"]).size() <= RUN_BYTES &&
           toJson(request["profile"]).size() <= RUN_BYTES;
}

Value HostPage::exchange(const Value& request) {
    const auto viewer = _identify(request["authKey"].text());
    if (!viewer)
        return nullptr;

    const std::lock_guard lock(_mutex);
    if (!_people.contains(*viewer))
        _people.set(*viewer, keptRun(*viewer));
    Value& person = _people.slot(*viewer);
    const auto told = messageNumber(request["after"]);
    // A game that has seen messages before its first exchange with this page met an earlier run of the page,
    // such as one before a restart. Its numbers for the game go on past what it saw, else it would take the
    // new ones, and those queued for it before it asked, for seen.
    const auto shift =
        person.contains("shift") ? messageNumber(person["shift"]) : told;
    const auto after = told > shift ? told - shift : 0;
    const auto cursor = std::max(after, messageNumber(person["cursor"]));
    const std::string& session = request["session"].text();
    const bool newRun = person["session"].toText() != session;
    const auto [calls, ran] = newCalls(request["calls"], newRun ? 0 : person["ran"].toNumber());
    const bool moved = newRun || ran != person["ran"].toNumber();
    person = Value::map({{"profile", request["profile"]},
                         {"cursor", static_cast<double>(cursor)},
                         {"shift", static_cast<double>(shift)},
                         {"session", session},
                         {"ran", ran}});
    if (_scripts) {
        const auto [thisRun, anyRun] = _scripts(*viewer, session, newRun, calls);
        for (const auto& event : thisRun)
            queue(*viewer, Value::map({{"event", event}}), session);
        for (const auto& event : anyRun)
            queue(*viewer, Value::map({{"event", event}}));
    }

    if (!request["profile"]["game"].toText().empty() && std::exchange(_greeted[*viewer], session) != session)
        runTextScripts(*viewer, session, "");
    std::size_t& keptBytes = _receivedBytes[*viewer];
    for (const auto& call : calls.items()) {
        _received.push_back({*viewer, call["function"].toText(), call["arguments"]});
        keptBytes += bytesOf(_received.back());
        run(session, _received.back());
    }
    // Once they have run: a contest resent to a page started again is not fought, and paid, a second time.
    if (moved)
        keepRun(*viewer, session, ran);
    // The viewer's oldest calls beyond those kept go in one pass: one at a time, each moved all the others'
    // calls after it, and an exchange of many held every player for minutes.
    auto theirs = static_cast<std::size_t>(std::ranges::count(_received, *viewer, &Call::viewer));
    if (theirs > REMEMBERED_CALLS || keptBytes > REMEMBERED_CALL_BYTES) {
        std::erase_if(_received, [&](const Call& call) {
            if (call.viewer != *viewer || (theirs <= REMEMBERED_CALLS && keptBytes <= REMEMBERED_CALL_BYTES))
                return false;
            --theirs;
            keptBytes -= bytesOf(call);
            return true;
        });
    }

    Value messages = Value::list();
    for (const Message* message : messagesFor(*viewer)) {
        if (message->seq > cursor && (message->session.empty() || message->session == session))
            messages.push(Value(message->body).set("seq", static_cast<double>(message->seq + shift)));
    }
    return Value::map({{"viewer", *viewer}, {"messages", messages}, {"returns", returns()}});
}

std::pair<Value, double> HostPage::newCalls(const Value& calls, double ran) {
    // A game whose exchange went unanswered sends its calls again, with the numbers that they had.
    Value fresh = Value::list();
    double last = ran;
    for (const auto& call : calls.items()) {
        const Value& number = call["seq"];
        if (number.isNumber()) {
            if (number.toNumber() <= ran)
                continue;
            last = std::max(last, number.toNumber());
        }
        fresh.push(call);
    }
    return {std::move(fresh), last};
}

std::string HostPage::runFile(const std::string& viewer) const {
    return fmt::format("{}/page/calls/{}.json", _folder, percentEncode(viewer));
}

Value HostPage::keptRun(const std::string& viewer) const {
    const auto kept = _disk.read(runFile(viewer));
    const Value run = parseJson(kept.value_or("")).valueOr({});
    return Value::map({{"session", run["session"].toText()}, {"ran", run["ran"].toNumber(0)}});
}

void HostPage::keepRun(const std::string& viewer, const std::string& session, double ran) {
    _disk.write(runFile(viewer), toJson(Value::map({{"session", session}, {"ran", ran}})));
}

void HostPage::sendEvent(const std::string& viewer, const std::string& text) {
    const std::lock_guard lock(_mutex);
    queue(viewer, Value::map({{"event", text}}));
}

void HostPage::sendCallback(const std::string& viewer, const std::string& name, Value arguments) {
    const std::lock_guard lock(_mutex);
    queue(viewer, Value::map({{"callback", name}, {"arguments", std::move(arguments)}}));
}

std::vector<HostPage::Call> HostPage::received() const {
    const std::lock_guard lock(_mutex);
    return _received;
}

Value HostPage::people() const {
    const std::lock_guard lock(_mutex);
    return records();
}

Value HostPage::records() const {
    Value records = Value::list();
    for (const auto& [id, person] : _people.members())
        records.push(userRecord(id));
    return records;
}

void HostPage::addTextScript(TextScript script) {
    const std::lock_guard lock(_mutex);
    _textScripts.push_back(std::move(script));
}

void HostPage::queue(const std::string& viewer, Value body, const std::string& session) {
    // Each viewer's own, so that the oldest goes without a search through everybody's.
    auto& theirs = _messages[viewer];
    theirs.push_back({_nextSeq++, session, std::move(body)});
    if (theirs.size() > REMEMBERED_MESSAGES)
        theirs.pop_front();
}

/// The page's own scripts: what it does about a call, beyond keeping it.
void HostPage::run(const std::string& session, const Call& call) {
    if (call.function == DATA_CALL)
        answerData(call.viewer, session, call.arguments);
    else if (call.function == "RWQ.startStaffing")
        startStaffing(call.viewer, call.arguments[0]);
    if (call.function == SEND)
        runTextScripts(call.viewer, session, call.arguments[0].toText());
}

/// `{"templateId": "staffN", "staffingUId": building}`: every other player is a willing friend, and takes a
/// free place of the building at once.
void HostPage::startStaffing(const std::string& viewer, const Value& request) {
    const std::string& building = request["staffingUId"].text();
    const int size = toInt(after(request["templateId"].text(), "staff"));
    if (building.empty() || size <= 0)
        return;
    Staffing& staffing = _staffing[viewer][building];
    staffing.size = size;
    for (const auto& [id, person] : _people.members()) {
        if (std::ssize(staffing.staff) < size && id != viewer && !contains(staffing.staff, id))
            staffing.staff.push_back(id);
    }
}

const HostPage::Staffing* HostPage::findStaffing(const std::string& viewer,
                                                 const std::string& building) const {
    const auto buildings = _staffing.find(viewer);
    if (buildings == _staffing.end())
        return nullptr;
    const auto staffing = buildings->second.find(building);
    return staffing == buildings->second.end() ? nullptr : &staffing->second;
}

Strings HostPage::staffOf(const std::string& viewer, const std::string& building) const {
    const std::lock_guard lock(_mutex);
    const auto* staffing = findStaffing(viewer, building);
    return staffing ? staffing->staff : Strings();
}

int HostPage::staffSizeOf(const std::string& viewer, const std::string& building) const {
    const std::lock_guard lock(_mutex);
    const auto* staffing = findStaffing(viewer, building);
    return staffing ? staffing->size : 0;
}

void HostPage::forgetStaff(const std::string& viewer, const std::string& building) {
    const std::lock_guard lock(_mutex);
    if (const auto buildings = _staffing.find(viewer); buildings != _staffing.end())
        buildings->second.erase(building);
}

/// The events queued for the viewer that this run of theirs has not taken yet.
Value HostPage::waitingEvents(const std::string& viewer, const std::string& session) const {
    const auto cursor = messageNumber(_people[viewer]["cursor"]);
    Value events = Value::list();
    for (const Message* message : messagesFor(viewer)) {
        if (message->seq > cursor && (message->session.empty() || message->session == session) &&
            message->body.contains("event"))
            events.push(message->body["event"]);
    }
    return events;
}

std::vector<const HostPage::Message*> HostPage::messagesFor(const std::string& viewer) const {
    static const std::deque<Message> none;
    const auto queued = [&](const std::string& to) -> const std::deque<Message>& {
        const auto found = _messages.find(to);
        return found == _messages.end() ? none : found->second;
    };
    const auto& all = queued("");
    const auto& theirs = queued(viewer);
    const auto addresses = std::views::transform([](const Message& message) { return &message; });
    const auto seq = [](const Message* message) { return message->seq; };
    std::vector<const Message*> merged;
    merged.reserve(all.size() + theirs.size());
    std::ranges::merge(all | addresses, theirs | addresses, std::back_inserter(merged), {}, seq, seq);
    return merged;
}

void HostPage::runTextScripts(const std::string& viewer, const std::string& session, const std::string& text) {
    const Value page = Value::map({{"people", records()},
                                   {"game", _people[viewer]["profile"]["game"]},
                                   {"waiting", waitingEvents(viewer, session)}});
    for (const auto& script : _textScripts) {
        const Value messages = script(viewer, text, page);
        for (const auto& message : messages.items()) {
            // An answer goes to the run that asked; news for another player, to whichever run it has.
            const std::string to = message["viewer"].toText(viewer);
            Value body = message;
            body.erase("viewer");
            queue(to, std::move(body), to == viewer ? session : std::string());
        }
    }
}

/// "RWT.flashDataInterface.call": the data function, for "getUsers" the ids, the callback options and the
/// fields. The answer comes through the game's answer function, as a kind and the data.
void HostPage::answerData(const std::string& viewer, const std::string& session, const Value& arguments) {
    const std::string function = arguments[0].toText();
    Value friends = Value::list();
    if (function == "RWT.data.getViewer")
        return queue(viewer,
                     Value::map({{"callback", ANSWER_FUNCTION},
                                 {"arguments", Value::list({"viewer", userRecord(viewer)})}}),
                     session);
    if (function == "RWT.data.getUsers") {
        for (const auto& id : arguments[1].items()) {
            if (_people.contains(id.toText()))
                friends.push(userRecord(id.toText()));
        }
    } else if (function == "RWT.data.getFriends" || function == "RWT.data.getAppFriends") {
        for (const auto& [id, person] : _people.members()) {
            if (id != viewer)
                friends.push(userRecord(id));
        }
    } else if (function != "RWT.data.getNonAppFriends") {
        return; // the service knows no such data; a real page would leave the game waiting too
    }
    queue(viewer,
          Value::map({{"callback", ANSWER_FUNCTION}, {"arguments", Value::list({"friends", friends})}}),
          session);
}

/// A player as the service tells of them: its user id is the game's player id.
Value HostPage::userRecord(const std::string& id) const {
    const Value& profile = _people[id]["profile"];
    return Value::map({{"jastrel_user_id", id},
                       {"user_id", "p" + id},
                       {"first_name", profile["first_name"].toText("Neighbour")},
                       {"pic_square", PICTURE},
                       {"is_app_user", "true"}});
}

} // namespace mirel::standin
