/*
 * Opens a local connection through which a tool can run lines from the Diagnostics table and
 * receive log entries. Calls arrive in onCall, and answers leave through sendResult to the
 * endpoint that activate stored. Until an activate call has been answered successfully, exec drops
 * its lines and log entries are not forwarded. An application id shows up in the greeting only if
 * setAppId came before activate; otherwise it reads "undefined".
 */
#include "engine/console/DiagnosticReciever.h"

#include "engine/console/BacktickActivation.h"
#include "engine/console/Diagnostics.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "foundation/Properties.h"

#include <fmt/format.h>

namespace mirel::engine {

void DiagnosticReciever::onCreated() {
    if (shell::Properties::instance().developer)
        expose();
    // The commands go into the table even when the connection is not exposed, so other callers of
    // Diagnostics::exec can use them.
    registerCommands();
}

void DiagnosticReciever::registerCommands() {
    using enum Diagnostics::Argument;
    Diagnostics::registerCommand("echo", Required, {this, [](const std::string& text) { return text; }},
                                 "Echo argument back to console.");
    Diagnostics::registerCommand(
        "log", Optional, {this, [](const std::string& count) { return Log::getLogAsString(toInt(count)); }},
        R"(Print entire log to console, optionally a number of lines can be specified "log 100" will print )"
        R"(the first 100 lines, "log -100" will print the last 100 lines.)");
    Diagnostics::registerCommand("tail", Optional, {this, &DiagnosticReciever::tail},
                                 R"(Print log entries to console as the arrive. "tail full" will print the )"
                                 R"(entire existing log and start tailing.)");
}

// Each retry tries a new name, because _attempts is part of it: first "_application0", then
// "_application1" after 10 seconds, "_application2" after 20 more, up to "_application10". When
// that fails too, _attempts becomes 11 and the retries end.
void DiagnosticReciever::expose() {
    constexpr unsigned MAX_RETRIES = 10;
    if (_connection.connect(fmt::format("_application{}", _attempts), {this, &DiagnosticReciever::onCall}))
        return Log::info("Console activation exposed.");
    if (++_attempts > MAX_RETRIES)
        return Log::warn("Console activation cannot expose connection");

    const std::chrono::seconds delay = _attempts * 10s;
    Log::warn(
        fmt::format("Multiple clients, console activation delayed. Retry in {} seconds.", delay.count()));
    Clock::schedule({this, &DiagnosticReciever::expose}, delay);
}

void DiagnosticReciever::onCall(const std::string& method, const std::string& argument) {
    if (method == "activate")
        activate(argument);
    else if (method == "exec")
        exec(argument);
    else if (method == "setAppId")
        setAppId(argument);
}

void DiagnosticReciever::activate(const std::string& toolEndpoint) {
    _toolEndpoint = toolEndpoint;
    // Cleared before the log line below, so that a running tail does not forward that line to an
    // endpoint that has not yet answered. It also keeps the warning about a failed send from being
    // forwarded.
    _toolConnected = false;
    Log::info("diagnostic access granted remotely:");
    _toolConnected = sendResult(
        fmt::format("Connected to: {} ({}) @{}", _appId, _attempts, platform::LocalConnection::domain()));
    if (!_toolConnected)
        Log::warn("Cannot connect back to console.");
}

void DiagnosticReciever::exec(const std::string& line) {
    if (!_toolConnected)
        return;
    // Asked for every line, so locking the console takes effect on the next line without a new
    // activate.
    const bool unlocked = BacktickActivation::instance().allowed();
    sendResult(unlocked ? Diagnostics::exec(line) : "error: the console is locked");
}

bool DiagnosticReciever::sendResult(const std::string& text) {
    return _connection.send(_toolEndpoint, "result", text);
}

std::string DiagnosticReciever::tail(const std::string& argument) {
    Log::events().addEventListener(Event::CHANGE, this, &DiagnosticReciever::forwardLogEntry);
    return argument == "full" ? Log::getLogAsString() : "log tailing started";
}

// Entries logged while no tool is connected are skipped here, not queued; "tail full" fetches them
// later from the log itself.
void DiagnosticReciever::forwardLogEntry() {
    if (const auto* entry = Log::getLastLog(); entry && _toolConnected)
        sendResult(entry->toString());
}

} // namespace mirel::engine
