#pragma once

#include "base/Events.h"
#include "base/Instances.h"

#include <set>

namespace mirel::display {
class Stage;
}
namespace mirel::game {
class AlliesList;
class FriendItem;
class LocationCodec;
} // namespace mirel::game
namespace mirel::game::hog {
class ChapterCodec;
class SceneCodec;
} // namespace mirel::game::hog
namespace mirel::guided {
class IGuidedExperienceManager;
}
namespace mirel::hud {
class NoticeType;
}
namespace mirel::iso {
class PlaceModel;
class PlayMode;
} // namespace mirel::iso
namespace mirel::model {
class BaseCodec;
class BuildableCodec;
class ConstantCodec;
class IStoreScalars;
class IStoreStrings;
class LevelGraduationCodec;
class NoticeCodec;
class PlayerData;
class PlayerScalarCodec;
class StringList;
class TabCodec;
} // namespace mirel::model
namespace mirel::ui {
struct GenericRow;
class IItemRenderFactory;
class IWindow;
class ModalWindowManager;
} // namespace mirel::ui

namespace mirel::shell {

/// Where the game's parts meet: the shared content tables, the play mode, notices, the window managers and
/// the text channel into the engine. It owns none of what is registered with it.
class FrontController : public Tracked, public Singleton<FrontController> {
public:
    static constexpr const char* PLAYMODE_CHANGE = "playmodeChange";

    /// Sends PLAYMODE_CHANGE, and "complete" when the text channel is set.
    EventDispatcher& events() { return _events; }

    // What the model hands over. Asking for one of these makes the model if need be.

    model::PlayerScalarCodec& getScalarCodec() { return fromModel(_scalarCodec); }
    model::NoticeCodec& getNoticeCodec() { return fromModel(_noticeCodec); }
    model::StringList& getStringCodec() { return fromModel(_stringCodec); }
    model::LevelGraduationCodec& getLevelGraduationCodec() { return fromModel(_levelGraduationCodec); }
    model::ConstantCodec& getConstantCodec() { return fromModel(_constantCodec); }
    model::BuildableCodec& getBuildableCodec() { return fromModel(_buildableCodec); }
    game::LocationCodec& getLocationCodec() { return fromModel(_locationCodec); }
    model::TabCodec& getTabCodec() { return fromModel(_tabCodec); }
    game::AlliesList& getAllyList() { return fromModel(_allyList); }
    model::PlayerData& getPlayerData() { return fromModel(_playerData); }
    iso::PlaceModel& getPlaceModel() { return fromModel(_placeModel); }
    model::IStoreScalars& scalarStorage() { return fromModel(_scalarStorage); }
    model::IStoreStrings& stringStorage() { return fromModel(_stringStorage); }

    void setScalarCodec(model::PlayerScalarCodec& codec) { _scalarCodec = &codec; }
    void setNoticeCodec(model::NoticeCodec& codec) { _noticeCodec = &codec; }
    void setStringCodec(model::StringList& codec) { _stringCodec = &codec; }
    void setLevelGraduationCodec(model::LevelGraduationCodec& codec) { _levelGraduationCodec = &codec; }
    void setConstantCodec(model::ConstantCodec& codec) { _constantCodec = &codec; }
    void setBuildableCodec(model::BuildableCodec& codec) { _buildableCodec = &codec; }
    void setLocationCodec(game::LocationCodec& codec) { _locationCodec = &codec; }
    void setTabCodec(model::TabCodec& codec) { _tabCodec = &codec; }
    void setAllyList(game::AlliesList& allies) { _allyList = &allies; }
    void setPlayerData(model::PlayerData& data) { _playerData = &data; }
    void setPlaceModel(iso::PlaceModel& places) { _placeModel = &places; }
    void registerScalarStorage(model::IStoreScalars& storage) { _scalarStorage = &storage; }
    void registerStringStorage(model::IStoreStrings& storage) { _stringStorage = &storage; }

