#pragma once

#include "base/Callback.h"
#include "base/Instances.h"

#include <map>
#include <string>

namespace mirel::engine {

/// The table of developer commands. The class that owns a developer feature registers its commands here.
class Diagnostics : public Singleton<Diagnostics> {
public:
    /// Whether a command takes the text after its word. A missing argument arrives as "".
    enum class Argument { None, Optional, Required };

    /// A command whose text is the answer.
    static void registerCommand(const std::string& name, Argument argument,
                                Callback<std::string(const std::string&)> command,
                                std::string description = {});

    /// A command with nothing to say; it answers its own line.
    static void registerAction(const std::string& name, Argument argument,
                               Callback<void(const std::string&)> action, std::string description = {});

    /// Runs a line. Failures come back as "error: " and the reason.
    static std::string exec(std::string_view line);

private:
    struct Entry {
        Argument argument;
        Callback<std::string(const std::string&)> command;
        Callback<void(const std::string&)> action;
        std::string description;

        explicit operator bool() const { return command || action; }
        std::string run(std::string_view line) const;
    };

    friend class mirel::Factory;
    Diagnostics();

    void add(const std::string& name, Entry entry);
    static std::string help();

    std::map<std::string, Entry> _commands;
};

} // namespace mirel::engine
