#include "Receipts.h"

#include "platform/Codecs.h"
#include "platform/Files.h"
#include "platform/Signing.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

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

std::string ownersFile(const std::string& folder) {
    return folder + "/receipts/owners.json";
}

bool holds(const Value& history, const std::string& historyId) {
    return std::ranges::any_of(
        history.items(), [&](const Value& entry) { return entry["transactionId"] == Value(historyId); });
}

} // namespace

Value Receipts::owners() {
    Value owners = parseJson(_disk.read(ownersFile(_folder)).value_or("{}")).valueOr(Value::map());
    if (std::exchange(_indexed, true))
        return owners;
    // The first look of a run adds those that the histories hold and the owners' file lacks: a receipt whose
    // verification was cut short between the two, or a folder kept before receipts had owners.
    bool added = false;
    for (const std::string& name : platform::listFiles(_folder + "/purchases")) {
        if (contains(name, "/") || !name.ends_with(".json"))
            continue;
        const std::string userId = percentDecode(name.substr(0, name.size() - 5));
        const Value history =
            parseJson(_disk.read(historyFile(_folder, userId)).value_or("[]")).valueOr(Value::list());
        for (const Value& entry : history.items()) {
            if (!owners.contains(entry["transactionId"].toText())) {
                owners.set(entry["transactionId"].toText(), userId);
                added = true;
            }
        }
    }
    if (added)
        _disk.write(ownersFile(_folder), toJson(owners));
    return owners;
}

std::optional<std::string> Receipts::verify(const std::string& userId, const Value& args) {
    const auto claim = claimOf(args["vendorKey"].toText(), args["receipt"].toText());
    if (!claim)
        return "the receipt cannot be read";
    if (_storePublicKey.empty() || !platform::verifySignature(_storePublicKey, claim->signedData, claim->signature))
        return "the store did not sign this receipt";
    const auto data = parseJson(claim->signedData);
    const std::string transactionId = args["transactionId"].toText();
    const std::string productId = args["productIdentifier"].toText();
    // The data names the purchase under its own store's names: another store's data, or none, names nothing.
    if (transactionId.empty() || productId.empty())
        return "the receipt names no purchase";
    if (!data || (*data)[claim->transactionKey].toText() != transactionId ||
        (*data)[claim->productKey].toText() != productId)
        return "the receipt is for another purchase";

    // A receipt is good for the player who first sent it, and for nobody else: the store took one payment.
    const std::string historyId = claim->historyPrefix + transactionId;
    Value owners = this->owners();
    if (owners.contains(historyId) && owners[historyId].toText() != userId)
        return "another player has used this receipt";
    // The history first: it names the product, and the next run finds its owner in it when a kill comes
    // before the owners' file has it. The same player's receipt again is answered as before and changes
    // nothing, but for what a kill left undone.
    const std::string file = historyFile(_folder, userId);
    Value history = parseJson(_disk.read(file).value_or("[]")).valueOr(Value::list());
    if (!holds(history, historyId)) {
        history.push(Value::map({{"transactionId", historyId}, {"productId", productId}}));
        _disk.write(file, toJson(history));
    }
    if (!owners.contains(historyId)) {
        owners.set(historyId, userId);
        _disk.write(ownersFile(_folder), toJson(owners));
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
