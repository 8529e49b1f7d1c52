#pragma once

#include "extensions/central/TypeUtility.h"
#include "extensions/central/log/Sprintf.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace mirel::extensions::central {

/// Where finished messages of a `FormattedLogger` go.
class ILogWriter : public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"com.norvane.central.log", "ILogWriter"};

    virtual void error(std::string_view source, std::string_view message) = 0;
    virtual void warn(std::string_view source, std::string_view message) = 0;
    virtual void info(std::string_view source, std::string_view message) = 0;
    virtual void verbose(std::string_view source, std::string_view message) = 0;
};

/// The logging of the extension libraries: a source name and a printf-style format at one of four levels.
/// What the level lets through is expanded by `sprintf` and handed to the writer; the rest costs nothing.
/// The game's own code logs through `Log`.
class FormattedLogger : public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"com.norvane.central.log", "FormattedLogger"};
    static constexpr std::uint32_t LOGLEVEL_OFF = 0;
    static constexpr std::uint32_t LOGLEVEL_ERROR = 1;
    static constexpr std::uint32_t LOGLEVEL_WARN = 2;
    static constexpr std::uint32_t LOGLEVEL_INFO = 3;
    static constexpr std::uint32_t LOGLEVEL_VERBOSE = 4;

    static Class describeClass();
    Class classDescription() const override { return describeClass(); }

    /// Each throws the `FormatError` of a format that cannot be expanded.
    template <class... Arguments>
    void error(std::string_view source, std::string_view format, const Arguments&... arguments) {
        if (logLevel >= LOGLEVEL_ERROR)
            write(&ILogWriter::error, source, format, {Value(), Value(arguments)...});
    }
    template <class... Arguments>
    void warn(std::string_view source, std::string_view format, const Arguments&... arguments) {
        if (logLevel >= LOGLEVEL_WARN)
            write(&ILogWriter::warn, source, format, {Value(), Value(arguments)...});
    }
    template <class... Arguments>
    void info(std::string_view source, std::string_view format, const Arguments&... arguments) {
        if (logLevel >= LOGLEVEL_INFO)
            write(&ILogWriter::info, source, format, {Value(), Value(arguments)...});
    }
    template <class... Arguments>
    void verbose(std::string_view source, std::string_view format, const Arguments&... arguments) {
        if (logLevel >= LOGLEVEL_VERBOSE)
            write(&ILogWriter::verbose, source, format, {Value(), Value(arguments)...});
    }

    /// Injected; the hub that registered the writer owns it.
    std::shared_ptr<ILogWriter> logWriter;
    std::uint32_t logLevel = LOGLEVEL_VERBOSE;

private:
    using Level = void (ILogWriter::*)(std::string_view, std::string_view);

    /// The first argument is a placeholder, so that a call without arguments has a list too.
    void write(Level level, std::string_view source, std::string_view format,
               std::initializer_list<Value> arguments);
    std::string getMessage(std::string_view format, std::initializer_list<Value> arguments) const;
};

/// Told when a hub registers or unregisters it.
class ICentralComponent : public virtual CentralObject {
public:
    static constexpr TypeName TYPE{"com.norvane.central", "ICentralComponent"};

    virtual void onRegister(class CentralHub& hub) = 0;
    virtual void onUnRegister() = 0;
};

/// Writes a line a message to the debug trace: "WARN: [source] message". Errors and warnings go into the
/// game's log as well, as "[source] message", where the console and the tests see them.
class TraceLogWriter : public ILogWriter, public ICentralComponent {
public:
    static constexpr TypeName TYPE{"com.norvane.central.log", "TraceLogWriter"};

    static Class describeClass();
    Class classDescription() const override { return describeClass(); }

    void error(std::string_view source, std::string_view message) override;
    void warn(std::string_view source, std::string_view message) override;
    void info(std::string_view source, std::string_view message) override;
    void verbose(std::string_view source, std::string_view message) override;

    void onRegister(CentralHub&) override {}
    void onUnRegister() override {}
};

} // namespace mirel::extensions::central
