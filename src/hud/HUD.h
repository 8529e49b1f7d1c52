#pragma once

#include "base/Instances.h"
#include "engine/ui/HostedMovie.h"
#include "platform/display/Sprite.h"

namespace mirel::game {
class ConversationData;
class EditMode;
class ExploreMode;
class FriendBar;
class NewQuestContainerView;
class PlayerQuestProgress;
} // namespace mirel::game
namespace mirel::guided {
class GuidedExperienceManager;
}
namespace mirel::model {
class PlayerData;
}
namespace mirel::ui {
class ConfirmWindow;
class IWindow;
class ModalWindowManager;
} // namespace mirel::ui

namespace mirel::hud {

class NotEnoughWindow;
class TopBar;

/// The screen interface above the world, and the host of its windows.
///
/// It builds itself once the content and every skin library are in, and then sends EVENT_HUD_READY. Until
/// then only the main window manager exists, and the parts below are null.
class HUD : public display::Sprite, public engine::IHostedMovie, public Singleton<HUD> {
public:
    static constexpr const char* EVENT_HUD_READY = "hudReady";
    /// Sent by the HUD itself. A window that was opened by name counts as closed when it leaves the stage.
    static constexpr const char* BAD_CLICK = "badClick";
    static constexpr const char* WINDOW_CLOSED = "windowClosed";

    static constexpr int HUD_INIT_WIDTH = 752;
    static constexpr int HUD_INIT_HEIGHT = 616;
    static constexpr int FRIEND_BAR_HEIGHT = 120;
    static constexpr int QUEST_LIST_UPDATE_PRIORITY = -10000;

    /// In stage pixels; the top bar keeps it current.
    static inline int TOP_BAR_HEIGHT = 124;
    /// The gap below the menus, from the content constant of this name.
    static inline int BOTTOM_BAR_OFFSET = 10;

    /// Sends EVENT_HUD_READY. It exists before the HUD does.
    static EventDispatcher& eventDispatcher();

    ~HUD() override;

    // The parts.
    bool isReady() const { return _topBar != nullptr; }
    /// The skin "HUD_mc", which holds the bars, the menus and the window layers.
    display::MovieClip* sprite() const { return _sprite.get(); }
    guided::GuidedExperienceManager* guided() const { return _guided.get(); }
    TopBar* topBar() const { return _topBar.get(); }
    /// The stage's y just below the top bar; 0 while the bar does not show.
    double topBarBottom() const;
    game::NewQuestContainerView* newQuestContainerView() const { return _newQuestContainerView.get(); }
    display::DisplayObject* questList() const;
    display::DisplayObject* questMenuButton() const;
    display::Sprite& dooberLayer() const { return *_dooberLayer; }
    display::Sprite& flytextLayer() const { return *_flytextLayer; }
    ui::ModalWindowManager* notEnoughWindowManager() const { return _notEnoughWindowManager.get(); }
    /// Puts a module's own window layer above the main windows and below the not-enough window.
    void addBelowNotEnoughLayer(display::DisplayObject& layer);
    /// Whether the tutorial is leading the player through a step.
    static bool isGuiding();

    /// The quest window that is showing; its opener sets it, and `closeWindow` forgets it.
    Weak<ui::IWindow> qwindow;

    // Windows.
    /// Opens the window that a module has registered under that name.
    void openModalWindow(const std::string& windowName, const std::string& gotoUid = {});
    void closeWindow();
    /// Takes "HOG" or "INVENTORY", perhaps with ":" and a uid.
    void gotoUI(const std::string& target);
    /// Takes uids joined with ",", and shows the first. Ignored while another shortfall is showing.
    void notEnough(const std::string& uids);
    void closeNotEnoughWindow();
    void openQuestWindow(game::PlayerQuestProgress* quest = nullptr);
    /// Offers a new quest of the player's and shows any other. A quest that the player lacks is ignored.
    void showQuest(std::string_view questUid);
    void questPrompt(const std::string& questUid);
    void openConversationWindow(game::ConversationData& conversation, Callback<> onEnd = {});
    void openNotice(const std::string& noticeId, const std::string& extraText);
    /// Times are in seconds.
    void showBoostWindow(const std::string& objectId, const std::string& buildableUid, int majorStep,
                         int timeRemaining, int totalTime);
    void userLevelUp();
    void userCollectionComplete(const std::string& itemUid);
    void collectionTradeIn(const std::string& collectionUid, std::uint32_t count);
    void confirmItemSale(const std::string& itemUid);
    void queueOpenHogMenu() { openModalWindow("HOG"); }
    /// Takes "objectId,staffingUid,staff", the staff being separated by blanks.
    void staffing_openWindow(const std::string& arguments);
    void showStaff(const std::string& arguments) { staffing_openWindow(arguments); }

