#pragma once

#include "base/Text.h"
#include "game/module/conversation/ActorController.h"
#include "system/ui/IWindow.h"

namespace mirel::game {

class ConversationData;
class ConversationStepData;

/// One playing of a row of the table "Conversation".
class Conversation {
public:
    explicit Conversation(ConversationData& data) : _data(data) {}

    /// Plays it from its first step. `onEnd` runs once it has been acknowledged, finished or skipped.
    void start(Callback<> onEnd = {});

private:
    ConversationData& _data;
};

/// Plays the steps of a conversation: portraits leave, change and enter, and then the line shows. Creating
/// it is enough, for it opens itself.
class ConversationWindow : public Tracked,
                           public ui::IWindow,
                           public std::enable_shared_from_this<ConversationWindow> {
public:
    static constexpr const char* CONVERSATION_ACKNOWLEDGE = "player.conversation.acknowledge";

    ConversationWindow(ConversationData& data, Callback<> endCallback);

    /// Ignored while a step is still playing.
    void next();
    /// Acknowledges the conversation, wherever it stands.
    void close();

    void doOpen() override;
    void doClose() override;
    /// Stretches the backdrop, and the portraits' places, to the edges of the screen.
    void onScale() override;
    std::shared_ptr<display::DisplayObject> getSprite() override;

private:
    /// How the skin was drawn.
    struct Layout {
        double width = 0;
        /// From the end of the line to the next button, and from that button to the end of the bubble.
        double nextOffset = 0;
        double bubbleOffset = 0;
    };

    void onCreated() override;
    void onSkin(const std::shared_ptr<display::DisplayObject>& skin);
    void measure();
    void playMotions(const Strings& motions, Callback<> onEnd);
    void updateActors();
    void switchToFrame(int frame);
    void onPictureReady();
    void showText();
    void fitBubble();
    void showBubble(bool show);
    void showPortraits(bool show);
    void updateButtons();
    void endStep();
    void trackForNewPlayers(const std::string& action) const;

    ConversationData& _data;
    Callback<> _endCallback;
    std::shared_ptr<display::MovieClip> _skin;
    std::optional<ActorController> _actor1;
    std::optional<ActorController> _actor2;
    const ConversationStepData* _currentStep = nullptr;
    const ConversationStepData* _lastStep = nullptr;
    int _picturesAwaited = 0;
    Layout _layout;
    /// How much wider than drawn the backdrop is.
    double _extraWidth = 0;
    bool _locked = false;
    bool _isPlaced = false;
    bool _isClosed = false;
};

} // namespace mirel::game
