#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <map>
#include <string>

namespace mirel::standin {

/// The push service's REST interface for device tokens: PUT /api/device_tokens/ID/ (iOS) or /api/apids/ID/
/// (Android) registers a device, with an optional JSON body of its settings; DELETE removes it. Each request
/// must carry basic authentication by an application key and secret that the service was given. The devices
/// are kept between runs, as the game registers its device only as it starts.
class PushService {
public:
    struct Answer {
        int status;
        std::string body;
    };

    /// `applications` maps each application key to its secret. Without a folder the devices are kept in
    /// memory alone.
    PushService(Disk& disk, const std::string& folder, std::map<std::string, std::string> applications);

    Answer answer(const std::string& method, const std::string& apiName, const std::string& deviceId,
                  const std::string& authorization, const std::string& body);

    /// "apiName/ID" → the settings registered.
    const std::map<std::string, Value>& registrations() const { return _registrations; }

private:
    bool authorized(const std::string& authorization) const;
    void save() const;

    Disk& _disk;
    std::string _file;
    std::map<std::string, std::string> _applications;
    std::map<std::string, Value> _registrations;
};

/// The settings of this installation that must never ship: the keys and secrets of the outside services,
/// made on the first start and kept in the data folder; the store's public key among them. Objects in it
/// fill the configuration's blocks of the same name.
Result<Value> installationSettings(const std::string& dataFolder);

/// Puts the settings into the configuration: a block member by member, anything else whole.
void mergeSettings(Value& configs, const Value& settings);

/// Points a configuration at a stand-in at that host ("127.0.0.1:PORT"): the game server, the content
/// network, the host page, the offer wall and the push service; a social network that it names stays its own.
void pointAt(Value& configs, const std::string& host);

/// A stand-in that several games share is an installation of its own, in `<accounts>/installation`: it makes
/// the keys there on its first start, and writes there, at each start, the configuration that its games play
/// with (`configFile`): the shipped one, pointed at it, with its keys, and the file of the store's key
/// ("storeKeyFile"), so that every game's store signs what this stand-in checks.
struct SharedInstallation {
    /// The keys, as `installationSettings` gives them.
    Value settings;
    /// The shipped configuration with the keys.
    Value configs;
    std::string configFile;

    static Result<SharedInstallation> open(const std::string& accountsFolder,
                                           const std::string& shippedConfig);
    /// Once the stand-in serves at that host.
    Result<void> writeGamesConfiguration(const std::string& host) const;
    /// The port that the configuration of the games names, which the last run served at; 0 when none.
    int servedPort() const;

    std::string folder;
};

/// The application keys and secrets of the push blocks of a configuration.
std::map<std::string, std::string> pushApplications(const Value& configs);

} // namespace mirel::standin
