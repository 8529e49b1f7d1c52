#include "PushService.h"

#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/native/StandInStore.h"

#include <fmt/format.h>

namespace mirel::standin {

namespace {

constexpr const char* SETTINGS_FILE = "standin/installation.json";
constexpr const char* GAMES_CONFIG_FILE = "config-games.json";
constexpr const char* PUSH_BLOCKS[] = {"urbanAirship-ios", "urbanAirship-android"};

// Hex takes two characters a byte, so 11 bytes give a text of 22.
std::string secret(std::size_t bytes) {
    return platform::toHex(platform::secureRandomBytes(bytes));
}

Value madeSettings() {
    Value settings = Value::map();
    for (const char* block : PUSH_BLOCKS)
        settings.set(block, Value::map({{"urbanAirshipAppKey", secret(11)}, {"urbanAirshipAppSecret", secret(11)}}));
    settings.set("comScore_secret", secret(16));
    for (const char* key : {"tapJoySecret-ios", "tapJoySecret-android", "iosQveAnalyticsSecret", "androidQveAnalyticsSecret"})
        settings.set(key, secret(10));
    return settings;
}

/// The push blocks' "apiHost", for a stand-in at that host.
Value pushServiceAt(const std::string& host) {
    // Holds the host alone, because `mergeSettings` goes through a block member by member: the
    // keys already in the block stay.
    Value blocks = Value::map();
    for (const char* block : PUSH_BLOCKS)
        blocks.set(block, Value::map({{"apiHost", host}}));
    return blocks;
}

} // namespace

PushService::PushService(Disk& disk, const std::string& folder,
                         std::map<std::string, std::string> applications)
    : _disk(disk), _file(folder.empty() ? std::string() : folder + "/push/devices.json"),
      _applications(std::move(applications)) {
    // An empty path stands for a service without a folder; `save` makes the same test, so neither
    // touches the disk.
    if (_file.empty())
        return;
    const Value kept = parseJson(_disk.read(_file).value_or("")).valueOr(Value::map());
    for (const auto& [device, settings] : kept.members()) {
        // `answer` registers only objects, and an entry of any other kind is dropped here to keep
        // that true after a restart.
        if (settings.isMap())
            _registrations[device] = settings;
    }
}

void PushService::save() const {
    if (_file.empty())
        return;
    Value devices = Value::map();
    for (const auto& [device, settings] : _registrations)
        devices.set(device, settings);
    _disk.write(_file, toJson(devices));
}

bool PushService::authorized(const std::string& authorization) const {
    if (!authorization.starts_with("Basic "))
        return false;
    const auto decoded = platform::base64Decode(authorization.substr(6));
    if (!decoded || !contains(*decoded, ":"))
        return false;
    const auto found = _applications.find(before(*decoded, ":"));
    return found != _applications.end() && platform::secretsEqual(found->second, after(*decoded, ":"));
}

PushService::Answer PushService::answer(const std::string& method, const std::string& apiName,
                                        const std::string& deviceId, const std::string& authorization,
                                        const std::string& body) {
    if (!authorized(authorization))
        return {401, "Unauthorized"};
    const std::string key = apiName + "/" + deviceId;
    if (method == "DELETE") {
        // Removing an unknown device changes nothing, so it answers 404 without writing the file.
        if (_registrations.erase(key) == 0)
            return {404, ""};
        save();
        // The game counts only 200 and 201 as done, so a removal answers 200 rather than "no content".
        return {200, ""};
    }
    // A device may register without settings: an empty body counts as an empty object, while a
    // JSON list or number is refused.
    auto settings = body.empty() ? Result<Value>(Value::map()) : parseJson(body);
    if (!settings || !settings->isMap())
        return {400, "the settings are no JSON object"};
    // Looked up before the assignment, which creates the key: afterwards every device would seem
    // known and 201 would never be answered.
    const bool known = _registrations.contains(key);
    _registrations[key] = std::move(*settings);
    save();
    return {known ? 200 : 201, "OK"};
}

Result<Value> installationSettings(const std::string& dataFolder) {
    const std::string path = dataFolder + "/" + SETTINGS_FILE;
    Value settings = parseJson(platform::readFile(path).valueOr("")).valueOr(Value());
    // Keys are made only when the file holds no object, and a failed write is returned as a
    // failure, so the caller never gets keys that the next start could not read again.
    if (!settings.isMap()) {
        settings = madeSettings();
        if (auto written = platform::writeFile(path, toJson(settings)); !written)
            return written.failure();
    }
    const auto storeKey = platform::native::StandInStore::publicKey(dataFolder);
    if (!storeKey)
        return storeKey.failure();
    // Set after the write, so the file holds only the made keys and the store's public key is
    // asked for at each call.
    settings.set("googleLicenseKey", *storeKey);
    return settings;
}

void mergeSettings(Value& configs, const Value& settings) {
    for (const auto& [key, value] : settings.members()) {
        // Only one level is merged: {"a": 1, "b": 2} with {"b": 3} gives {"a": 1, "b": 3}, but an
        // object inside a block is replaced whole.
        if (!value.isMap() || !configs[key].isMap()) {
            configs.set(key, value);
            continue;
        }
        Value block = configs[key];
        for (const auto& [member, setting] : value.members())
            block.set(member, setting);
        configs.set(key, block);
    }
}

void pointAt(Value& configs, const std::string& host) {
    const std::string url = "http://" + host;
    configs.set("serverUrl", url).set("cdn_root", host).set("hostPageUrl", url + "/page");
    mergeSettings(configs, pushServiceAt(host));
    configs.set("offerWallUrl", url + "/offers");
    if (!configs["KPLXServerURL"].truthy())
        configs.set("KPLXServerURL", url + "/social");
}

Result<SharedInstallation> SharedInstallation::open(const std::string& accountsFolder,
                                                    const std::string& shippedConfig) {
    SharedInstallation installation;
    installation.folder = accountsFolder + "/installation";
    installation.configFile = installation.folder + "/" + GAMES_CONFIG_FILE;
    auto settings = installationSettings(installation.folder);
    if (!settings)
        return settings.failure();
    const auto text = platform::readFile(shippedConfig);
    const auto document = text ? parseJson(*text) : text.failure();
    if (!document || !(*document)["configs"].isMap())
        return Failure{fmt::format("the configuration {} cannot be used: {}", shippedConfig,
                                   document ? "it has no \"configs\"" : document.error())};
    installation.configs = (*document)["configs"];
    mergeSettings(installation.configs, *settings);
    // Moved only now, since the merge above still reads them.
    installation.settings = std::move(*settings);
    return installation;
}

Result<void> SharedInstallation::writeGamesConfiguration(const std::string& host) const {
    // Pointing a copy leaves `configs` free of any host, so this can be called again for another
    // one.
    Value games = configs;
    pointAt(games, host);
    games.set("storeKeyFile", platform::native::StandInStore::keyFile(folder));
    return platform::writeFile(configFile, toJson(Value::map({{"configs", games}})));
}

int SharedInstallation::servedPort() const {
    const Value written = parseJson(platform::readFile(configFile).valueOr("")).valueOr(Value());
    const std::string url = written["configs"]["serverUrl"].toText();
    const int port = toInt(std::string_view(after(url, "http://127.0.0.1:")));
    return url.starts_with("http://127.0.0.1:") && port > 0 && port < 65536 ? port : 0;
}

std::map<std::string, std::string> pushApplications(const Value& configs) {
    std::map<std::string, std::string> applications;
    for (const char* block : PUSH_BLOCKS) {
        const Value& push = configs[block];
        // A block without a key adds no entry, so no request can match an empty application key
        // from here.
        if (push["urbanAirshipAppKey"].truthy())
            applications[push["urbanAirshipAppKey"].toText()] = push["urbanAirshipAppSecret"].toText();
    }
    return applications;
}

} // namespace mirel::standin