    // The bars and the overlays that replace them.
    void lockTopAndBottomBar();
    void unlockTopAndBottomBar();
    /// Lifts the top bar above the open window, and puts it back.
    void revealTopBar();
    void replaceTopBar();
    void toggleExploreMode();
    void toggleEditMode();
    /// Each is null unless it is showing.
    game::ExploreMode* exploreModeHUD() const { return _exploreModeHUD.get(); }
    game::EditMode* editModeHUD() const { return _editModeHUD.get(); }
    /// Has the quest list show its indicators.
    void forceShowQuestIndicators();

    // Ways into the model. Several arguments come as one text, joined by ",".
    void setPlayerScalar(const std::string& uidAndAmount);
    void setInteractionState(const std::string& playModeName);
    void updateQuest(const std::string& questStepAndProgress);
    void setDelayedQuestReward(const std::string& questUidAndQuantity);
    void setStaffing(const std::string& buildingAndStaff);
    void setSale(const std::string& saleAndSecondsLeft);
    void setData(const std::string& contentVersion);
    void setZeroTime(const std::string& seconds);
    /// The server's time.
    double time() const;

    void finishScene();
    void setHogSceneLeaderboard(const std::string& leaderboard);
    void updateFacebookCredits();
    void badClick() { dispatchEvent(BAD_CLICK); }
    /// The host's channel into the engine.
    void configureCallBack(TextChannel sender) override;

    /// Throws: the order of the HUD's layers is its own business.
    void addChild(ChildRef child);

private:
    friend class mirel::Factory;

    HUD();
    void onCreated() override;
    /// Celebrates the player's new levels and completed collections.
    void listenToPlayer(model::PlayerData& player);
    void registerClientEvents();
    void onAddedToStage();
    void onContentComplete();
    void onSkinsLoaded();
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void buildParts();
    void addFriendBar();
    void stackLayers();
    void start();
    void onPlayModeChanged();
    void setBarsEnabled(bool enabled);
    template <class Overlay>
    void toggleMode(std::shared_ptr<Overlay>& overlay, const display::DisplayObject* keep);
    void openNotEnoughWindow();
    void onSaleAnswered();

    std::shared_ptr<display::MovieClip> _sprite;
    std::shared_ptr<display::Sprite> _dooberLayer;
    std::shared_ptr<display::Sprite> _flytextLayer;
    /// Holds nothing yet: quest descriptions that stand between the windows and the shortfall windows.
    std::shared_ptr<display::Sprite> _questDescriptorLayer;
    std::shared_ptr<ui::ModalWindowManager> _windowManager;
    std::shared_ptr<ui::ModalWindowManager> _notEnoughWindowManager;
    std::shared_ptr<guided::GuidedExperienceManager> _guided;
    std::shared_ptr<TopBar> _topBar;
    /// Only in a host page, which has allies to show and friends to invite.
    std::shared_ptr<game::FriendBar> _friendBar;
    std::shared_ptr<game::NewQuestContainerView> _newQuestContainerView;
    std::shared_ptr<game::ExploreMode> _exploreModeHUD;
    std::shared_ptr<game::EditMode> _editModeHUD;
    std::shared_ptr<NotEnoughWindow> _notEnoughWindow;
    std::shared_ptr<ui::ConfirmWindow> _saleConfirmation;
    /// What an overlay has displaced, back to front, and how many of them lay below the child it kept.
    Children _hidden;
    int _hiddenBelowKept = 0;
    int _topBarIndex = -1;
};

} // namespace mirel::hud
