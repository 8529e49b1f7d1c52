#pragma once

#include "extensions/central/TypeUtility.h"

#include <memory>
#include <optional>

namespace mirel::extensions::central {
class AutoRetryURLLoader;
class CentralHub;
class FormattedLogger;
} // namespace mirel::extensions::central

namespace mirel::extensions::notifications {

/// What is done with a device token once the device knows it.
class ITokenProcessor : public virtual central::CentralObject {
public:
    static constexpr central::TypeName TYPE{"com.norvane.extensions.notifications", "ITokenProcessor"};

    virtual void registerToken(const std::string& token) = 0;
    virtual void unregisterToken(const std::string& token) = 0;
    virtual const std::string& token() const = 0;
};

/// The settings and payload of one registration with the push service.
struct UrbanAirshipOptions {
    static constexpr const char* TOKEN_URLTOKEN = "{token}";
    static constexpr const char* APINAME_IOS = "device_tokens";
    static constexpr const char* APINAME_ANDROID = "apids";

    UrbanAirshipOptions();

    /// "https://HOST/api/NAME/{token}/"; plain http only for a service on this machine.
    std::string apiEndpoint() const;
    std::string tokenizeApiUrl(const std::string& token) const;
    bool hasPayload() const;
    std::string payloadToJson() const;

    /// The push service's host, from the push block's "apiHost".
    std::string apiHost = "push.mirel.invalid";
    std::string apiName = APINAME_IOS;
    std::string appKey;
    std::string appSecret;
    std::optional<std::string> alias;
    std::optional<Strings> tags;
    std::int32_t badgeNumber = -1;
    std::optional<std::string> quietTimeStart;
    std::optional<std::string> quietTimeEnd;
    std::optional<std::string> timezone;
    std::optional<std::string> gcmRegistrationId;
};

/// Registers a device token with the push service by an HTTP PUT, and removes it by a DELETE, with basic
/// authentication by the application's key and secret. One request at a time; transport failures are
/// retried. The outcome is only logged, and the token only in a masked form.
class UrbanAirshipTokenProcessor : public ITokenProcessor, public Tracked {
public:
    static constexpr central::TypeName TYPE{"com.norvane.extensions.notifications", "UrbanAirshipTokenProcessor"};

    ~UrbanAirshipTokenProcessor() override;

    static central::Class describeClass();
    central::Class classDescription() const override { return describeClass(); }

    /// Throws while a request is in flight.
    void registerToken(const std::string& token) override;
    void unregisterToken(const std::string& token) override;
    const std::string& token() const override { return rawToken; }
    bool busy() const { return loader != nullptr; }
    /// As `registerToken`; while a request is in flight, the newest such token is registered once it ends.
    void registerWhenIdle(const std::string& token);

    std::shared_ptr<central::CentralHub> hub;
    std::shared_ptr<central::FormattedLogger> log;

    UrbanAirshipOptions options;
    std::string rawToken;
    std::string idToSend;
    bool unregistering = false;
    std::shared_ptr<central::AutoRetryURLLoader> loader;

private:
    std::optional<std::string> _nextToken;

    void readToken(const std::string& token);
    void startRequest();
    void onComplete();
    /// The address and body with the device's ids hidden.
    std::string masked(const std::string& text) const;
};

/// A secret as the log may show it: its first four characters and its length.
std::string maskedSecret(std::string_view secret);

} // namespace mirel::extensions::notifications
