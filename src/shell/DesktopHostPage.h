#pragma once

#include "base/Value.h"
#include "foundation/Quiesce.h"
#include "shell/PageOverlay.h"

#include <memory>

namespace mirel::platform {
class HttpTransfer;
struct HttpResponse;
} // namespace mirel::platform

namespace mirel::shell {

/// On a desktop, attaches `platform::HostPage` to the web page of the stand-in (the setting "hostPageUrl").
///
/// The game's calls of page functions go out with the next exchange and answer at once from what the page
/// said its functions give back; what the page sends (UI client events, and calls of the functions that the
/// game offers it) arrives with an exchange, between frames. No frame waits for the page: one exchange is
/// under way at a time, soon after a call and every `POLL_TIME` otherwise.
class DesktopHostPage : public Tracked, public Singleton<DesktopHostPage> {
public:
    static constexpr Millis POLL_TIME = 1s;

    /// `url` is the page's root, such as "http://127.0.0.1:8642/page".
    void attach(std::string url);

    /// What the page draws over the game.
    PageOverlay& overlay() { return _overlay; }

private:
    Value call(const std::string& function, const Value::List& arguments);
    void exchange();
    void onAnswer(platform::HttpResponse& response);
    void deliver(const Value& messages);
    Value profile() const;

    std::string _url;
    /// This run of the game: the page's answers to its calls go to it alone.
    std::string _session;
    /// Calls that the page has not had yet, oldest first.
    Value _outgoing = Value::list();
    /// The number of the last call of this run. An exchange whose answer is lost sends its calls again, and
    /// the page runs only those whose numbers it has not seen.
    double _calls = 0;
    Value _sent;
    /// What the page's functions give back at once.
    Value _returns = Value::map();
    /// The last message of the page that was delivered.
    double _seen = 0;
    bool _failing = false;
    std::unique_ptr<platform::HttpTransfer> _transfer;
    PageOverlay _overlay;
    Quiesce _next{this, &DesktopHostPage::exchange, POLL_TIME};
};

} // namespace mirel::shell
