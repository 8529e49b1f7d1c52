#pragma once

#include "base/Instances.h"
#include "core/localserver/persistence/Sqlite.h"
#include "foundation/ICommandCall.h"

namespace mirel::shell {

/// Logs the device's user in with the remote server, making one first if there is none, and then opens the
/// save.
class AuthenticationManager : public Tracked, public Singleton<AuthenticationManager> {
public:
    /// The entry of local storage that holds `id`, `secret`, `worldwide` (a save was begun for the login)
    /// and, until that save's first commit, `saveUnmade`.
    static constexpr const char* STORAGE_KEY = "mirel.userIdSecretPair";

    /// Fails, in words for the player, when a start would cost the save: the stored login is damaged, or is
    /// gone while a save exists.
    static Result<void> checkStoredLogin();

    /// Of the stored login; empty before the first.
    std::string userId() const;
    std::string secret() const;

    /// Set before the login to have a user made. It stays true for the run in which that happened.
    bool newUser() const { return _newUser; }
    void setNewUser(bool newUser) { _newUser = newUser; }

    bool userLoggedIn() const { return _userLoggedIn; }

    /// The callback waits, across failed attempts, until a login succeeds.
    void loadOrReloadCreds(ICommandCall::SuccessCallback callback = {});
    void addGetAuthTokenFinishCallback(ICommandCall::SuccessCallback callback);

    /// Logs in again, unless a login is under way or none was ever asked for.
    void onAppActivate();

    /// While the game has nothing else to do: asks for the session, or for a new player's user, whose answer
    /// waits for the login, which takes it as its first attempt; and checks the save that a returning
    /// player's login opens, which the answer changes nothing of. Not when the player chooses on the login
    /// page.
    void loginAhead();

private:
    friend class mirel::Factory;
    AuthenticationManager() = default;

    void onConnectionTested(bool connected);
    void generateUser();
    void onUserGenerated(const Reply& reply);
    void getAuthToken();
    void onAuthToken(ICommandCall& call, const Reply& reply);
    bool onLoginFailed(ICommandCall& call, const Reply& reply);
    /// Has the server make its lost record of the stored user anew, and then logs in.
    void remakeUser();
    void giveUp(const std::string& action, const std::string& reason);
    /// The notice that the game could not log in, whose closing tries again on a desktop.
    void tellLoginFailed();
    /// The login could not be kept on the device: told as a folder that cannot be written, when it is one.
    void giveUpOnStorage(const std::string& action, const std::string& reason);
    void startTracking();
    /// Whether the save is to be made anew: true when this login never had one.
    Result<bool> markLoginWithSave();
    void openDataStore(bool wipe, ICommandCall& call, const Reply& reply);
    /// The new save has its tables: the login loses its mark of an unmade save.
    void onSaveMade();
    /// The request of `GENERATE_USER` or `GET_AUTH_TOKEN`, signed for the stored user.
    std::shared_ptr<ICommandCall> loginCall(std::string_view action);
    /// `GENERATE_USER` or `GET_AUTH_TOKEN`.
    void askAhead(const char* action);
    void keepAnswerAhead(const Reply& reply, bool succeeded);
    /// Takes the answer asked for ahead, once it is in and the login wants it.
    void takeAnswerAhead();
    void examineSaveAhead();
    localserver::Sqlite::Health examineSave();

    /// The user or session asked for ahead of the login.
    struct Ahead {
        std::string action;
        std::shared_ptr<ICommandCall> call;
        std::optional<Reply> reply;
        bool succeeded = false;
        bool wanted = false;
    };

    std::vector<ICommandCall::SuccessCallback> _callbacks;
    bool _newUser = false;
    bool _userGenerated = false;
    bool _userLoggedIn = false;
    bool _everAsked = false;
    bool _inProgress = false;
    std::optional<Ahead> _ahead;
    std::optional<localserver::Sqlite::Health> _examinedAhead;
};

} // namespace mirel::shell
