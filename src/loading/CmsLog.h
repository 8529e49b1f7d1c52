#pragma once

#include <memory>
#include <string>

namespace mirel::loading {

/// Where the content manifest service writes its messages.
class ICmsLog {
public:
    virtual ~ICmsLog() = default;
    virtual void error(const std::string& message) = 0;
    virtual void warn(const std::string& message) = 0;
    virtual void info(const std::string& message) = 0;
    virtual void verbose(const std::string& message) = 0;
};

/// Passes the messages on to the game's log.
class CMSLoggingWrapper : public ICmsLog {
public:
    explicit CMSLoggingWrapper(bool verbose = false) : _verbose(verbose) {}

    void error(const std::string& message) override;
    void warn(const std::string& message) override;
    void info(const std::string& message) override;
    void verbose(const std::string& message) override;

private:
    bool _verbose;
};

/// The log of the content manifest service: standard error, until another is installed.
namespace cms::Log {
void setLog(std::unique_ptr<ICmsLog> log);
void error(const std::string& message);
void warn(const std::string& message);
void info(const std::string& message);
void verbose(const std::string& message);
} // namespace cms::Log

} // namespace mirel::loading