    const std::string& gameCode() const { return _gameCode; }
    void setGameCode(std::string code) { _gameCode = std::move(code); }

    /// The server's time at which the application started.
    EpochMs getZeroTime() const { return _zeroTime; }
    void setZeroTime(EpochMs time) { _zeroTime = time; }

    // The text channel into the engine.

    void setCallback(Callback<void(const std::string&)> channel);
    /// A text that begins with "$" goes as it is, any other in double quotes, and also to the host page's
    /// function `SEND_FUNCTION` when there is a page.
    void send(const std::string& text);
    static constexpr const char* SEND_FUNCTION = "Mirel.send";
    void toggleFullscreen() { send("$cmd_FullScreen"); }
    void endFullscreen();

    /// The first handler of a type stays.
    void registerUIClientEventHandler(const std::string& type, Callback<void(const std::string&)> handler);
    /// Takes "type" or "type,arguments". What the handler throws is logged and goes no further.
    void handleUIClientEvent(std::string_view message);

    // The play mode.

    const iso::PlayMode& getPlayMode() const;
    /// Tells the listeners even when the mode is unchanged.
    void setPlayMode(const iso::PlayMode& mode);

    template <class Owner, class Function>
    void addPlayModeListener(Owner* owner, Function function) {
        _events.addEventListener(PLAYMODE_CHANGE, owner, std::move(function));
    }
    void removePlayModeListener(const Tracked* owner) {
        _events.removeEventListeners(PLAYMODE_CHANGE, owner);
    }

    // Windows. Each manager is null until it is registered.

    ui::ModalWindowManager* windowManager() const { return _windowManager; }
    ui::ModalWindowManager* alertWindowManager() const { return _alertWindowManager; }
    ui::ModalWindowManager* hogWindowManager() const { return _hogWindowManager; }
    void registerWindowManager(ui::ModalWindowManager& manager);
    void registerAlertWindowManager(ui::ModalWindowManager& manager);
    void registerHogWindowManager(ui::ModalWindowManager& manager);

    void openModalWindow(std::shared_ptr<ui::IWindow> window, std::string_view position = "center");
    void closeWindow();
    void closeHogWindow();

    /// How to close the quest slide-out, which gives way to every window opened here.
    void registerQuestSlideOut(Callback<> close) { _closeQuestSlideOut = std::move(close); }

    /// Makes the item factory of a notice's content list from the item skin's name and the rows.
    using FactoryClass = std::shared_ptr<ui::IItemRenderFactory> (*)(const std::string& skinName,
                                                                     std::vector<ui::GenericRow> rows);
    FactoryClass GenericFactoryClass() const { return _genericFactoryClass; }
    void registerGenericFactoryClass(FactoryClass factory) { _genericFactoryClass = factory; }

    // Notices and cutscenes.

    /// Shows a notice that is due and not open already. Before there is a HUD it waits for one.
    void doNotice(const hud::NoticeType& notice);
    /// The same above all other windows, without the wait and without the notice's open command.
    void doAlertNotice(const hud::NoticeType& notice);
    void noticeClosed(const hud::NoticeType& notice);

    /// Raises the notice or queues the cutscene that a scalar stands for. It changes no scalar.
    void setPlayerScalar(std::string_view uid, double amount);
    /// The same from "uid,amount".
    void setPlayerScalar(std::string_view uidAndAmount);

    void setCutsceneManager(const model::BaseCodec& cutscenes) { _cutscenes = &cutscenes; }
    Strings& getCutsceneQueue() { return _cutsceneQueue; }

    /// Offers the player more of a scalar.
    void buyMore(const std::string& uid);
    /// Whether `buyMore` of that uid would show the player anything, so that a button for it is worth
    /// offering.
    bool canBuyMore(const std::string& uid) const;
    void registerBuyMoreCallback(Callback<void(const std::string&)> callback) {
        _buyMoreCallback = std::move(callback);
    }

