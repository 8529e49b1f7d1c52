/*
 * Checks and holds the configuration, and derives screen figures from the device. `readConfig`
 * only returns the checked map; nothing is stored until the caller passes it to `setAppConfig`,
 * which then runs the waiting callback. Each failure travels up as a `Result`, and `readConfig`
 * adds the path to it.
 */
#include "foundation/Properties.h"

#include "platform/Device.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::shell {

using platform::Device;

namespace {

constexpr double BASE_DPI = 132;
constexpr double BASE_ASPECT_RATIO = 4.0 / 3.0;

/// A text of the configuration that the game cannot start without.
struct RequiredSetting {
    const char* key;
    /// Any text but the empty one will do when there are none.
    Strings choices = {};
};

// Stops at the first fault, so a file with several needs several rounds. The required texts come
// first, then the rules that tie keys together or ask for another type.
Result<void> check(const Value& configs) {
    const RequiredSetting required[] = {
        {"serverMode", {"client", "server"}},
        {"logLevel", {"ERROR", "WARN", "INFO", "DEBUG", "VERBOSE", "CUSTOM"}},
        // The mock store forgets the game at exit, so neither a lost key nor a slip of the pen may choose it.
        {"data_store", {"sqlite", "mock"}},
        {"manifest_appname"},
        {"manifest_environment"},
        {"gamecontent_base"},
        {"gamecontent_filename"},
        {"biCode"},
    };
    for (const auto& [key, choices] : required) {
        const std::string& text = configs[key].text();
        if (text.empty())
            return Failure{fmt::format("\"{}\" is missing or is not a text", key)};
        if (!choices.empty() && !contains(choices, text))
            return Failure{fmt::format("\"{}\" must be one of {}", key, join(choices, ", "))};
    }

    // There is no default: an absent key fails here, and so does the text "true".
    if (!configs["dbSaltEnabled"].isBool())
        return Failure{"\"dbSaltEnabled\" must be true or false"};
    if (configs.contains("dbSalt") && !configs["dbSalt"].isText())
        return Failure{"\"dbSalt\" is not a text"};
    // A blank or absent `serverUrl` means that `cdn_root` may be absent too.
    if (configs["serverUrl"].truthy() && configs["cdn_root"].text().empty())
        return Failure{"\"cdn_root\" must be given together with \"serverUrl\""};
    return {};
}

Result<Value> parseConfig(const std::string& path) {
    const auto text = platform::readFile(path);
    if (!text)
        return text.failure();
    const auto document = parseJson(*text);
    if (!document)
        return document.failure();

    const Value& configs = (*document)["configs"];
    if (!configs.isMap())
        return Failure{"\"configs\" is missing or is not an object"};
    if (const auto checked = check(configs); !checked)
        return checked.failure();
    return configs;
}

} // namespace

Result<Value> Properties::readConfig(const std::string& path) {
    auto configs = parseConfig(path);
    if (!configs)
        return Failure{fmt::format("The configuration {} cannot be used: {}", path, configs.error())};
    return configs;
}

void Properties::setAppConfig(Value configs) {
    _appConfig = std::move(configs);
    // The callback is taken out before it runs, so it runs once, and it may register another for
    // the next configuration without that one being wiped.
    std::exchange(_appConfigCallback, nullptr)();
}

bool Properties::onAndroid() const {
    return Device::instance().isAndroid();
}

bool Properties::oniOS() const {
    return Device::instance().isIOS();
}

int Properties::getIOSMajorVersion() const {
    const std::string& os = Device::instance().os;
    // Skips to the first digit, and the parse ends at the first character that is not one: "iOS
    // 17.2" gives 17.
    return oniOS() ? toInt(parseInt(slice(os, os.find_first_of("0123456789")), 10)) : 0;
}

std::string Properties::getDeviceSize() const {
    if (onDesktop())
        return {};
    const auto& device = Device::instance();
    // Pixels over dots per inch: a shorter side of 1080 at 320 dpi is 3.4 inches, so "_MEDIUM";
    // 750 at 326 dpi is 2.3, so "_SMALL". Exactly 5 inches counts as "_LARGE".
    const double inches = std::min(device.screenResolutionX, device.screenResolutionY) / device.screenDPI;
    return inches < 3 ? "_SMALL" : inches < 5 ? "_MEDIUM" : "_LARGE";
}

double Properties::getScreenDPIRatio() const {
    // A screen of 264 dpi gives 2.
    return onDesktop() ? 1 : Device::instance().screenDPI / BASE_DPI;
}

double Properties::getScreenARRatio() const {
    return onDesktop() ? 1 : Device::instance().pixelAspectRatio / BASE_ASPECT_RATIO;
}

} // namespace mirel::shell
