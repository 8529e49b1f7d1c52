#pragma once

#include "system/ui/BasePopup.h"

#include <string>

namespace mirel::hud {

/// What the two popups of collections share.
class CollectionPopup : public ui::BasePopup, public ui::IWindow {
public:
    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;
};

/// Congratulates the player on an item that has made a set whole. Creating it is enough: it opens itself.
class CollectionCompletePopup : public CollectionPopup,
                                public std::enable_shared_from_this<CollectionCompletePopup> {
public:
    explicit CollectionCompletePopup(std::string itemUid) : _uid(std::move(itemUid)) {}

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void openCollection();

    std::string _uid;
};

/// Shows what trading a collection in pays, and trades it in when it is closed.
class CollectionTradeIn : public CollectionPopup {
public:
    void populate(const std::string& collectionUid, std::uint32_t sets);

private:
    void onCreated() override;
    void _close() override;

    std::string _collectionUid;
};

} // namespace mirel::hud