    // The tutorial.

    bool getInTutorialMode() const { return _inTutorialMode; }
    void setInTutorialMode(bool active) { _inTutorialMode = active; }
    guided::IGuidedExperienceManager* getGuidedExpManager() const { return _guidedExpManager; }
    void setGuidedExpManager(guided::IGuidedExperienceManager* manager) { _guidedExpManager = manager; }

    // The hidden-object game. Its tables are null until its module is set up.

    game::hog::SceneCodec* getSceneCodec() const { return _sceneCodec; }
    game::hog::ChapterCodec* getChapterCodec() const { return _chapterCodec; }
    void setSceneCodec(game::hog::SceneCodec& codec) { _sceneCodec = &codec; }
    void setChapterCodec(game::hog::ChapterCodec& codec) { _chapterCodec = &codec; }

    /// Installed by the hidden-object screens. Times are milliseconds since the application started.
    Callback<void(const std::string& sceneUid, std::uint32_t finalScore, double startTime, double endTime,
                  const std::string& hints, std::int32_t itemCount)>
        finishHog;

    /// The player's profile on the web social service, and whose world is shown. Both empty until it reports.
    std::shared_ptr<game::FriendItem> viewer;
    std::string currentWorldOwnerId;

    /// Null until the HUD reaches the stage.
    display::Stage* stage() const { return _stage; }
    void setStage(display::Stage* stage) { _stage = stage; }
    void startPlayerIdleMonitor();

private:
    friend class mirel::Factory;
    FrontController() = default;

    template <class Part>
    static Part& fromModel(Part* const& slot) {
        if (!slot)
            makeModel();
        return *slot;
    }
    static void makeModel();

    /// Marks a notice open, unless it is not due or is open already.
    bool claim(const hud::NoticeType& notice);
    void showWaitingNotices();

    EventDispatcher _events;

    model::PlayerScalarCodec* _scalarCodec = nullptr;
    model::NoticeCodec* _noticeCodec = nullptr;
    model::StringList* _stringCodec = nullptr;
    model::LevelGraduationCodec* _levelGraduationCodec = nullptr;
    model::ConstantCodec* _constantCodec = nullptr;
    model::BuildableCodec* _buildableCodec = nullptr;
    game::LocationCodec* _locationCodec = nullptr;
    model::TabCodec* _tabCodec = nullptr;
    game::AlliesList* _allyList = nullptr;
    model::PlayerData* _playerData = nullptr;
    iso::PlaceModel* _placeModel = nullptr;
    model::IStoreScalars* _scalarStorage = nullptr;
    model::IStoreStrings* _stringStorage = nullptr;
    game::hog::SceneCodec* _sceneCodec = nullptr;
    game::hog::ChapterCodec* _chapterCodec = nullptr;
    const model::BaseCodec* _cutscenes = nullptr;
    std::string _gameCode;
    EpochMs _zeroTime = NOT_A_NUMBER;

    Callback<void(const std::string&)> _channel;
    StringMap<Callback<void(const std::string&)>> _uiClientEventHandlers;
    const iso::PlayMode* _playMode = nullptr;

    Weak<ui::ModalWindowManager> _windowManager;
    Weak<ui::ModalWindowManager> _alertWindowManager;
    Weak<ui::ModalWindowManager> _hogWindowManager;
    Callback<> _closeQuestSlideOut;
    FactoryClass _genericFactoryClass = nullptr;

    std::vector<const hud::NoticeType*> _waitingNotices;
    std::set<std::string> _openNotices;
    Strings _cutsceneQueue;
    Callback<void(const std::string&)> _buyMoreCallback;

    bool _inTutorialMode = false;
    guided::IGuidedExperienceManager* _guidedExpManager = nullptr;
    display::Stage* _stage = nullptr;
};

} // namespace mirel::shell
