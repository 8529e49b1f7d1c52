#pragma once

#include "base/Geometry.h"
#include "base/Instances.h"
#include "system/ui/IModule.h"
#include "system/ui/IWindow.h"

#include <functional>

namespace mirel::display {
class DisplayObject;
class MovieClip;
} // namespace mirel::display
namespace mirel::ui {
class ModalWindowManager;
}

namespace mirel::game {

class Ally;

/// Hidden-object contests between the player and an ally, which the outside drives: its five events become
/// the offer, accept, start and finish popups and the newsfeed of results. The popups answer the outside with
/// texts; accepting plays the scene. Only the game code "talvorn" sets it up.
class BlitzChallengeModule : public Tracked, public ui::IModule, public Singleton<BlitzChallengeModule> {
public:
    /// The notice that lists the newsfeed in its "BLITZ" area, shown when a result comes, if the content has it.
    static constexpr const char* NEWSFEED_NOTICE = "BLITZ_NEWSFEED";

    void setup() override;

private:
    friend class mirel::Factory;
    BlitzChallengeModule() = default;
};

/// What the four popups share: their fields as received, their skin, the opponent's texts and pictures.
class BlitzPopup : public Tracked, public ui::IWindow, public std::enable_shared_from_this<BlitzPopup> {
public:
    struct Data {
        std::string opponentId;
        std::string sceneUid;
        std::string toonId;
        std::string myScore;
        std::string opponentScore;
        std::string wins;
        std::string losses;
    };

    void doOpen() override {}
    void doClose() override {}
    std::shared_ptr<display::DisplayObject> getSprite() override;
    const Data& data() const { return _data; }

protected:
    BlitzPopup(std::string skin, Data data) : _skinName(std::move(skin)), _data(std::move(data)) {}

    /// The start and finish popups open over the hidden-object screens.
    virtual bool overHiddenObjects() const { return false; }
    /// Again whenever the allies change, since the page may tell of the opponent after the event.
    virtual void fillTexts() = 0;
    /// Once, when the skin has come.
    virtual void hookButtons() = 0;

    void setText(std::string_view field, std::string_view stringKey);
    void setPlain(std::string_view field, const std::string& text);
    void onButton(std::string_view name, std::function<void()> action);
    ui::ModalWindowManager* manager() const;
    void close();
    /// The start and finish popups also end the minigame.
    void closeOverHiddenObjects();

    std::shared_ptr<display::MovieClip> _skin;

private:
    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void showOwnPicture();
    void showOpponent();

    std::string _skinName;
    Data _data;
    std::string _opponentName;
    /// The opponent's picture as shown, so that a change of the allies loads it only when it changed.
    std::string _opponentPicture;
    Rectangle _opponentBox;
};

class BlitzOfferChallengePopup : public BlitzPopup {
public:
    explicit BlitzOfferChallengePopup(Data data) : BlitzPopup("BlitzOfferChallengePopup_mc", std::move(data)) {}

private:
    void fillTexts() override;
    void hookButtons() override;
};

class BlitzAcceptChallengePopup : public BlitzPopup {
public:
    explicit BlitzAcceptChallengePopup(Data data) : BlitzPopup("BlitzAcceptChallengePopup_mc", std::move(data)) {}

private:
    void fillTexts() override;
    void hookButtons() override;
};

class BlitzStartChallengePopup : public BlitzPopup {
public:
    explicit BlitzStartChallengePopup(Data data) : BlitzPopup("BlitzStartChallengePopup_mc", std::move(data)) {}

private:
    bool overHiddenObjects() const override { return true; }
    void fillTexts() override;
    void hookButtons() override;
};

class BlitzFinishChallengePopup : public BlitzPopup {
public:
    explicit BlitzFinishChallengePopup(Data data) : BlitzPopup("BlitzFinishChallengePopup_mc", std::move(data)) {}

    /// Compared as whole numbers; a text that is none counts 0. A tie is told as a win.
    enum class Outcome { WIN, LOSS, TIE };
    static Outcome outcomeOf(const std::string& myScore, const std::string& opponentScore);

private:
    bool overHiddenObjects() const override { return true; }
    void fillTexts() override;
    void hookButtons() override;
};

} // namespace mirel::game
