/*
 * Declares the popup for choosing a name, and the command that creates one.
 */
#pragma once

#include "engine/CommandHandler.h"
#include "system/ui/NoticePopup.h"

namespace mirel::display {
class TextField;
}

namespace mirel::game {

/// Where the player chooses a name. Like every notice popup, it opens itself.
class EnterNamePopup : public ui::NoticePopup {
public:
    EnterNamePopup();

    void doOpen() override;
    void doClose() override;

private:
    void _populate() override;
    void setUpInput();
    void save();
    void onChecked(const std::string& name, bool containsProfanity);

    // Found within the sprite by `_populate`; null before that and again from `doClose` on.
    display::TextField* _input = nullptr;
    // The trimmed text that the field started with, against which `onChecked` tells a real change.
    std::string _previousName;
    bool _showsPrompt = false;
};

class ShowEnterNameCommand : public engine::IHandleCommand {
public:
    static constexpr const char* NAME = "showEnterNamePopup";

    void exec(const std::string&) override { create<EnterNamePopup>(); }
};

} // namespace mirel::game
