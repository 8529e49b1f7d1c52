#pragma once

#include "Disk.h"
#include "base/Value.h"

#include <string>

namespace mirel::standin {

/// The game server's verification of store purchases, and the history of those it verified.
///
/// A receipt holds the store's signed data and its signature, which must check out under the store's public
/// key and name the transaction and product that the request names. iOS sends
/// base64({"signedData", "signature"}) with "transaction-id" and "product-id" in the data; Android sends
/// {"signature", "signedData"} with "orderId" and "productId". A receipt belongs to the player who first sent
/// it (`receipts/owners.json`: history id → player id), and is refused from any other. The same player may
/// send it again, as a device whose answer was lost does: it is answered as before and adds nothing, and the
/// device's records keep it from being paid twice. A receipt joins the history before the owners' file, and
/// the first look of each run adds to the owners' file what the histories hold and it lacks, so a kill
/// between the two leaves both agreeing at the next run.
class Receipts {
public:
    /// `catalogue` is the store's catalogue, whose products name their rewards.
    Receipts(Disk& disk, std::string folder, std::string storePublicKey, std::string catalogue)
        : _disk(disk), _folder(std::move(folder)), _storePublicKey(std::move(storePublicKey)),
          _catalogue(std::move(catalogue)) {}

    /// The reason for a refusal, or nothing.
    std::optional<std::string> verify(const std::string& userId, const Value& args);
    /// {"purchaseHistory": [{"transactionId", "reward"}]}: iOS ids begin "apple", Android ones "google::".
    Value history(const std::string& userId) const;

private:
    /// History id → the player who used it.
    Value owners();
    Value rewardOf(const std::string& productId) const;

    Disk& _disk;
    std::string _folder;
    std::string _storePublicKey;
    std::string _catalogue;
    /// Whether this run has looked for owners in the histories.
    bool _indexed = false;
};

} // namespace mirel::standin
