/*
 * Keeps one table from command name to callback and runs typed lines against it. exec takes the
 * first word as the name, and Entry::run checks the rest against the declared argument rule before
 * calling. A rule violation is thrown and becomes an "error: " answer in exec, so callers always
 * deal with plain text.
 */
#include "engine/console/Diagnostics.h"

#include "base/Text.h"
#include "foundation/Log.h"

#include <fmt/format.h>

namespace mirel::engine {

Diagnostics::Diagnostics() {
    const auto listCommands = Callback<std::string(const std::string&)>::unowned(&Diagnostics::help);
    // Uses add directly, since registerCommand would call instance() while this constructor is
    // still building it.
    add("help", {Argument::None, listCommands, nullptr, "List registered commands."});
}

void Diagnostics::registerCommand(const std::string& name, Argument argument,
                                  Callback<std::string(const std::string&)> command,
                                  std::string description) {
    instance().add(name, {argument, std::move(command), nullptr, std::move(description)});
}

void Diagnostics::registerAction(const std::string& name, Argument argument,
                                 Callback<void(const std::string&)> action, std::string description) {
    instance().add(name, {argument, nullptr, std::move(action), std::move(description)});
}

// A later registration under the same name replaces the earlier one, with a warning if that one
// could still run.
void Diagnostics::add(const std::string& name, Entry entry) {
    if (name.empty() || !entry)
        return Log::warn("invalid diagnostic command registered");
    if (const auto old = _commands.find(name); old != _commands.end() && old->second)
        Log::warn("Diagnostic command " + name + "was overridden");
    _commands.insert_or_assign(name, std::move(entry));
}

std::string Diagnostics::exec(std::string_view line) {
    const auto word = before(line, " ");
    const auto found = instance()._commands.find(word);
    // add refuses entries without a callback, so one that tests false here has lost it since and
    // counts as unknown.
    if (found == instance()._commands.end() || !found->second)
        return fmt::format(R"("{}" was not registered as a command, use "help" for a list of commands.)",
                           word);

    try {
        return found->second.run(line);
    } catch (const std::exception& error) {
        return fmt::format("error: {}", error.what());
    }
}

// For "echo hi there" the text is "hi there". "help me" throws, because help is declared with
// None, and exec answers "error: this command takes no argument".
std::string Diagnostics::Entry::run(std::string_view line) const {
    const auto text = after(line, " ");
    if (argument == Argument::None && !text.empty())
        throw std::invalid_argument("this command takes no argument");
    if (argument == Argument::Required && text.empty())
        throw std::invalid_argument("this command needs an argument");

    if (command)
        return command(text);
    // Reached only for entries made by registerAction, which leave command null.
    action(text);
    return std::string(line);
}

std::string Diagnostics::help() {
    Strings lines;
    for (const auto& [name, entry] : instance()._commands)
        if (entry)
            lines.push_back(entry.description.empty() ? name : name + " - " + entry.description);
    return join(lines, "\n");
}

} // namespace mirel::engine
