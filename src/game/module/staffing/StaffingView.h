#pragma once

#include "model/player/FriendItem.h"
#include "platform/display/MovieClip.h"
#include "system/ui/HeldTaps.h"
#include "system/ui/IWindow.h"

namespace mirel::ui {
class UseArtPopulateList;
}

namespace mirel::game {

class StaffingView;

/// One staff place of a building: free, to be hired for its price; a friend's; or hired staff's.
class StaffingCard : public Tracked {
public:
    static constexpr const char* OCCUPANT_EMPTY = "EMPTY";
    static constexpr const char* OCCUPANT_NPC = "NPC";

    StaffingCard(display::MovieClip& sprite, StaffingView& window);

    /// `occupant` is "EMPTY", "NPC" or a friend's id at the social service.
    void dataProvider(const std::string& staffingUid, const std::string& occupant,
                      const std::string& jobTitle, const std::string& objectId, int position);
    const std::string& occupant() const { return _occupant; }

    /// Both act only on a buy button that is there, and only when it does not already look so.
    void disablePurchase();
    void enablePurchase();
    /// Stops waiting for the social service to name the occupant.
    void stopListening();

private:
    void fill();
    void buy();
    void onFriends(const FriendItems* friends);
    display::MovieClip* buyButton() const { return _sprite->findClip("buy_btn"); }

    /// One of the window's card places, which lives as long as the window.
    display::MovieClip* _sprite;
    StaffingView& _window;
    std::string _staffingUid;
    std::string _occupant = OCCUPANT_EMPTY;
    std::string _jobTitle;
    std::string _objectId;
    int _position = 0;
    Strings _cost;
    std::shared_ptr<ui::UseArtPopulateList> _costView;
    bool _buyListening = false;
    ui::HeldTaps _held;
};

/// The staffing window of one building: a card for each staff place, and a button that asks the social
/// service's page for friends while a place is free, and finishes the staffing once none is.
class StaffingView : public Tracked, public ui::IWindow {
public:
    /// `staff` holds an occupant a place, parted by blanks; empty when every place is free.
    void init(const std::string& objectId, const std::string& staffingUid, const std::string& staff);

    int getStaffingSize() const { return _staffSize; }
    void lockPurchaseBtns();
    void unlockPurchaseBtns();
    /// Shows hire or finish on the main button, by whether a place is free.
    void decideHireButton();

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override { return _skin; }

    /// Places that the occupants fill: hired staff at the index of its entry ("NPC2"), and friends in order
    /// into the free places that remain. Entries beyond the places are dropped.
    static Strings arrangeOccupants(const Strings& entries, int staffSize);

private:
    void layOut();
    void fillCards(const std::string& staff);
    void showPicture();
    void hire();
    void finish();
    void close();

    std::shared_ptr<display::MovieClip> _skin;
    std::string _objectId;
    std::string _staffingUid;
    int _staffSize = 0;
    std::vector<std::shared_ptr<StaffingCard>> _cards;
    bool _finishing = false;
};

} // namespace mirel::game
