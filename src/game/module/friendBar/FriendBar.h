#pragma once

#include "game/module/social/AlliesList.h"
#include "system/ui/IModule.h"
#include "system/ui/carousel/Carousel.h"
#include "system/ui/carousel/CarouselUIController.h"

#include <map>

namespace mirel::display {
class BitmapData;
class MovieClip;
} // namespace mirel::display

namespace mirel::game {

class FriendBarItemView;

/// Lists the allies that the bar shows, a page at a time: an invitation first, the allies, and invitations
/// that fill up the last page. A list that fills whole pages gets one more page of invitations.
class FriendBarItemFactory : public Tracked, public ui::IItemRenderFactory {
public:
    /// Reads "SORT_FRIENDS_LEVEL" once: "true" lists the allies by level, highest first.
    FriendBarItemFactory();

    /// Takes the ally list again. Allies must be allies, named, and of a world other than the player's own.
    void refresh();

    int itemAmount() const override { return static_cast<int>(_entries.size()); }
    void numSlots(int perPage) { _entriesPerPage = perPage; }
    std::shared_ptr<display::DisplayObject> create(int index) override;
    void destroy(display::DisplayObject& item) override;
    /// 0 when no entry has that world.
    int getIndexByWorldName(std::string_view worldId) const;

    /// Placeholders belong to the list; the allies are rows of the ally list, which keeps even those it drops.
    using Entry = std::shared_ptr<const Ally>;
    const std::vector<Entry>& entries() const { return _entries; }

private:
    static inline int _entriesPerPage = 1;
    bool _sortByLevel = false;
    std::vector<Entry> _entries;
    /// The views of the entries shown, by their skins.
    std::map<const display::DisplayObject*, std::shared_ptr<FriendBarItemView>> _views;
};

/// One entry of the friend bar: an ally, whose world a tap visits, or an invitation to friends.
class FriendBarItemView : public Tracked {
public:
    /// Null when no library has the entry's skin.
    static std::shared_ptr<FriendBarItemView> make();

    void setData(std::shared_ptr<const Ally> ally);
    /// Marks the ally's gift as left, where the bar shows gifts.
    void disableGift();

    const std::shared_ptr<display::MovieClip>& sprite() const { return _sprite; }
    const Ally& ally() const { return *_ally; }

    /// Goes to the ally's world, or says with a notice why not. Nothing locks while the world is not there:
    /// a neighbour's world has nothing to load it, so those visits are refused before anything changes.
    static void visit(const Ally& ally);

private:
    void takeSkin(std::shared_ptr<display::MovieClip> skin);
    void onClick();
    void showPicture();
    void placePicture(const std::shared_ptr<display::BitmapData>& picture);

    std::shared_ptr<display::MovieClip> _sprite;
    std::shared_ptr<const Ally> _ally;
    /// Where `picRect` stood, and its size: the picture fits in it.
    Rectangle _pictureBox;
    std::shared_ptr<display::DisplayObject> _picture;
};

/// The paged strip of allies at the foot of the screen. Only a game in a host page has allies to show and
/// friends to invite, so the HUD shows it there alone.
class FriendBar : public Tracked, public ui::IReposition {
public:
    /// The entry whose visit began last.
    static inline Weak<FriendBarItemView> activeItem;
    /// Whether entries show a gift icon: "false" or empty for no. Settled from "FRIENDBAR_SHOW_GIFT_ICON".
    static inline std::string giftTestMode;

    /// `clip` is the bar's skin, "FriendBar_mc".
    explicit FriendBar(display::MovieClip& clip) : _sprite(&clip) {}

    /// The entry shown at the position of the first entry of that world; the first page only tells true.
    display::DisplayObject* getFriendMcByWorldId(std::string_view worldId) const;
    void reposition(int width, int height) override;

    display::MovieClip& sprite() const { return *_sprite; }
    const FriendBarItemFactory& factory() const { return *_factory; }
    ui::Carousel& carousel() { return _carousel; }

private:
    void onCreated() override;
    void settleGiftTestMode();
    void update();
    void rememberFirstEntry();

    /// Kept from one friend bar to the next.
    static inline int _rememberedFirstEntry = 0;

    display::MovieClip* _sprite;
    std::shared_ptr<FriendBarItemFactory> _factory;
    ui::Carousel _carousel;
    ui::CarouselUIController _paging;
};

} // namespace mirel::game
