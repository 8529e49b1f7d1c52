#pragma once

#include "Accounts.h"
#include "Disk.h"
#include "Sessions.h"
#include "base/Numbers.h"
#include "base/Value.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace mirel::standin {

/// The social network: the village's own people, each with a name and a portrait, and every game that
/// opens a session on it. All games on one stand-in are neighbours of one another and of the residents;
/// residents with a Facebook name are also Facebook friends, and a few more are strangers to suggest.
/// People send each other requests (invitations, gifts, materials, staff, messages) within daily gift
/// limits, post to their feeds and pick their handles. Kept in one file between runs.
///
/// A game opens its community session with its account's auth key, and every later call carries the
/// session's token: nobody acts for another player. A token that names no session is answered with
/// {"session": "unknown"} beside the status, and the game opens its session again.
class SocialNetwork {
public:
    static constexpr int SEND_GIFT_LIMIT = 1;
    static constexpr int ACCEPT_GIFT_LIMIT = 5;
    static constexpr int HANDLE_LIMIT = 20;
    static constexpr int PORTRAIT_SIZE = 128;
    /// The most ids that one call names: people looked up, requests answered, recipients of a request.
    static constexpr std::size_t IDS_A_CALL = 500;
    /// The requests of one person to another that wait for an answer at once; of all to one person, as many
    /// as a reply names.
    static constexpr std::size_t WAITING_FROM_ONE = 50;
    /// A request, or a feed post, as JSON.
    static constexpr std::size_t REQUEST_BYTES = 8 << 10;
    /// The posts of each person that the feeds keep.
    static constexpr std::size_t POSTS_KEPT = 200;

    SocialNetwork(Disk& disk, std::string folder, const Accounts& accounts);

    /// Answers a call of the path after "/social/": a JSON reply with a "status".
    Value answer(const std::string& call, const Value& body, EpochMs now);
    /// The portrait of a person as PNG, or none.
    std::optional<std::string> photo(const std::string& kplxID);

    /// The level of the resident of that game account id; none for anyone else.
    static std::optional<int> residentLevel(std::string_view gameAccountID);

    /// Ends every session of the person of that game account, whose record was made anew.
    void endSessionsOf(const std::string& gameAccountID);

    /// What was posted to the feeds, oldest first.
    Value activities() const;

    /// The residents who are everybody's neighbours, as {id, first name}, in the order of their ids.
    static std::vector<std::pair<std::string, std::string>> neighbours();

private:
    struct Person;
    Value openSession(const Value& body, EpochMs now);
    Value friendsOf(const std::string& kplxID, int network) const;
    Value strangersFor(const std::string& kplxID, int max) const;
    Value requestsOf(const std::string& kplxID) const;
    Value send(const std::string& kplxID, const Value& body, EpochMs now);
    Value reply(const std::string& kplxID, const Value& body, EpochMs now);
    Value changeHandle(const std::string& kplxID, const std::string& handle);
    Value accountInfo(const std::string& kplxID, EpochMs now);
    Value describe(const std::string& kplxID) const;
    void welcome(const std::string& kplxID, EpochMs now);
    std::string addRequest(const std::string& from, const std::string& to, const Value& request, EpochMs now);
    const Value* person(const std::string& kplxID) const;
    void load();
    void save() const;

    Disk& _disk;
    std::string _file;
    const Accounts& _accounts;
    Value _state;
    Sessions _sessions;
    std::map<std::string, std::string> _portraits;
};

} // namespace mirel::standin
