#pragma once

#include "system/ui/BasePopup.h"
#include "system/ui/IWindow.h"

#include <string>

namespace mirel::display {
class BitmapData;
}

namespace mirel::game {

class QuestStep;

/// Announces an achievement: the step's title, hint and icon. However it is closed, closing awards the
/// achievement on the social network. It opens itself once its skin has arrived, queued behind a window that
/// is already open.
class AchievementWindow : public ui::BasePopup,
                          public ui::IWindow,
                          public std::enable_shared_from_this<AchievementWindow> {
public:
    static constexpr const char* SKIN = "AchievementPopup_mc";
    static constexpr const char* NOTICE = "NOTICE_AWARD_ACHIEVEMENT";

    /// `conditionUid` names a row of the table "Condition".
    explicit AchievementWindow(std::string conditionUid) : _conditionUid(std::move(conditionUid)) {}

    void doOpen() override;
    void doClose() override;
    void onScale() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override;
    bool isReplaceable() const override { return false; }
    bool scaleOverride() const override { return false; }

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void fillTexts();
    void showIcon(const std::shared_ptr<display::BitmapData>& picture);

    std::string _conditionUid;
    const QuestStep* _step = nullptr;
    bool _closed = false;
};

} // namespace mirel::game
