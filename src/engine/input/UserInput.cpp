/*
 * Turns the keyboard and mouse events of the stage into notices, macro calls and state that can be
 * asked for. setStage attaches the single instance, and destroy detaches it so that a later
 * setStage counts again. A key press that no text field keeps first sends its special notice, if
 * it has one, then runs the matching macros, and last goes to the listeners as a copy. Key and
 * mouse button events renew the held modifiers, against which the macros are matched.
 */
#include "engine/input/UserInput.h"

#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

namespace mirel::engine {

using namespace display;

namespace {

TextField* textFieldOf(const InteractionEvent& event) {
    return dynamic_cast<TextField*>(event.targetObject());
}

/// A text field keeps all keys but the arrows, and those too while the player has typed something into it.
bool isKeptByTextField(const KeyboardEvent& event) {
    const auto* field = textFieldOf(event);
    if (!field)
        return false;
    // This relies on the four arrow codes lying side by side, with LEFT the lowest and DOWN the
    // highest.
    const bool isArrow = event.keyCode >= Keyboard::LEFT && event.keyCode <= Keyboard::DOWN;
    return !isArrow || (field->isInput() && !field->text().empty());
}

} // namespace

int MacroDefinition::keyOf(char character) {
    // The cast is needed because toupper is undefined for negative values other than EOF, which a
    // plain char may hold. Both 'a' and 'A' give 65, so the case of a letter has to be asked for
    // through shift.
    return std::toupper(static_cast<unsigned char>(character));
}

bool MacroDefinition::matches(int keyCode, const Modifiers& held) const {
    // UP demands that the modifier is not held. With ctrl DOWN, shift UP and alt EITHER, a macro
    // for S runs on Ctrl+S and Ctrl+Alt+S, but not on Ctrl+Shift+S.
    const auto fits = [](Modifier wanted, bool down) { return wanted == EITHER || (wanted == DOWN) == down; };
    return key == keyCode && fits(ctrl, held.ctrlKey) && fits(shift, held.shiftKey) && fits(alt, held.altKey);
}

void UserInput::setStage(DisplayObject& focusTarget) {
    auto& input = instance();
    if (input._focusTarget)
        return;

    // An object that is not on a stage yet is listened to itself.
    DisplayObject* const target = focusTarget.stage() ? focusTarget.stage() : &focusTarget;
    input._focusTarget = &focusTarget;
    input._eventTarget = target;
    target->addEventListener(KeyboardEvent::KEY_DOWN, &input, &UserInput::onKeyDown);
    target->addEventListener(KeyboardEvent::KEY_UP, &input, &UserInput::onKeyUp);
    // The high priority has a press handled here ahead of listeners with a lower one on the same
    // object.
    target->addEventListener(MouseEvent::MOUSE_DOWN, &input, &UserInput::onMouseDown, 1000);
    target->addEventListener(MouseEvent::MOUSE_UP, &input, &UserInput::onMouseUp);
    target->addEventListener(MouseEvent::MOUSE_WHEEL, &input, &UserInput::onWheel);
    resetFocus();
}

void UserInput::destroy() {
    auto& input = instance();
    input._macros.clear();
    if (input._eventTarget)
        input._eventTarget->removeEventListeners(&input);
    input._eventTarget = nullptr;
    input._focusTarget = nullptr;
}

void UserInput::setFocus(DisplayObject* object) {
    // Before setStage and after destroy this does nothing, and getFocus gives null.
    if (getStage())
        Stage::instance().setFocus(object);
}

DisplayObject* UserInput::getFocus() {
    return getStage() ? Stage::instance().focus() : nullptr;
}

void UserInput::clearTextFocus() {
    if (const auto* field = dynamic_cast<TextField*>(getFocus()); field && field->selectable())
        resetFocus();
}

void UserInput::onKeyDown(KeyboardEvent& event) {
    // The key and modifiers are noted before the text field test, so they are up to date while the
    // player types too.
    _currentKey = event.keyCode;
    _modifiers = event;
    if (isKeptByTextField(event))
        return;

    if (event.keyCode == Keyboard::ESCAPE)
        dispatchEvent(ESCAPEKEY);
    else if (event.keyCode == Keyboard::DELETE)
        dispatchEvent(DELETE);
    else if (event.keyCode == Keyboard::BACKSPACE)
        dispatchEvent(BACKSPACE);
    runMacros(event.keyCode, &MacroDefinition::method);
    passOn(event);
}

void UserInput::onKeyUp(KeyboardEvent& event) {
    if (isKeptByTextField(event))
        return;

    // The modifiers that count are those from before the key came up.
    runMacros(event.keyCode, &MacroDefinition::keyUpMethod);
    _modifiers = event;
    passOn(event);
}

void UserInput::runMacros(int keyCode, Callback<> MacroDefinition::*action) {
    // The loop runs over a copy because an action may add or remove macros, which would invalidate
    // iterators into the list itself. A macro removed by an earlier action still runs in this
    // round.
    for (const auto& macro : std::vector(_macros))
        if (macro.matches(keyCode, _modifiers))
            (macro.*action)();
}

void UserInput::passOn(const KeyboardEvent& event) {
    dispatchEvent(KeyboardEvent(event));
}

void UserInput::onMouseDown(MouseEvent& event) {
    _isMouseDown = true;
    _modifiers = event;

    // A press outside text fields takes the keyboard back from one. A press in an input field
    // during full screen leaves full screen and ends there, with no MOUSE_DOWN sent.
    const auto* field = textFieldOf(event);
    if (!field)
        clearTextFocus();
    else if (field->isInput() && Stage::instance().isFullScreen())
        return Stage::instance().setFullScreen(false);

    if (!dynamic_cast<Exempt*>(event.targetObject()))
        dispatchEvent(MOUSE_DOWN);
}

void UserInput::onMouseUp(MouseEvent& event) {
    _modifiers = event;
    // The state is cleared before the notice, so listeners already read the button as up.
    _isMouseDown = false;
    dispatchEvent(MOUSEUP);
}

void UserInput::onWheel(MouseEvent& event) {
    if (textFieldOf(event))
        return;
    // The event sent below carries no amount, so listeners read it through lastMousewheelChange,
    // which must be set first.
    _lastMousewheelChange = event.delta;
    dispatchEvent(WHEEL);
}

} // namespace mirel::engine
