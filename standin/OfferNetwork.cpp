#include "OfferNetwork.h"

#include "platform/Codecs.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::standin {

namespace {

std::string creditsFile(const std::string& folder, const std::string& userId) {
    return fmt::format("{}/offers/{}.json", folder, percentEncode(userId));
}

} // namespace

int OfferNetwork::complete(const std::string& authorization, const std::string& body, double now) {
    const auto decoded = authorization.starts_with("Basic ") ? platform::base64Decode(authorization.substr(6))
                                                               : Result<std::string>(Failure{"no credentials"});
    const auto application = decoded ? _applications.find(before(*decoded, ":")) : _applications.end();
    if (application == _applications.end() || !platform::secretsEqual(application->second, after(*decoded, ":")))
        return 401;
    const auto report = parseJson(body);
    const std::string userId = report ? (*report)["userId"].toText() : "";
    const double gems = report ? (*report)["hardCash"].toNumber() : 0;
    if (userId.empty() || !(gems > 0))
        return 400;

    const std::string file = creditsFile(_folder, userId);
    Value credits = parseJson(platform::readFile(file).valueOr("[]")).valueOr(Value::list());
    credits.push(Value::map({{"token", platform::toHex(platform::secureRandomBytes(8))},
                             {"date", now},
                             {"softCash", 0},
                             {"hardCash", gems}}));
    return platform::writeFile(file, toJson(credits)) ? 200 : 500;
}

Value OfferNetwork::tokens(const std::string& userId) const {
    return parseJson(platform::readFile(creditsFile(_folder, userId)).valueOr("[]")).valueOr(Value::list());
}

std::map<std::string, std::string> OfferNetwork::applicationsOf(const Value& configs) {
    std::map<std::string, std::string> applications;
    for (const char* platform : {"ios", "android"}) {
        const std::string id = configs[fmt::format("tapJoyAppID-{}", platform)].toText();
        if (!id.empty())
            applications[id] = configs[fmt::format("tapJoySecret-{}", platform)].toText();
    }
    return applications;
}

} // namespace mirel::standin
