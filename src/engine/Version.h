#pragma once

#include "base/Instances.h"

#include <string>

namespace mirel::engine {

/// The engine's version.
class Version : public Singleton<Version> {
public:
    static constexpr int MAJOR = 0;
    static constexpr int MINOR = 7;
    static constexpr int MICRO = 0;

    static const std::string& BRANCH() { return instance()._branch; }
    static void setBranch(std::string branch) { instance()._branch = std::move(branch); }

    /// "0.7.0", followed by "-" and the branch when one is set.
    static std::string VERSION();

    /// The banner of the log and the console. It is made once, and again after `invalidateLongVersion`.
    static const std::string& LONG_VERSION();
    static void invalidateLongVersion() { instance()._longVersion.clear(); }

    static int getPlayerMajorVersion();

private:
    std::string _branch;
    std::string _longVersion;
};

} // namespace mirel::engine
