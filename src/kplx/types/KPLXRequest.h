#pragma once

#include "kplx/types/KPLXDictionary.h"

namespace mirel::kplx {

class KPLXUser;

/// A message between players: an invitation, a gift, a request for materials or staff, or a generic one.
/// Recipients and sender are the very users of the game's friend lists.
class KPLXRequest : public KPLXSerializable {
public:
    std::string getJSONObjectType() const override { return "KPLXRequest"; }

    KPLXRequestType type{KPLXRequestType::GENERIC};
    std::vector<std::shared_ptr<KPLXUser>> recipients;
    std::shared_ptr<KPLXUser> sender;
    std::string message;
    std::string title;
    std::string gameData;
    std::string requestID;
    /// What the request is about: the game puts a gift's uid here.
    std::string requestTypeSpecificID;
    std::string requestTypeUID;
    std::string trackingCode;
    std::uint32_t timestamp = 0;

protected:
    std::optional<Value> toJSONImpl() const override;
    KPLXStatus fromJSONImpl(Value& object) override;
};

/// A post for a network's feed: texts under the activity keys.
class KPLXActivity : public KPLXDictionary {
public:
    std::string getJSONObjectType() const override { return "KPLXActivity"; }

    KPLXStatus setValueByKey(const KPLXActivityKey& key, std::optional<std::string> text);
    std::optional<std::string> getValueByKey(const KPLXActivityKey& key) const;
    std::optional<std::string> getValueByKeyString(std::string_view key) const { return getValue(key); }

#define MIREL_KPLX_ACTIVITY_FIELD(name, KEY)                                                                 \
    std::optional<std::string> name() const { return getValueByKey(KPLXActivityKey(KPLXActivityKey::KEY)); } \
    void set_##name(std::optional<std::string> text) {                                                       \
        setValueByKey(KPLXActivityKey(KPLXActivityKey::KEY), std::move(text));                               \
    }
    MIREL_KPLX_ACTIVITY_FIELD(subject, SUBJECT)
    MIREL_KPLX_ACTIVITY_FIELD(body, BODY)
    MIREL_KPLX_ACTIVITY_FIELD(link_url, LINK_URL)
    MIREL_KPLX_ACTIVITY_FIELD(link_title, LINK_TITLE)
    MIREL_KPLX_ACTIVITY_FIELD(link_body, LINK_BODY)
    MIREL_KPLX_ACTIVITY_FIELD(image_url, IMAGE_URL)
    MIREL_KPLX_ACTIVITY_FIELD(author, AUTHOR)
    MIREL_KPLX_ACTIVITY_FIELD(name, NAME)
    MIREL_KPLX_ACTIVITY_FIELD(actions, ACTIONS)
    MIREL_KPLX_ACTIVITY_FIELD(properties, PROPERTIES)
    MIREL_KPLX_ACTIVITY_FIELD(ref, REF)
#undef MIREL_KPLX_ACTIVITY_FIELD
};

} // namespace mirel::kplx
