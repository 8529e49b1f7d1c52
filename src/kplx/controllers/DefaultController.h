/*
 * Answers the social calls of IKPLX with constants, so a game written against that interface runs
 * where there is no native SDK. Operations that return one status go through done, those that
 * return an aggregate go through doneForAll, and both log through logCall. The session queries and
 * the player handle log themselves and return fixed values. Nothing is remembered between calls,
 * so no order is needed among them, and a successful answer changes no later one.
 */
#pragma once

#include "extensions/NorvaneExtensionContext.h"
#include "kplx/controllers/IKPLX.h"

namespace mirel::extensions::central {
// The forward declaration is enough for the shared pointer below; the source file includes the
// full type because it calls the logger.
class FormattedLogger;
}

namespace mirel::kplx {

/// The desktop's SDK: every operation logs its name and answers at once. No callback ever runs, and nothing
/// reaches a native half.
class DefaultController : public IKPLX, public virtual extensions::central::CentralObject {
public:
    static constexpr extensions::central::TypeName TYPE{"com.jastrel.kplx.controllers", "DefaultController"};
    static constexpr const char* LOG_SOURCE = "DefaultController";

    // Names the two injected fields and the factory. A new injected field must be added to that
    // description as well, or the hub has no entry by which to fill it.
    static extensions::central::Class describeClass();
    extensions::central::Class classDescription() const override { return describeClass(); }

    /// Injected. The context is not used, but the library must have been initialised to provide it.
    std::shared_ptr<extensions::central::FormattedLogger> log;
    std::shared_ptr<extensions::INativeExtensionContext> context;

    // The settings are ignored and no flag is set, so the other operations answer the same whether
    // or not this ran.
    KPLXStatus initializeLibrary(const KPLXDictionary&) override { return done("initializeLibrary"); }
    // SUCCESS opens nothing: a getSessionState call right after it still reports not logged in and
    // not authorized. A caller that goes on only from its callback stops here.
    AggregateStatusPtr openSession(const KPLXSocialNetwork&, const KPLXDictionary&, ResultCallback) override {
        return doneForAll("openSession");
    }
    KPLXStatus openFacebookSession(const KPLXDictionary&, ResultCallback) override {
        return done("openFacebookSession");
    }
    // Answers SUCCESS, not OPERATION_NOT_SUPPORTED, so the desktop can't be used to test how a
    // game copes without Game Center.
    KPLXStatus openGameCenterSession(const KPLXDictionary&, ResultCallback) override {
        return done("openGameCenterSession");
    }
    KPLXStatus openGooglePlusSession(const KPLXDictionary&, ResultCallback) override {
        return done("openGooglePlusSession");
    }
    AggregateStatusPtr closeSession(const KPLXSocialNetwork&, ResultCallback) override {
        return doneForAll("closeSession");
    }
    KPLXStatus closeFacebookSession(ResultCallback) override { return done("closeFacebookSession"); }
    KPLXStatus closeGameCenterSession(ResultCallback) override { return done("closeGameCenterSession"); }
    KPLXStatus closeGooglePlusSession(ResultCallback) override { return done("closeGooglePlusSession"); }
    // These three queries return no status, so they can't use done and are written out in the
    // source file.
    KPLXSessionState getSessionState(const KPLXSocialNetwork&) override;
    bool isSNAuthorized(const KPLXSocialNetwork&) override;
    bool isSNLoggedIn(const KPLXSocialNetwork&) override;
    AggregateStatusPtr publishActivity(const KPLXSocialNetwork&, const KPLXActivity&, ResultCallback) override {
        return doneForAll("publishActivity");
    }
    KPLXStatus getStrangers(std::int32_t, ResultCallback) override { return done("getStrangers"); }
    // The settings pointer is never dereferenced, so null is accepted, and the paging numbers are
    // not checked. With a start of -5 the answer is still SUCCESS, and no friends are delivered.
    AggregateStatusPtr getFriends(const KPLXSocialNetwork&, const KPLXFriendFilter&, const KPLXDictionary*,
                                  std::int32_t, std::int32_t, ResultCallback) override {
        return doneForAll("getFriends");
    }
    KPLXStatus getUsersByIDs(const KPLXSocialNetwork&, const KPLXArray&, ResultCallback) override {
        return done("getUsersByIDs");
    }
    AggregateStatusPtr getCurrentUser(const KPLXSocialNetwork&, ResultCallback) override {
        return doneForAll("getCurrentUser");
    }
    AggregateStatusPtr setLeaderboardScore(const KPLXSocialNetwork&, double, ResultCallback) override {
        return doneForAll("setLeaderboardScore");
    }
    // The photo callback is dropped and nothing is added to the image container, so SUCCESS must
    // not be read as a sign that a picture will appear.
    KPLXStatus getUserPhotoThumbnail(const KPLXSocialNetwork&, const KPLXUserPhotoThumbnailSize&,
                                     const std::shared_ptr<KPLXUser>&, PhotoCallback,
                                     std::shared_ptr<display::DisplayObjectContainer>,
                                     std::optional<PhotoBox>) override {
        return done("getUserPhotoThumbnail");
    }
    // The new handle is not stored; getPlayerHandle goes on returning its constant afterwards.
    KPLXStatus changePlayerHandle(const std::string&, StatusCallback) override {
        return done("changePlayerHandle");
    }
    KPLXStatus getFacebookFriends(const KPLXFriendFilter&, const KPLXDictionary*, std::int32_t, std::int32_t,
                                  ResultCallback) override {
        return done("getFacebookFriends");
    }
    AggregateStatusPtr getNeighbors(const KPLXSocialNetwork&, const KPLXFriendFilter&, const KPLXDictionary*,
                                    ResultCallback) override {
        return doneForAll("getNeighbors");
    }
    KPLXStatus getGameCenterFriends(const KPLXFriendFilter&, const KPLXDictionary*, std::int32_t, std::int32_t,
                                    ResultCallback) override {
        return done("getGameCenterFriends");
    }
    std::string getPlayerHandle() override;
    KPLXStatus getRequests(std::int32_t, std::int32_t, DictionaryCallback) override { return done("getRequests"); }
    KPLXStatus getRequestsByType(const KPLXRequestType&, std::int32_t, std::int32_t, DictionaryCallback) override {
        return done("getRequestsByType");
    }
    // The request ids are not looked at, so an empty array or repeated ids also give SUCCESS.
    KPLXStatus replyRequests(const KPLXReplyType&, const KPLXArray&, DictionaryCallback) override {
        return done("replyRequests");
    }
    AggregateStatusPtr sendRequest(const KPLXSocialNetwork&, const KPLXRequest&, ResultCallback) override {
        return doneForAll("sendRequest");
    }
    KPLXStatus setIDMappingConflictResolution(const KPLXIDMappingConflictResolution&, StatusCallback) override {
        return done("setIDMappingConflictResolution");
    }
    // Any interval is accepted, zero and negative ones included, and none takes effect.
    KPLXStatus setRunFrameInterval(double) override { return done("setRunFrameInterval"); }

private:
    void logCall(std::string_view operation) const;
    // Takes the operation's name only for the log; the status is the same for each caller. The
    // name is a literal written by hand in each override, so a renamed method needs its literal
    // changed too.
    KPLXStatus done(std::string_view operation) const;
    /// SUCCESS for Facebook alone, whatever network was asked.
    AggregateStatusPtr doneForAll(std::string_view operation) const;
};

} // namespace mirel::kplx
