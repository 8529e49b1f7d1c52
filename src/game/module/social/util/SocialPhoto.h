#pragma once

#include "game/module/social/KPLXManager.h"

#include <set>

namespace mirel::display {
class DisplayObjectContainer;
class MovieClip;
class Sprite;
class TextField;
} // namespace mirel::display

namespace mirel::game {

/// The picture of a person in a list row that is reused for others: their photo from the network, or the
/// picture that the constant "STRANGER_ICON" names for someone known only on the community network. Each
/// request lands in a holder of its own, which the next request throws away, so a photo that arrives late
/// can never show on the row of another person.
class SocialPhoto : public Tracked {
public:
    /// `holder`'s first child is its placeholder, which stays beneath. `onLanded` runs once this person's
    /// picture is there. Answers false when the network refuses at once to send their photo.
    bool show(display::DisplayObjectContainer* holder, const std::shared_ptr<KPLXUser>& user,
              const KPLXSocialNetwork& network, Callback<> onLanded = {});
    /// Drops the picture, and any that is still on its way.
    void clear();

    /// "icons/" and the constant's text; empty without the constant.
    static std::string strangerIconAddress();

private:
    std::shared_ptr<display::Sprite> newFrame(display::DisplayObjectContainer& holder);

    std::shared_ptr<display::Sprite> _frame;
};

/// Shows a person on a list row: the marks of their networks (`fbicon_mc`, `gcicon_mc`; none for a stranger)
/// and their name, which is their own text and never markup, cut with an ellipsis where it is too long. The
/// row is named after them, for scripted play. Answers the network whose name and picture the row shows: the
/// community for a stranger.
KPLXSocialNetwork showPerson(display::MovieClip& row, display::TextField* nameField,
                             const std::shared_ptr<KPLXUser>& user, bool stranger);

/// The player's Facebook friends, as `isFacebookFriend` looks them up. Neighbours and Facebook friends come from
/// separate fetches, so one person is two records: they are matched by the social SDK's id of the person, or by
/// their Facebook id.
std::set<std::string> facebookFriendIds();
/// Whether the set holds the user; false without a set. Every list draws a person whom the player does not know
/// on Facebook as a stranger, so that one person has one face everywhere.
bool isFacebookFriend(const std::set<std::string>* lookup, const KPLXUser& user);

} // namespace mirel::game
