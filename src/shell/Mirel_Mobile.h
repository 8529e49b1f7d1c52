#pragma once

#include "base/Value.h"
#include "hud/uiLayer.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace mirel::shell {

class NativeShell;

/// The root of the application: it starts the platform's shell, and then the game.
class Mirel_Mobile : public hud::uiLayer {
public:
    /// Puts the game on the stage; it starts as frames run. The application's folder and the data folder must
    /// be set. A failure is fit to show to the player.
    static Result<void> launch(Value configs);

    /// Puts on the stage, in place of the game, the notice that another copy plays the data folder `folder`;
    /// the window must be open. It ends the program with `EXIT_FAILURE` once the player has read it. A
    /// failure is fit to show to the player.
    static Result<void> launchBesideAnotherCopy(const std::string& folder);

    /// What the player is told, before anything has loaded, when the data folder cannot be used for `reason`:
    /// in the player's language when the application's texts can be read, else in English. The application's
    /// folder must be set.
    static platform::Message unusableFolderMessage(const std::string& folder, const std::string& reason);

    /// Whether quitting now would lose something that the player has done.
    static bool hasUnsavedWork();
    /// Once the commands are done, gives the changes that the save could not take a last try before the game ends.
    static void saveWhatIsLeft();

    /// How long the shell settles from its launch, in the game's time.
    static constexpr Millis SETTLING_TIME{300};

    /// Whether the shell is still settling: nothing shows and nothing can be played until it has, so a main
    /// loop on the device's clock may let that time pass as fast as its frames run.
    static bool settling();

protected:
    void init() override;

private:
    std::shared_ptr<NativeShell> _shell;
};

} // namespace mirel::shell
