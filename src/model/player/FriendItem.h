#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirel {
class Value;
}

namespace mirel::game {

/// One user of the web social network service, with its fields named as the service names them. Each
/// field is absent until the service sends it.
struct FriendItem {
    /// The user's id at the service. Allies and staff occupants go by it.
    std::optional<std::string> jastrel_user_id;
    /// The user's id at the underlying network.
    std::optional<std::string> user_id;
    std::optional<std::string> first_name;
    std::optional<std::string> last_name;
    std::optional<std::string> pic_square;
    std::optional<std::string> profile_pic;
    std::optional<std::string> profile_pic_1;
    std::optional<std::string> profile_pic_2;
    std::optional<std::string> gender;
    /// "true" for a user who plays the game.
    std::optional<std::string> is_app_user;
    std::optional<std::string> birthday_date;
    std::optional<std::string> location;
    std::optional<std::string> credit_balance;

    /// A record of the fields of `source` that it knows, each as text; the others are logged and dropped.
    static FriendItem fromValue(const Value& source);

    /// Null for a name that is none of its fields.
    std::optional<std::string>* field(std::string_view name);

    /// For log lines.
    std::string toString() const;
};

using FriendItems = std::vector<FriendItem>;

} // namespace mirel::game
