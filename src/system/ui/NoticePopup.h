#pragma once

#include "foundation/Clock.h"
#include "system/ui/BasePopup.h"

#include <string>

namespace mirel::display {
class DisplayObject;
}

namespace mirel::ui {

class Carousel;
class CarouselUIController;
class ModalWindowManager;

/// Tells the game's rules which notices the player has seen.
struct NoticeService {
    static constexpr const char* NOTICE_ACKNOWLEDGE = "player.notice.acknowledge";

    static void acknowledgeNotice(const std::string& noticeId);
};

/// Shows a notice. Creating one is all it takes: it fills its skin, opens itself, and acknowledges the notice
/// when it closes. An alert opens above all other windows.
class NoticePopup : public BasePopup, public IWindow, public std::enable_shared_from_this<NoticePopup> {
public:
    static void show(const hud::NoticeType* notice, bool isAlert = false);

    explicit NoticePopup(const hud::NoticeType* notice, bool isAlert = false);

    void doOpen() override;
    void doClose() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;
    bool isReplaceable() const override;
    bool scaleOverride() const override;

protected:
    void onCreated() override;
    void _close() override;

    /// The skin of a popup that has no notice. Without one such a popup is refused.
    virtual std::string skinWithoutNotice() const { return {}; }
    virtual int _getFrame() const { return 1; }
    virtual void _populate();
    virtual void _setNoticeText();
    virtual void _openInWindowManager();
    virtual void _acknowledgeNotice();

    bool hasTagContaining(std::string_view part) const;
    ModalWindowManager* windowManager() const;

private:
    void _onSkinLoaded(const std::shared_ptr<display::DisplayObject>& skin);
    void fillAndOpen();
    void openWithPicture(display::MovieClip& holder, bool fitted);
    void closeIconGap();
    bool _initContentContainer(display::MovieClip& content);
    bool addCarousel(display::MovieClip& list);

    bool _isAlert;
    Clock::Id _closeTimer = 0;
    double _openedAt = 0;
    std::vector<std::shared_ptr<Carousel>> _carousels;
    std::vector<std::shared_ptr<CarouselUIController>> _controllers;
};

} // namespace mirel::ui
