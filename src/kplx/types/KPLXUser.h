#pragma once

#include "kplx/types/KPLXDictionary.h"

namespace mirel::display {
class BitmapData;
}

namespace mirel::kplx {

/// A person as the SDK knows them: the SDK's own id, the game account id, one record of fields for each
/// network on which they are known, and that network's photo once it has been fetched.
class KPLXUser : public KPLXSerializable {
public:
    std::string getJSONObjectType() const override { return "KPLXUser"; }

    /// Fields answer none unless they hold a non-empty text.
    std::optional<std::string> getID(const KPLXSocialNetwork& network) const;
    void setID(const KPLXSocialNetwork& network, std::optional<std::string> id);
    std::optional<std::string> getFirstName(const KPLXSocialNetwork& network) const;
    void setFirstName(const KPLXSocialNetwork& network, std::optional<std::string> name);
    std::optional<std::string> getLastName(const KPLXSocialNetwork& network) const;
    void setLastName(const KPLXSocialNetwork& network, std::optional<std::string> name);
    std::optional<std::string> getUserName(const KPLXSocialNetwork& network) const;
    void setUserName(const KPLXSocialNetwork& network, std::optional<std::string> name);
    std::optional<std::string> getUserField(const KPLXSocialNetwork& network, const KPLXUserField& field) const;
    void setUserField(const KPLXSocialNetwork& network, const KPLXUserField& field,
                      std::optional<std::string> value);

    /// Set only by reading JSON.
    const std::string& kplxID() const { return _kplxID; }
    const std::string& gameAccountID() const { return _gameAccountID; }
    /// None leaves the old value.
    void setGameAccountID(std::optional<std::string> id);

    void setPhotoThumbnailBitmapData(const KPLXSocialNetwork& network, std::shared_ptr<display::BitmapData> photo);
    std::shared_ptr<display::BitmapData> getPhotoThumbnailBitmapData(const KPLXSocialNetwork& network) const;

    /// The records by key, as read or written.
    const Value& records() const { return mSNJsonMap; }

    std::string toString() const override;

protected:
    std::optional<Value> toJSONImpl() const override;
    KPLXStatus fromJSONImpl(Value& object) override;

private:
    std::optional<std::string> field(const KPLXSocialNetwork& network, std::string_view name) const;
    void setField(const KPLXSocialNetwork& network, std::string_view name, std::optional<std::string> value);

    std::string _kplxID;
    std::string _gameAccountID;
    Value mSNJsonMap = Value::map();
    std::map<std::string, std::shared_ptr<display::BitmapData>, std::less<>> mSNThumbnailsDictionary;
};

/// The player's gift allowances as the community network reports them when its session opens.
class KPLXUserAccountInfo : public KPLXDictionary {
public:
    /// Reads the dictionary's "uaiJsonString", URI-encoded JSON; stays empty without one.
    explicit KPLXUserAccountInfo(const KPLXDictionary* source = nullptr);

    std::string getJSONObjectType() const override { return "KPLXUserAccountInfo"; }

    std::int32_t acceptedGiftCount() const;
    void setAcceptedGiftCount(std::int32_t count);
    std::int32_t acceptedGiftCountExpiration() const;
    void setAcceptedGiftCountExpiration(std::int32_t epochSeconds);
    /// The member "sendGiftLimit".
    std::int32_t sentGiftLimit() const;
    void setSentGiftLimit(std::int32_t limit);
    std::int32_t acceptGiftLimit() const;
    void setAcceptGiftLimit(std::int32_t limit);

    /// 0 when the person has none, -1 without an id.
    std::int32_t getSentGiftCount(std::optional<std::string> userId) const;
    std::int32_t getSentGiftExpiration(std::optional<std::string> userId) const;
    /// The first gift starts a count that expires a day later; later ones add to it.
    KPLXStatus incrementSentGiftCountForUser(std::optional<std::string> userId);

    /// Throws what the JSON reader refuses.
    void setPerUserData(std::string_view json);

    /// `value` is a text or a number.
    KPLXStatus setUserAccountInfo(const KPLXUserAccountInfoType& type, const Value& value,
                                  std::optional<std::string> userId = std::nullopt);
    /// The stored value, -1 for a per-user type without an id, the whole as JSON text for FULL_DATA, or the
    /// status INVALID_ARGUMENT for any other type.
    KPLXValue getUserAccountInfo(const KPLXUserAccountInfoType& type,
                                 std::optional<std::string> userId = std::nullopt) const;

    std::string toString(int spacesLevel) const override;
    using KPLXDictionary::toString;

private:
    std::int32_t readInt(std::string_view key) const;
};

} // namespace mirel::kplx
