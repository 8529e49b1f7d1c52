#pragma once

#include "base/Callback.h"
#include "system/ui/BasePopup.h"

#include <string>

namespace mirel::hud {

/// A notice of a title and a description in the skin "SmallNotice_mc", whose library must be loaded.
class SmallNotice : public ui::BasePopup, public ui::IWindow {
public:
    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

protected:
    explicit SmallNotice(std::string noticeId) : _noticeId(std::move(noticeId)) {}

    void onCreated() override;
    void setTexts(const std::string& title, const std::string& description);

private:
    std::string _noticeId;
};

/// A notice with an extra text after its description.
class General : public SmallNotice {
public:
    /// `extraText` is HTML.
    General(std::string noticeId, std::string extraText)
        : SmallNotice(std::move(noticeId)), _extraText(std::move(extraText)) {}

private:
    void onCreated() override;

    std::string _extraText;
};

/// Offers to leave a gift in the world that the player is visiting. The share button leaves it.
class GiftDropOff : public SmallNotice {
public:
    /// Whoever opens the popup gives `disableGift`, which greys out the friend's gift button.
    explicit GiftDropOff(std::string giftUid, Callback<> disableGift = {})
        : SmallNotice("NOTICE_VISIT_GIFT"), _giftUid(std::move(giftUid)),
          _disableGift(std::move(disableGift)) {}

private:
    void onCreated() override;
    void _closeWithViral() override;

    std::string _giftUid;
    Callback<> _disableGift;
};

} // namespace mirel::hud
