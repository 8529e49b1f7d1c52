#include "Receipts.h"

#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/Signing.h"

#include <fmt/format.h>

namespace mirel::standin {
namespace {

struct Claim {
    std::string signedData;
    std::string signature;
    std::string transactionKey;
    std::string productKey;
    std::string historyPrefix;
};

std::optional<Claim> claimOf(const std::string& vendor, const std::string& receipt) {
    if (vendor == "apple") {
        const auto decoded = platform::base64Decode(receipt);
        const auto parts = decoded ? parseJson(*decoded) : decoded.failure();
        if (!parts)
            return std::nullopt;
        return Claim{(*parts)["signedData"].toText(), (*parts)["signature"].toText(), "transaction-id", "product-id",
                     "apple"};
    }
    if (vendor == "googlePlayV3") {
        const auto parts = parseJson(receipt);
        if (!parts)
            return std::nullopt;
        return Claim{(*parts)["signedData"].toText(), (*parts)["signature"].toText(), "orderId", "productId",
                     "google::"};
    }
    return std::nullopt;
}

std::string historyFile(const std::string& folder, const std::string& userId) {
    return fmt::format("{}/purchases/{}.json", folder, percentEncode(userId));
}

} // namespace

std::optional<std::string> Receipts::verify(const std::string& userId, const Value& args) {
    const auto claim = claimOf(args["vendorKey"].toText(), args["receipt"].toText());
    if (!claim)
        return "the receipt cannot be read";
    if (_storePublicKey.empty() || !platform::verifySignature(_storePublicKey, claim->signedData, claim->signature))
        return "the store did not sign this receipt";
    const auto data = parseJson(claim->signedData);
    const std::string transactionId = args["transactionId"].toText();
    const std::string productId = args["productIdentifier"].toText();
    if (!data || (*data)[claim->transactionKey].toText() != transactionId ||
        (*data)[claim->productKey].toText() != productId)
        return "the receipt is for another purchase";

    const std::string file = historyFile(_folder, userId);
    Value history = parseJson(_disk.read(file).value_or("[]")).valueOr(Value::list());
    const std::string historyId = claim->historyPrefix + transactionId;
    const bool known = std::ranges::any_of(history.items(), [&](const Value& entry) {
        return entry["transactionId"] == Value(historyId);
    });
    if (!known) {
        history.push(Value::map({{"transactionId", historyId}, {"productId", productId}}));
        _disk.write(file, toJson(history));
    }
    return std::nullopt;
}

Value Receipts::history(const std::string& userId) const {
    const Value kept =
        parseJson(_disk.read(historyFile(_folder, userId)).value_or("[]")).valueOr(Value::list());
    Value history = Value::list();
    for (const Value& entry : kept.items())
        history.push(Value::map({{"transactionId", entry["transactionId"]},
                                 {"reward", rewardOf(entry["productId"].toText())}}));
    return Value::map({{"purchaseHistory", history}});
}

Value Receipts::rewardOf(const std::string& productId) const {
    const Value catalogue = parseJson(platform::readFile(_catalogue).valueOr("{}")).valueOr(Value::map());
    for (const Value& product : catalogue["products"].items()) {
        if (product["id"].toText() == productId)
            return product["reward"];
    }
    return Value::list();
}

} // namespace mirel::standin
