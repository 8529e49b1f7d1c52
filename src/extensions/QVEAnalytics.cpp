/*
 * Forwards analytics events and referral store requests to a native extension context, which the
 * constructor must obtain or throw. Analytics calls, the constructor's own "initialize" among
 * them, go through callOnDevice and are dropped on the desktop, while the two referral store calls
 * go straight to the context. One instance can be held globally: initialize fills the slot and
 * instance hands it out, so initialize must come first. Instances constructed directly do not
 * enter that slot.
 */
#include "extensions/QVEAnalytics.h"

#include "foundation/Log.h"
#include "foundation/Properties.h"
#include "platform/ExtensionContext.h"

#include <fmt/format.h>

namespace mirel::extensions {

using shell::Properties;

namespace {

struct GlobalAnalytics : Singleton<GlobalAnalytics> {
    std::unique_ptr<QVEAnalytics> analytics;
};

} // namespace

QVEAnalytics::QVEAnalytics(const std::string& apiKey, const std::string& secret)
    : _context(platform::ExtensionContext::createExtensionContext("com.qve.analytics")) {
    if (!_context)
        throw std::runtime_error("The analytics extension is not available");
    if (GlobalAnalytics::instance().analytics) {
        Log::debug(
            fmt::format("{0}\n{0}\nCreating a new QVEAnalytics instance when there is already a global "
                        "instance available via QVEAnalytics.instance! \n{0}\n{0}",
                        std::string(16, '*')));
    }
    callOnDevice("initialize", {apiKey, secret});
}

void QVEAnalytics::initialize(const std::string& apiKey, const std::string& secret) {
    auto& global = GlobalAnalytics::instance().analytics;
    if (global)
        throw std::logic_error("Can't initialize QVEAnalytics twice!");
    // The slot is filled only after the constructor returns, so one that throws leaves it empty
    // and initialize can be called again.
    global = std::make_unique<QVEAnalytics>(apiKey, secret);
}

QVEAnalytics& QVEAnalytics::instance() {
    const auto& global = GlobalAnalytics::instance().analytics;
    if (!global)
        throw std::logic_error("Forgot to call QVEAnalytics.initialze!");
    return *global;
}

void QVEAnalytics::logAnalyticsEvent(const std::string& event) {
    callOnDevice("logAnalyticsEvent", {event});
}

void QVEAnalytics::logAnalyticsEventWithContext(const std::string& scope, const Value& details) {
    Strings values;
    for (const auto& [key, value] : details.members())
        values.push_back(value.toText());
    // Keys and values travel as two parallel lists: {a: "x", b: "y"} goes out as [a, b] and [x,
    // y], so both must keep the same order.
    callOnDevice("logAnalyticsEventWithContext", {scope, details.members().keys(), values});
}

void QVEAnalytics::flushAnalyticsQueue() {
    callOnDevice("flushAnalyticsQueue", {});
}

void QVEAnalytics::showReferralStore(const std::string& appId, const std::string& userId,
                                     std::string storeUrl, std::string configUrl) {
    std::string host = Properties::instance().setting("referralStoreUrl");
    if (host.empty())
        host = Properties::instance().setting("serverUrl");
    // Each address falls back on its own, so one may be given and the other built. Both paths
    // begin with a slash, so the host is expected without one at its end.
    if (storeUrl.empty())
        storeUrl = host + "/mobilenetwork/referralstore/bootstrap/";
    if (configUrl.empty())
        configUrl = host + "/mobilenetwork/referralstore/v1/config";
    _context->call("showReferralStore", {Value(appId), Value(userId), Value(storeUrl), Value(configUrl)});
}

void QVEAnalytics::hideReferralStore() {
    _context->call("hideReferralStore");
}

void QVEAnalytics::callOnDevice(const std::string& method, std::initializer_list<Value> arguments) {
    if (!Properties::instance().onDesktop())
        _context->call(method, {arguments.begin(), arguments.end()});
}

} // namespace mirel::extensions
