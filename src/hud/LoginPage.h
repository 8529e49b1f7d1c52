#pragma once

#include "platform/display/Sprite.h"

namespace mirel::hud {

/// Lets a developer choose between the stored user and a new one. What is typed is never used: the login
/// always takes the stored pair.
class LoginPage : public display::Sprite {
public:
    LoginPage(Callback<> onNewUser, Callback<> loadCredentials)
        : _onNewUser(std::move(onNewUser)), _loadCredentials(std::move(loadCredentials)) {}

private:
    void onCreated() override;
    void addInputs();
    void addButtons();
    void center();
    void onLogin();
    void onNewUser();
    void leave();

    Callback<> _onNewUser;
    Callback<> _loadCredentials;
};

} // namespace mirel::hud
