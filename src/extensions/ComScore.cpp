/*
 * Passes the app's measurement settings to a native extension and reports the start once they are
 * set. `ComScoreManager::init` reads the settings, creates a `ComScoreLib` for the length of the
 * call and logs what was sent.
 */
#include "extensions/ComScore.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/ExtensionContext.h"

#include <stdexcept>

namespace mirel::extensions {

// Throwing here means the other methods can use `_context` without testing it.
ComScoreLib::ComScoreLib() : _context(platform::ExtensionContext::createExtensionContext("com.jastrel.comscore", "")) {
    if (!_context)
        throw std::runtime_error("ComScore extension is not supported on this platform.");
}

void ComScoreLib::setAppName(const std::string& name) {
    _context->call("setAppName", {Value(name)});
}

void ComScoreLib::notifyStart(const std::string& c2, const std::string& secret) {
    _context->call("notifyStart", {Value(c2), Value(secret)});
}

void ComScoreLib::setSecure(bool secure) {
    _context->call("setSecure", {Value(secure)});
}

void ComScoreManager::init() {
    const auto& properties = shell::Properties::instance();
    // Must come before the library is created, since its constructor throws where the extension is
    // absent.
    if (properties.onDesktop())
        return;
    // Only the exact text "true" turns this on; "1" or "True" leaves it off.
    const bool secure = properties.setting("comScore_secure") == "true";
    const std::string appName = properties.setting("comScore_appName");
    const std::string c2 = properties.setting("comScore_c2");

    ComScoreLib measurement;
    // Both options are set before `notifyStart`, so that they are in place when the start is
    // announced.
    measurement.setSecure(secure);
    measurement.setAppName(appName);
    measurement.notifyStart(c2, properties.setting("comScore_secret"));
    // The publisher secret stays out of the log.
    Log::info("ComScore call made: " + appName + " :secure: " + (secure ? "true" : "false") + ":c2:" + c2);
}

} // namespace mirel::extensions
