/*
 * Writes a KPLXRequest as a JSON object, reads it back, and stores an activity's texts under the
 * text form of their keys. One table of names and member pointers drives both directions, so a
 * text member added there is written and read alike. The base class's toJSON and fromJSON call
 * these methods and deal with the "type" member around them. Reading works on the request as it
 * stands: a member the object does not give keeps its earlier value.
 */
#include "kplx/types/KPLXRequest.h"

#include "kplx/types/KPLXArray.h"
#include "kplx/types/KPLXUser.h"

namespace mirel::kplx {
namespace {

struct TextField {
    std::string_view name;
    std::string KPLXRequest::*field;
};

constexpr TextField TEXT_FIELDS[] = {{"message", &KPLXRequest::message},
                                     {"title", &KPLXRequest::title},
                                     {"gameData", &KPLXRequest::gameData},
                                     {"requestID", &KPLXRequest::requestID},
                                     {"requestTypeSpecificID", &KPLXRequest::requestTypeSpecificID},
                                     {"requestTypeUID", &KPLXRequest::requestTypeUID},
                                     {"trackingCode", &KPLXRequest::trackingCode}};

} // namespace

std::optional<Value> KPLXRequest::toJSONImpl() const {
    KPLXArray addressees;
    for (const auto& recipient : recipients) {
        // A list that was read can hold null entries, one for each element that was not a user;
        // they are left out here.
        if (recipient)
            addressees.pushUserValue(recipient);
    }
    // The kind of request goes under "requestType" because toJSON afterwards sets "type" to the
    // class name and would overwrite it.
    Value members = Value::map({{"requestType", type.value()},
                                {"recipients", addressees.toJSON().value_or(Value())},
                                {"sender", sender ? sender->toJSON().value_or(Value()) : Value()}});
    for (const auto& text : TEXT_FIELDS)
        members.set(text.name, this->*text.field);
    members.set("timestamp", timestamp);
    return members;
}

KPLXStatus KPLXRequest::fromJSONImpl(Value& object) {
    if (const Value& requestType = object["requestType"]; !requestType.isNull())
        type = KPLXRequestType(requestType.toInt());

    if (Value* from = object.find("sender"); from && !from->isNull()) {
        sender = std::make_shared<KPLXUser>();
        sender->fromJSON(*from);
    }

    for (const auto& text : TEXT_FIELDS) {
        if (const Value& member = object[text.name]; member.truthy())
            this->*text.field = member.toText();
    }

    if (const Value& stamp = object["timestamp"]; stamp.truthy())
        timestamp = stamp.toUint();

    if (Value* addressees = object.find("recipients"); addressees && !addressees->isNull()) {
        KPLXArray read;
        const KPLXStatus status = read.fromJSON(*addressees);
        // The old recipients go even when the array cannot be read. The request is then left with
        // none, and the trace line is the only sign, as the answer stays SUCCESS.
        recipients.clear();
        if (status.isSuccess()) {
            for (const auto& element : read.elements())
                recipients.push_back(element.as<KPLXUser>());
        } else {
            KPLXTrace::line("status error -> " + status.toString());
        }
    }
    return KPLXStatus(KPLXStatus::SUCCESS);
}

KPLXStatus KPLXActivity::setValueByKey(const KPLXActivityKey& key, std::optional<std::string> text) {
    return setValue(key.toString(), std::move(text));
}

std::optional<std::string> KPLXActivity::getValueByKey(const KPLXActivityKey& key) const {
    return getValue(key.toString());
}

} // namespace mirel::kplx
