#pragma once

#include "base/Text.h"

#include <optional>

namespace mirel::display {
class TextField;
}

namespace mirel::engine {

/// The lines last entered into the console's input field. They are kept on the device between runs.
class BacktickConsoleHistory {
public:
    static constexpr std::size_t MAXHIST = 20;

    explicit BacktickConsoleHistory(display::TextField& input);

    /// Adds the field's text, unless it repeats the last line.
    void addToHistory();

    /// Going down past the newest line brings back what was being typed.
    void upPreviousHistory();
    void downNextHistory();
    void resetHistoryViewingSettings() { _browsing.reset(); }

    /// Also keeps the next line out, which is the one that asked for this.
    void deleteHistory();
    void saveHistory() const;

private:
    struct Browsing {
        /// One past the last line stands for `heldLine`.
        std::size_t index;
        std::string heldLine;
    };

    void showLine(bool caretAtEnd);

    display::TextField& _input;
    /// Oldest first.
    Strings _lines;
    std::optional<Browsing> _browsing;
    bool _skipNextAdd = false;
};

} // namespace mirel::engine
