#include "shell/DesktopHostPage.h"

#include "core/vexlin/VexlinContext.h"
#include "foundation/Log.h"
#include "hud/HUD.h"
#include "model/Model.h"
#include "platform/HostPage.h"
#include "platform/Http.h"
#include "platform/Time.h"
#include "shell/FrontController.h"

#include <fmt/format.h>

namespace mirel::shell {

namespace {

/// The game asks the page to let the player choose friends to invite.
constexpr std::string_view INVITE = "RWQ.startAllyInvite";

} // namespace

void DesktopHostPage::attach(std::string url) {
    _url = std::move(url);
    // Not from the game's random source, whose sequence a run must not change.
    static int attached = 0;
    _session = fmt::format("{}-{}", toText(platform::Time::epochMs()), ++attached);
    platform::HostPage::instance().attach({this, &DesktopHostPage::call});
    _next.resetWithTime(POLL_TIME);
}

Value DesktopHostPage::call(const std::string& function, const Value::List& arguments) {
    if (function == PageOverlay::POP)
        _overlay.pop(arguments);
    else if (function == INVITE)
        _overlay.invite(model::Model::instance().locale());
    _outgoing.push(Value::map({{"function", function}, {"arguments", arguments}, {"seq", ++_calls}}));
    if (!_transfer)
        _next.resetWithTime(0ms);
    return _returns[function];
}

void DesktopHostPage::exchange() {
    const auto& authKey = vexlin::VexlinContext::AUTHKEY();
    if (_transfer || !authKey.hasValue()) // the page knows the player only once the server does
        return _next.resetWithTime(POLL_TIME);

    _sent = std::exchange(_outgoing, Value::list());
    const Value request = Value::map({{"authKey", authKey.value()},
                                      {"session", _session},
                                      {"profile", profile()},
                                      {"calls", _sent},
                                      {"after", _seen}});
    platform::HttpRequest post(_url + "/exchange");
    post.method = "POST";
    post.contentType = "application/json";
    post.body = toJson(request);
    _transfer = platform::Http::instance().start(std::move(post), {this, &DesktopHostPage::onAnswer});
}

void DesktopHostPage::onAnswer(platform::HttpResponse& response) {
    releaseAtFrameEnd(std::move(_transfer));
    const auto answer = response.ok() ? parseJson(response.body) : Failure{response.error};
    if (!answer || !answer->isMap()) {
        // Kept for the next exchange, in their order.
        for (auto& call : _outgoing.editItems())
            _sent.push(std::move(call));
        _outgoing = std::exchange(_sent, {});
        if (!std::exchange(_failing, true))
            Log::warn("The host page does not answer: " + (answer ? "not a map" : answer.error()));
        return _next.resetWithTime(POLL_TIME);
    }

    _failing = false;
    _sent = {};
    _returns = (*answer)["returns"];
    _next.resetWithTime(_outgoing.size() > 0 ? 0ms : POLL_TIME);
    deliver((*answer)["messages"]);
}

/// Each message once, in the page's order. A handler may call the page again, or close what it is in.
/// Until the game's interface can take them, messages stay unseen, and the page sends them again.
void DesktopHostPage::deliver(const Value& messages) {
    const auto* hud = hud::HUD::existing();
    if (!model::Model::instance().ready() || !hud || !hud->isReady())
        return;
    for (const auto& message : messages.items()) {
        if (message["seq"].toNumber() <= _seen)
            continue;
        _seen = message["seq"].toNumber();
        if (message["event"].isText())
            FrontController::instance().handleUIClientEvent(message["event"].text());
        else if (message["callback"].isText())
            platform::HostPage::instance().invokeCallback(message["callback"].text(),
                                                          message["arguments"].items());
    }
}

/// What the page's people see of this player.
Value DesktopHostPage::profile() const {
    auto& model = model::Model::instance();
    if (!model.ready())
        return Value::map();
    // The page runs the scripts of the game that it hosts.
    return Value::map({{"first_name", model.playerData().getName()},
                       {"level", model.playerData().level()},
                       {"game", model.gameCode()}});
}

} // namespace mirel::shell
