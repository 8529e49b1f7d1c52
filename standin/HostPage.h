#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace mirel::standin {

class Accounts;

/// The web page of the social network service that a desktop game is attached to. Its people are the
/// players of every game that speaks to this stand-in, so those games are friends of one another.
///
/// A game exchanges with it now and then: it hands over the page calls that it made since the last
/// exchange, and takes the messages that the page has for it, a UI client event or an answer to one of the
/// game's page functions (such as "flashDataHandler"). Safe from several threads at once, but for `exchange`,
/// which writes to the disk that it shares with the other services.
class HostPage {
public:
    /// The most calls that one exchange hands over, as many as the page keeps of a player: a game gathers a
    /// few a minute, and sends them every second.
    static constexpr std::size_t MOST_CALLS = 2000;
    /// The most that an exchange may say of its run and of its player, each as JSON: a game names its run by
    /// the time it started, and tells the player's name, level and game code, some tens of bytes. The page
    /// keeps them, and shows the name to every other player.
    static constexpr std::size_t RUN_BYTES = 1 << 10;

    /// Whether an exchange is within what a game sends; the page need not look into any other.
    static bool admits(const Value& request);

    /// Who the page takes a caller for: the account of the auth key.
    using Identify = std::function<std::optional<std::string>(const std::string& authKey)>;

    /// One page call that a game made.
    struct Call {
        std::string viewer;
        std::string function;
        Value arguments;
    };

    /// The page's own scripts, run at each exchange with the calls that it hands over: the UI client events
    /// that they tell this run of the game, and those that wait for whichever run of the player's comes next.
    /// `session` names the run, and `newRun` says that this is its first exchange.
    using Scripts = std::function<std::pair<Strings, Strings>(
        const std::string& viewer, const std::string& session, bool newRun, const Value& calls)>;

    /// Which calls of a run of the game have run is kept in `folder`, so that a page started again runs none
    /// of them twice when the game sends them again.
    HostPage(Identify identify, Disk& disk, std::string folder)
        : _identify(std::move(identify)), _disk(disk), _folder(std::move(folder)) {}

    void runScripts(Scripts scripts) { _scripts = std::move(scripts); }

    /// A script of the page that acts on a text that a game sends ("Mirel.send"), and on the empty text when a
    /// run of a game first tells the page its game code. It answers with messages, a list of {"event"} or
    /// {"callback", "arguments"}, each for the viewer that sent the text unless it names a "viewer". `page`
    /// holds "people", the page's user records, "game", the viewer's game code, and "waiting", the events
    /// queued for the viewer that this run has not taken yet.
    using TextScript = std::function<Value(const std::string& viewer, const std::string& text, const Value& page)>;

    void addTextScript(TextScript script);

    /// Answers one exchange: `{"authKey", "session", "profile", "calls": [{"function", "arguments", "seq"}],
    /// "after"}` gives
    /// `{"viewer", "messages": [{"seq", "event"} or {"seq", "callback", "arguments"}], "returns"}`.
    /// Null for a caller that the page does not know.
    Value exchange(const Value& request);

    /// Queues a UI client event ("type,arguments") for one viewer, or for every viewer when it is empty.
    void sendEvent(const std::string& viewer, const std::string& text);
    /// Queues a call of a function that the game offers the page.
    void sendCallback(const std::string& viewer, const std::string& name, Value arguments);

    /// The players who staff a building of `viewer`'s, as the page's staffing dialog has found them.
    Strings staffOf(const std::string& viewer, const std::string& building) const;
    /// How many places the dialog was asked to fill; 0 when it never was.
    int staffSizeOf(const std::string& viewer, const std::string& building) const;
    void forgetStaff(const std::string& viewer, const std::string& building);

    /// Every call received, oldest first.
    std::vector<Call> received() const;
    /// The players that the page has seen, as user records.
    Value people() const;

private:
    /// An answer goes only to the run of the game that asked (its session).
    struct Message {
        std::uint64_t seq;
        std::string session;
        Value body;
    };

    /// The calls whose numbers are above `ran`, the last number run, and the last number once they have run.
    static std::pair<Value, double> newCalls(const Value& calls, double ran);
    /// The viewer's last run, `{"session", "ran"}`, as a page before this one kept it.
    /// Where the last call that it ran of a viewer's run is kept.
    std::string runFile(const std::string& viewer) const;
    Value keptRun(const std::string& viewer) const;
    void keepRun(const std::string& viewer, const std::string& session, double ran);
    void queue(const std::string& viewer, Value body, const std::string& session = {});
    void run(const std::string& session, const Call& call);
    void answerData(const std::string& viewer, const std::string& session, const Value& arguments);
    void startStaffing(const std::string& viewer, const Value& request);
    Value userRecord(const std::string& id) const;
    Value records() const;
    void runTextScripts(const std::string& viewer, const std::string& session, const std::string& text);
    Value waitingEvents(const std::string& viewer, const std::string& session) const;
    /// The messages for the viewer, theirs and those for every viewer, in the order that they were queued.
    std::vector<const Message*> messagesFor(const std::string& viewer) const;

    Identify _identify;
    Disk& _disk;
    std::string _folder;
    Scripts _scripts;
    mutable std::mutex _mutex;
    /// The profiles of the players, in the order that they came.
    Value _people = Value::map();
    /// By viewer, "" for all of them, oldest first.
    std::map<std::string, std::deque<Message>> _messages;
    std::vector<Call> _received;
    /// What each viewer's calls of `_received` hold.
    std::map<std::string, std::size_t> _receivedBytes;
    struct Staffing {
        int size = 0;
        Strings staff;
    };
    const Staffing* findStaffing(const std::string& viewer, const std::string& building) const;
    /// By viewer, then by building.
    StringMap<StringMap<Staffing>> _staffing;
    std::vector<TextScript> _textScripts;
    /// By viewer, the run of their game that last told the page its game code.
    std::map<std::string, std::string> _greeted;
    std::uint64_t _nextSeq = 1;
};

} // namespace mirel::standin
