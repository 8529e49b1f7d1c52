#pragma once

#include "kplx/types/KPLXDictionary.h"

namespace mirel::kplx {

class KPLXArray;
class KPLXRequest;

/// A status for each of several networks. A network without one answers NO_DATA_AVAILABLE.
class KPLXAggregateStatus : public KPLXSerializable {
public:
    KPLXAggregateStatus() = default;
    KPLXAggregateStatus(std::optional<KPLXSocialNetwork> network, std::optional<KPLXStatus> status);

    std::string getJSONObjectType() const override { return "KPLXAggregateStatus"; }

    /// The single networks in the order their statuses were set; one set twice is listed twice.
    const std::vector<KPLXSocialNetwork>& getAssociatedSocialNetworkMask() const {
        return _associatedSocialNetworkMask;
    }
    KPLXStatus getStatusForNetwork(std::optional<KPLXSocialNetwork> network) const;
    /// Sets it for each single network of the mask, or for all of them without one. GENERIC_ERROR when
    /// the mask names none.
    KPLXStatus setStatusForNetwork(std::optional<KPLXSocialNetwork> network, std::optional<KPLXStatus> status);

    /// Some stored status is not SUCCESS.
    bool hasError() const;
    /// Something is stored, and none of it is SUCCESS.
    bool allFail() const;

    std::string toString() const override;

protected:
    std::optional<Value> toJSONImpl() const override;
    KPLXStatus fromJSONImpl(Value& object) override;

private:
    std::vector<KPLXSocialNetwork> _associatedSocialNetworkMask;
    std::shared_ptr<KPLXDictionary> _status = std::make_shared<KPLXDictionary>();
};

/// What an operation delivers when it completes: the networks it concerned, a status for each, and each
/// network's data under the network's native name.
class KPLXResult : public KPLXSerializable {
public:
    static constexpr std::string_view JSON_SNMASK_KEY = "snMask";
    static constexpr std::string_view JSON_STATUS_KEY = "status";
    static constexpr std::string_view JSON_DICTIONARY = "dictionary";

    std::string getJSONObjectType() const override { return "KPLXResult"; }

    void setAssociatedSocialNetwork(std::optional<KPLXSocialNetwork> network);
    const std::optional<KPLXSocialNetwork>& getAssociatedSocialNetwork() const { return _snMask; }

    KPLXStatus setStatusForNetwork(std::optional<KPLXSocialNetwork> network, std::optional<KPLXStatus> status);
    KPLXStatus getStatusForNetwork(std::optional<KPLXSocialNetwork> network) const;
    const std::shared_ptr<KPLXAggregateStatus>& resultStatus() const { return _status; }
    const std::shared_ptr<KPLXDictionary>& dictionary() const { return _dictionary; }

    KPLXStatus setDictionaryForNetwork(std::optional<KPLXSocialNetwork> network,
                                       std::shared_ptr<KPLXDictionary> value);
    std::shared_ptr<KPLXDictionary> getDictionaryForNetwork(std::optional<KPLXSocialNetwork> network) const;
    KPLXStatus setArrayForNetwork(std::optional<KPLXSocialNetwork> network, std::optional<Value> list);
    std::optional<Value> getArrayForNetwork(std::optional<KPLXSocialNetwork> network) const;
    KPLXStatus setKPLXArrayForNetwork(std::optional<KPLXSocialNetwork> network, std::shared_ptr<KPLXArray> value);
    std::shared_ptr<KPLXArray> getKPLXArrayForNetwork(std::optional<KPLXSocialNetwork> network) const;
    KPLXStatus setRequestForNetwork(std::optional<KPLXSocialNetwork> network,
                                    std::shared_ptr<KPLXRequest> value);
    std::shared_ptr<KPLXRequest> getRequestForNetwork(std::optional<KPLXSocialNetwork> network) const;

    std::string toString() const override;

protected:
    std::optional<Value> toJSONImpl() const override;
    KPLXStatus fromJSONImpl(Value& object) override;

private:
    std::optional<KPLXSocialNetwork> _snMask;
    std::shared_ptr<KPLXAggregateStatus> _status = std::make_shared<KPLXAggregateStatus>();
    std::shared_ptr<KPLXDictionary> _dictionary = std::make_shared<KPLXDictionary>();
};

} // namespace mirel::kplx
