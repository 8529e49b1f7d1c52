/*
 * Plays the native side of the social SDK for tests and builds the JSON it answers with. The
 * listed method names all lead to one answering routine, which records the call, stores any
 * scripted outcome under the call's id and announces that id, either at once or when the test
 * releases it. The SDK then asks for the result with the same id, and the stored values go to the
 * function it brings. A script must be in place before the call it serves, because the outcome is
 * copied when the call arrives.
 */
#pragma once

#include "kplx/controllers/KPLXController.h"
#include "platform/Device.h"
#include "platform/ExtensionContext.h"

#include <map>

namespace mirel::kplx {

/// A native half of the social SDK whose answers a test writes: a synchronous result and an outcome for
/// each method. Every call is kept; each outcome is announced with "executeAsyncCallback" on the next frame
/// and handed to the function that "retrieveResult" brings.
class FakeKPLXHalf : public platform::NativeExtension {
public:
    struct Call {
        std::string method;
        platform::NativeArguments arguments;
        const Value& value(std::size_t index) const { return platform::nativeValue(arguments, index); }
        bool hasFunction(std::size_t index) const {
            return index < arguments.size() && std::holds_alternative<platform::NativeCallback>(arguments[index]);
        }
    };

    static FakeKPLXHalf& installOn(platform::DeviceKind kind) {
        platform::Device::instance().becomeKind(kind);
        auto half = create<FakeKPLXHalf>();
        platform::NativeExtensions::instance().install(KPLXController::EXTENSION_ID, half);
        return *half;
    }

    std::map<std::string, Value, std::less<>> results;
    std::map<std::string, std::vector<Value>, std::less<>> outcomes;
    /// Methods whose outcome is held back until `release`.
    std::set<std::string, std::less<>> held;
    std::vector<Call> calls;
    // Outcomes by call id, copied in as calls arrive. An entry stays after it is fetched, so a
    // test can release the same id twice.
    std::map<std::string, std::vector<Value>, std::less<>> kept;

    void release(const std::string& id) { reportToAll("executeAsyncCallback", id); }
    void report(const std::string& code, const std::string& level) { reportToAll(code, level); }

    // The pointers lead into calls, so they hold until the next recorded call, which may move the
    // vector's storage, or until a test clears it. Running frames can be enough, since
    // retrieveResult is recorded too.
    std::vector<const Call*> callsOf(std::string_view method) const {
        std::vector<const Call*> found;
        for (const auto& call : calls) {
            if (call.method == method)
                found.push_back(&call);
        }
        return found;
    }

protected:
    std::optional<platform::NativeMethods> methodsFor(const std::optional<std::string>&) override {
        platform::NativeMethods methods;
        // Each handler keeps its own copy of the name but a bare pointer to this half, which
        // therefore has to outlive the handlers. A method missing from NAMES gets no handler.
        for (const char* name : NAMES)
            methods.emplace(name, [this, name = std::string(name)](platform::ExtensionContext&,
                                                                   const platform::NativeArguments& arguments) {
                return answer(name, arguments);
            });
        return methods;
    }

private:
    static constexpr const char* NAMES[] = {
        "initializeLibrary", "openSession", "openFacebookSession", "openGameCenterSession", "closeSession",
        "closeFacebookSession", "closeGameCenterSession", "getSessionState", "isSNAuthorized", "isSNLoggedIn",
        "publishActivity", "getStrangers", "getFriends", "getFacebookFriends", "getGameCenterFriends", "getNeighbors",
        "getUsersByIDs", "getCurrentUser", "setLeaderboardScore", "getUserPhotoThumbnail", "changePlayerHandle",
        "getPlayerHandle", "getRequests", "getRequestsByType", "replyRequests", "sendRequest",
        "setIDMappingConflictResolution", "setRunFrameInterval", "handleOpenURL", "retrieveResult"};

    Value answer(const std::string& method, const platform::NativeArguments& arguments) {
        calls.push_back({method, arguments});
        const std::string id = platform::nativeValue(arguments, 0).toText();
        if (method == "retrieveResult") {
            const auto outcome = kept.find(id);
            const auto* function = arguments.size() > 1 ? std::get_if<platform::NativeCallback>(&arguments[1]) : nullptr;
            if (outcome != kept.end() && function) {
                // The copy keeps the stored outcome unchanged when a third argument is added
                // behind it. A photo's box makes this round trip: status and bytes are stored, and
                // status, bytes and box are handed over.
                auto given = outcome->second;
                if (!platform::nativeValue(arguments, 2).isNull())
                    given.push_back(platform::nativeValue(arguments, 2));
                (*function)(given);
            }
            return {};
        }
        if (const auto outcome = outcomes.find(method); outcome != outcomes.end()) {
            kept[id] = outcome->second;
            if (!held.contains(method))
                release(id);
        }
        const auto result = results.find(method);
        return result == results.end() ? Value() : result->second;
    }
};

/// The JSON of an outcome, as the native side writes it.
inline Value resultJson(std::int32_t network, std::int32_t status, Value dictionary = Value::map()) {
    Value statuses = Value::map({{"type", "KPLXAggregateStatus"}});
    // The same status is written under each network in the mask: 9 has bits 1 and 8, so two
    // entries are set, while 0 leaves just the type.
    for (std::int32_t bit = 1; bit <= 16; bit <<= 1) {
        if (network & bit)
            statuses.set(KPLXSocialNetwork(bit).toString(), status);
    }
    dictionary.set("type", "KPLXDictionary");
    return Value::map({{"type", "KPLXResult"}, {"snMask", network}, {"status", statuses}, {"dictionary", dictionary}});
}

// For the id "zed" the account becomes "account-zed" and, on Facebook, the user id "fbzed". Tests
// rely on these derived ids.
inline Value userJson(const std::string& kplxID, const std::string& name, bool onFacebook = false) {
    Value user = Value::map({{"type", "KPLXUser"},
                             {"kplxID", kplxID},
                             {"gameAccountID", "account-" + kplxID},
                             {"SN_COMMUNITY", Value::map({{"user_id", kplxID}, {"name", name}})}});
    if (onFacebook)
        user.set("SN_FACEBOOK", Value::map({{"user_id", "fb" + kplxID}, {"first_name", name}}));
    return user;
}

inline Value arrayJson(Value::List elements) {
    return Value::map({{"type", "KPLXArray"}, {"data", Value(std::move(elements))}});
}

} // namespace mirel::kplx
