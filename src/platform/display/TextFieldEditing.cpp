/*
 * Turns focus, pointer, keys and typed text into caret moves and edits of the field. The selection
 * runs between _anchor and _caret, and is empty when they are equal. Typing, pasting and Enter
 * pass through onTextTyped, which filters them, while erasing first makes sure that something is
 * selected; both then reach edit, which replaces the selection and announces the change. Caret
 * moves go through moveCaret, which keeps them in range, scrolls to them and restarts the
 * blinking.
 */
#include "platform/Application.h"
#include "platform/display/TextField.h"
#include "platform/display/TextLayout.h"

namespace mirel::display {
namespace {

constexpr int BLINK_FRAMES = 32;
constexpr std::string_view EVENT_SCHEME = "event:";

/// The last range of the pattern that holds the character decides.
bool isAllowed(std::u32string_view pattern, char32_t character) {
    // A leading "^" starts from everything allowed: "^0-9" refuses 5 and lets a through. In
    // "A-Z^Q", Q is first allowed by the range and then refused.
    bool allowed = pattern.empty() || pattern.front() == '^';
    bool allowing = true;
    const auto take = [&pattern] {
        // A backslash makes the next character a plain one; as the last character it stands for
        // itself.
        pattern.remove_prefix(pattern.size() > 1 && pattern.front() == '\\');
        return std::exchange(pattern, pattern.substr(1)).front();
    };
    while (!pattern.empty()) {
        if (pattern.front() == '^') {
            take();
            allowing = !allowing;
            continue;
        }
        const char32_t low = take();
        char32_t high = low;
        // A "-" makes a range only with a character after it; at the end of the pattern it is read
        // as a plain one on the next round.
        if (pattern.size() > 1 && pattern.front() == '-') {
            take();
            high = take();
        }
        if (character >= low && character <= high)
            allowed = allowing;
    }
    return allowed;
}

} // namespace

void TextField::setSelection(int begin, int end) {
    _anchor = std::clamp(begin, 0, length());
    moveCaret(end, true);
}

void TextField::replaceSelectedText(std::string_view text) {
    // Read first, because setContent may pull the anchor and caret back.
    const int begin = selectionBeginIndex();
    std::u32string characters = toCodePoints(this->text());
    const std::u32string inserted = toCodePoints(text);
    characters.replace(begin, selectionEndIndex() - begin, inserted);

    const std::string result = fromCodePoints(characters);
    // The whole text becomes one run in the format of its first, so mixed formats do not outlast
    // an edit.
    setContent(RichText::fromPlain(result, getTextFormat()), escapeHtml(result));
    // Putting "XYZ" over characters 1 to 3 of "abcd" gives "aXYZd", with the caret at 4.
    moveCaret(begin + int(inserted.size()), false);
}

void TextField::moveCaret(int position, bool extendSelection) {
    _caret = std::clamp(position, 0, length());
    if (!extendSelection)
        _anchor = _caret;
    _framesSinceCaretMoved = 0;
    revealCaret();
    contentChanged();
}

void TextField::revealCaret() {
    const TextLayout& text = glyphs();
    const std::size_t index = text.lineOf(_caret);
    const auto& line = text.lines()[index];
    const double x = text.xOf(line, _caret);
    // Moves no further than needed. With room for 100, a caret at 130 scrolls to 30; going back to
    // 10 then scrolls to 10.
    _scrollX = std::max(std::min(_scrollX, x), x - (_size.x - 2 * GUTTER));

    _scrollV = std::min(scrollV(), int(index) + 1);
    // textOrigin() follows _scrollV, so it is asked anew for each line. Stopping at the caret's
    // own line ends the loop even when that line is taller than the box.
    while (_scrollV < std::min(maxScrollV(), int(index) + 1) && line.box.bottom() + textOrigin().y > _size.y)
        ++_scrollV;
}

void TextField::onFocus(bool focused) {
    _focused = focused;
    _framesSinceCaretMoved = 0;
    if (focused)
        addEventListener(DisplayEvent::ENTER_FRAME, this, &TextField::blink);
    else
        removeEventListener(DisplayEvent::ENTER_FRAME, this, &TextField::blink);
    contentChanged();
}

void TextField::blink() {
    if (_input && ++_framesSinceCaretMoved % BLINK_FRAMES == 0)
        contentChanged();
}

bool TextField::isCaretLit() const {
    // Lit for counts 0 to 31 and dark for 32 to 63; blink asks for a repaint just where this
    // flips.
    return _framesSinceCaretMoved / BLINK_FRAMES % 2 == 0;
}

void TextField::onPointer(Point local, bool extendSelection) {
    const TextLayout& text = glyphs();
    moveCaret(text.positionAt(local - textOrigin()), extendSelection);
}

void TextField::onClick(Point local) {
    const TextLayout& text = glyphs();
    const auto character = text.characterAt(local - textOrigin());
    if (!character)
        return;
    int end = 0;
    // Adds up run lengths until they pass the character: with runs of 5 and 3, character 5 falls
    // in the second.
    const auto run = std::ranges::find_if(
        _text.runs, [&](const auto& each) { return (end += int(characterCount(each.text))) > *character; });
    const std::string url = run == _text.runs.end() ? "" : *run->format.url;
    if (url.starts_with(EVENT_SCHEME))
        dispatchEvent(TextEvent(TextEvent::LINK, url.substr(EVENT_SCHEME.size())));
    else if (!url.empty())
        platform::Application::instance().openInBrowser(url);
}

void TextField::onKey(const KeyboardEvent& key) {
    if (!selectable())
        return;
    if (key.ctrlKey)
        return onShortcut(key.keyCode);

    // With 3 to 7 selected, a plain Left goes to 3 and a plain Right to 7, instead of one step
    // from the caret.
    const bool collapses = _anchor != _caret && !key.shiftKey;
    const TextLayout& text = glyphs();
    const auto& line = text.lines()[text.lineOf(_caret)];
    const auto positionOnLineAt = [&](double y) { return text.positionAt({text.xOf(line, _caret), y}); };
    switch (key.keyCode) {
    case Keyboard::LEFT:
        return moveCaret(collapses ? selectionBeginIndex() : _caret - 1, key.shiftKey);
    case Keyboard::RIGHT:
        return moveCaret(collapses ? selectionEndIndex() : _caret + 1, key.shiftKey);
    case Keyboard::UP:
        return moveCaret(positionOnLineAt(line.box.center().y - line.box.height), key.shiftKey);
    case Keyboard::DOWN:
        return moveCaret(positionOnLineAt(line.box.center().y + line.box.height), key.shiftKey);
    case Keyboard::HOME:
        return moveCaret(line.firstCharacter, key.shiftKey);
    case Keyboard::END:
        return moveCaret(line.firstCharacter + int(characterCount(line.text)), key.shiftKey);
    case Keyboard::BACKSPACE:
        return eraseTowards(-1);
    case Keyboard::DELETE:
        return eraseTowards(1);
    case Keyboard::ENTER:
        if (_multiline)
            onTextTyped("\n");
    }
}

void TextField::onShortcut(int keyCode) {
    auto& application = platform::Application::instance();
    if (keyCode == 'A')
        setSelection(0, length());
    if (keyCode == 'V')
        onTextTyped(application.clipboardText());
    if ((keyCode == 'C' || keyCode == 'X') && _anchor != _caret && !_password) {
        const int begin = selectionBeginIndex();
        application.setClipboardText(
            fromCodePoints(toCodePoints(text()).substr(begin, selectionEndIndex() - begin)));
        // Something is selected here, so the direction does not matter. A field that takes no
        // input keeps its text, and cutting just copies.
        if (keyCode == 'X')
            eraseTowards(0);
    }
}

void TextField::eraseTowards(int direction) {
    if (!_input)
        return;
    // Selects the neighbouring character for edit to remove. At either end of the text the clamp
    // leaves nothing selected, and no change is announced.
    if (_anchor == _caret)
        _anchor = std::clamp(_caret + direction, 0, length());
    if (_anchor != _caret)
        edit("");
}

void TextField::onTextTyped(std::string_view text) {
    if (!_input || !dispatchEvent(TextEvent(TextEvent::TEXT_INPUT, std::string(text))))
        return;

    const std::u32string pattern = toCodePoints(_restrict);
    std::u32string accepted = toCodePoints(validUtf8(text));
    std::erase_if(accepted, [&](char32_t character) {
        // Line breaks depend on _multiline alone, whatever the pattern says; other control
        // characters below the space are dropped.
        return character == '\n' ? !_multiline : character < ' ' || !isAllowed(pattern, character);
    });
    if (_maxChars > 0) {
        // The selection is about to go, so it frees room: with a limit of 10, a length of 8 and 3
        // selected, 5 more fit.
        const int kept = length() - (selectionEndIndex() - selectionBeginIndex());
        accepted = accepted.substr(0, std::max(0, _maxChars - kept));
    }
    // When nothing is accepted, the selected text stays.
    if (!accepted.empty())
        edit(fromCodePoints(accepted));
}

void TextField::edit(std::string_view replacement) {
    replaceSelectedText(replacement);
    // Sent once text and caret are in place, so listeners read the new state. Calling
    // replaceSelectedText directly sends no such event.
    dispatchEvent(InteractionEvent(Event::CHANGE, true));
}

} // namespace mirel::display
