/*
 * Registers and unregisters device tokens with Urban Airship over HTTP, one request at a time.
 * readToken turns the device's token into the id to send, startRequest builds a retrying loader
 * around it, and onComplete logs the outcome, lets the loader go and starts a token that was
 * waiting. The loader member doubles as the mark of a running request, so it must be empty before
 * another one starts. Tokens are shortened before they are logged.
 */
#include "extensions/notifications/UrbanAirshipTokenProcessor.h"

#include "extensions/NorvaneExtensionContext.h"
#include "extensions/central/CentralHub.h"
#include "extensions/central/log/FormattedLogger.h"
#include "extensions/central/net/AutoRetryURLLoader.h"

#include <fmt/format.h>

#include <stdexcept>

namespace mirel::extensions::notifications {

namespace {

constexpr const char* SOURCE = "UrbanAirshipTokenProcessor";

// A present but empty text counts as absent.
bool nonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

/// A service on this machine is spoken to without TLS; any other only with it.
bool isLoopback(std::string_view host) {
    // Cuts the port off: "localhost:8080" gives "localhost" and "[::1]:8080" gives "[::1]".
    // Without a colon rfind answers npos, and substr keeps the whole text.
    const std::string_view name = host.substr(0, host.rfind(':'));
    return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

} // namespace

std::string maskedSecret(std::string_view secret) {
    if (secret.empty())
        return "";
    // For example, "abcdefgh" becomes "abcd...(8 characters)".
    return fmt::format("{}...({} characters)", secret.substr(0, std::min<std::size_t>(4, secret.size())), secret.size());
}

// On other platforms apiName keeps its declared default.
UrbanAirshipOptions::UrbanAirshipOptions() {
    if (NorvaneExtensionContext::isAndroid())
        apiName = APINAME_ANDROID;
    else if (NorvaneExtensionContext::isIOS())
        apiName = APINAME_IOS;
}

// TOKEN_URLTOKEN stays in the address as a placeholder, which tokenizeApiUrl replaces with the
// actual token.
std::string UrbanAirshipOptions::apiEndpoint() const {
    return fmt::format("{}://{}/api/{}/{}/", isLoopback(apiHost) ? "http" : "https", apiHost, apiName, TOKEN_URLTOKEN);
}

std::string UrbanAirshipOptions::tokenizeApiUrl(const std::string& token) const {
    // Encoding keeps a character such as a slash in the token from splitting the path.
    return replaceFirst(apiEndpoint(), TOKEN_URLTOKEN, percentEncode(token));
}

// Decides whether the PUT gets a body. Quiet time counts only with a start, an end and a timezone
// together. A badge of 0 counts and -1 does not, and on Android the badge is ignored while the
// registration id counts.
bool UrbanAirshipOptions::hasPayload() const {
    const bool quietTime = nonEmpty(quietTimeStart) && nonEmpty(quietTimeEnd) && nonEmpty(timezone);
    const bool tagged = tags && !tags->empty();
    if (NorvaneExtensionContext::isAndroid())
        return nonEmpty(gcmRegistrationId) || nonEmpty(alias) || tagged || quietTime;
    return nonEmpty(alias) || tagged || badgeNumber > -1 || quietTime;
}

// Each entry has its own test, so an absent or empty setting leaves its key out instead of writing
// a null.
std::string UrbanAirshipOptions::payloadToJson() const {
    Value payload = Value::map();
    if (nonEmpty(alias))
        payload.set("alias", *alias);
    if (tags && !tags->empty())
        payload.set("tags", *tags);
    if (!NorvaneExtensionContext::isAndroid() && badgeNumber > -1)
        payload.set("badge", badgeNumber);
    if (nonEmpty(quietTimeStart) && nonEmpty(quietTimeEnd))
        payload.set("quiettime", Value::map({{"start", *quietTimeStart}, {"end", *quietTimeEnd}}));
    if (nonEmpty(timezone))
        payload.set("tz", *timezone);
    if (nonEmpty(gcmRegistrationId))
        payload.set("gcm_registration_id", *gcmRegistrationId);
    return toJson(payload);
}

UrbanAirshipTokenProcessor::~UrbanAirshipTokenProcessor() = default;

central::Class UrbanAirshipTokenProcessor::describeClass() {
    static constexpr central::MemberDescription MEMBERS[] = {
        central::injectedField<UrbanAirshipTokenProcessor, central::CentralHub, &UrbanAirshipTokenProcessor::hub>("hub"),
        central::injectedField<UrbanAirshipTokenProcessor, central::FormattedLogger, &UrbanAirshipTokenProcessor::log>(
            "log"),
    };
    static constexpr central::ClassDescription DESCRIPTION{.type = TYPE, .instanceMembers = MEMBERS};
    return &DESCRIPTION;
}

void UrbanAirshipTokenProcessor::registerToken(const std::string& token) {
    // Has to come first, since startRequest sends the idToSend that this sets.
    readToken(token);
    unregistering = false;
    startRequest();
}

void UrbanAirshipTokenProcessor::unregisterToken(const std::string& token) {
    readToken(token);
    unregistering = true;
    startRequest();
}

// There is a single waiting place and the latest token wins: if B and then C arrive while A is
// being sent, only C is registered afterwards.
void UrbanAirshipTokenProcessor::registerWhenIdle(const std::string& token) {
    if (!busy())
        return registerToken(token);
    if (log)
        log->warn(SOURCE, "A request is in progress. Device token \"%s\" is registered when it ends.", maskedSecret(token));
    _nextToken = token;
}

// On Android the token is a JSON map: apmid becomes the id in the address and registrationId goes
// into the payload. Text that is not such a map leaves idToSend as it was, and if that is still
// empty, startRequest sends nothing. Elsewhere the token itself is the id.
void UrbanAirshipTokenProcessor::readToken(const std::string& token) {
    if (NorvaneExtensionContext::isAndroid()) {
        if (const auto parsed = parseJson(token); parsed && parsed->isMap()) {
            options.gcmRegistrationId = (*parsed)["registrationId"].toText();
            idToSend = (*parsed)["apmid"].toText();
        } else if (log) {
            log->error(SOURCE, "registerToken - Unable to parse token as JSON %s", maskedSecret(token));
        }
    } else {
        idToSend = token;
    }
    rawToken = token;
}

// Covers the percent-encoded id as well, because that is the form in which it appears in the
// request's address.
std::string UrbanAirshipTokenProcessor::masked(const std::string& text) const {
    std::string shown = text;
    for (const std::string& secret : {idToSend, percentEncode(idToSend), options.gcmRegistrationId.value_or("")}) {
        if (!secret.empty())
            shown = replaceAll(shown, secret, maskedSecret(secret));
    }
    return shown;
}

void UrbanAirshipTokenProcessor::startRequest() {
    // Without keys or an id the call ends quietly, with no request and no completion.
    if (options.appKey.empty() || options.appSecret.empty() || idToSend.empty())
        return;
    if (loader) {
        throw std::logic_error(
            "A request is in progress. Each instance of the UrbanAirshipTokenProcessor can only process one thing at a time.");
    }
    if (log) {
        log->info(SOURCE, std::string("Staring request to Urban Airship for device token \"%s\". Unregistering? ") +
                              (unregistering ? "true" : "false"),
                  maskedSecret(idToSend));
    }

    // The loader gets a function that builds the request, not a finished one, so the options are
    // read when it is called.
    central::AutoRetryURLLoaderOptions loaderOptions([this] {
        platform::HttpRequest request(options.tokenizeApiUrl(idToSend));
        request.user = options.appKey;
        request.password = options.appSecret;
        // The initializer in the else-if sets PUT for both remaining branches; only the body
        // depends on hasPayload.
        if (unregistering) {
            request.method = "DELETE";
        } else if (request.method = "PUT"; options.hasPayload()) {
            request.body = options.payloadToJson();
            request.contentType = "application/json";
            if (log)
                log->verbose(SOURCE, "Including options payload with Urban Airship device token PUT");
        } else if (log) {
            log->verbose(SOURCE, "NOT including options payload with Urban Airship device token PUT");
        }
        return request;
    });
    loaderOptions.mask = [this](const std::string& text) { return masked(text); };
    loader = std::make_shared<central::AutoRetryURLLoader>(std::move(loaderOptions));
    // Injection and listeners come before load(), so that the loader has its collaborators and no
    // event of the request is missed.
    if (hub)
        hub->injectInto(*loader);
    loader->addEventListener(central::AutoRetryURLLoader::HTTP_STATUS, this, [this] {
        if (log && loader->responseStatus)
            log->verbose(SOURCE, "Got HTTP %s from Urban Airship.", loader->responseStatus->status);
    });
    loader->addEventListener(Event::COMPLETE, this, &UrbanAirshipTokenProcessor::onComplete);
    loader->load();
}

void UrbanAirshipTokenProcessor::onComplete() {
    const char* verb = unregistering ? "unregister" : "register";
    const int status = loader->responseStatus ? loader->responseStatus->status : 0;
    // A response counts as success only with 200 or 201; a 404, for instance, is logged as an
    // error.
    const bool failed = loader->error || (loader->responseStatus && status != 200 && status != 201);
    if (log && failed) {
        log->error(SOURCE, "Error performing %s for device token \"%s\" to Urban Airship. See previous logs for details. Data: %s",
                   verb, maskedSecret(rawToken), masked(loader->data.value_or("")));
    } else if (log) {
        log->info(SOURCE, "Successfully performed %s for device token \"%s\" with Urban Airship.", verb,
                  maskedSecret(rawToken));
    }
    loader->removeEventListeners(this);
    // This method runs from the loader's own event, so its release waits for the end of the frame.
    // The member must be empty before the registerToken below, because startRequest throws while
    // it is set.
    releaseAtFrameEnd(std::move(loader));
    // The exchange clears the waiting place before the new request starts, so the same token is
    // not sent again at the next completion.
    if (_nextToken)
        registerToken(*std::exchange(_nextToken, std::nullopt));
}

} // namespace mirel::extensions::notifications
