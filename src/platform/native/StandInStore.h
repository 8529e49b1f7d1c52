#pragma once

#include "base/Instances.h"
#include "base/Value.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirel::display {
class Sprite;
}

namespace mirel::platform::native {

/// What the store sells, as its developer set it up: the application's "store-catalogue.json".
struct StoreProduct {
    std::string id;
    std::string title;
    std::string description;
    /// In the device's currency.
    double price = 0;
};

/// A payment that the store took, until the game finishes (or consumes) it. The store keeps these across
/// runs, in the data folder, as a real one does.
struct StoreTransaction {
    std::string id;
    std::string productId;
    double time = 0;
    /// What the store signed: the purchase's data, and the signature over it (base64).
    std::string signedData;
    std::string signature;
};

/// How the player answered the payment sheet. A counterfeit payment is recorded with a signature that is
/// not the store's, as a tampered device would send it.
enum class SheetAnswer { CONFIRM, CANCEL, FAIL, COUNTERFEIT };

/// The stand-in of a phone's store, which both phones' purchase extensions use: its catalogue, its payment
/// sheet (drawn over the stage, marked as the device's), the transactions that are not finished, and the key
/// with which it signs them. The key pair is made once for each installation; its public half is the setting
/// "googleLicenseKey", and the stand-in game server checks purchases with it.
class StandInStore : public Tracked, public Singleton<StandInStore> {
public:
    static constexpr const char* SHEET_NAME = "deviceStoreSheet";
    /// What the store says by itself when it cannot take a payment, as a phone's store does.
    static constexpr const char* ALERT_NAME = "deviceStoreAlert";

    /// The key of the installation in that data folder, made on first use.
    static Result<std::string> privateKey(const std::string& dataFolder);
    /// Where that key is kept.
    static std::string keyFile(const std::string& dataFolder);
    /// Its public half, for the configuration and the stand-in server.
    static Result<std::string> publicKey(const std::string& dataFolder);
    /// Gives a data folder that has no key yet this one, so that a program that plays many fresh games, as a
    /// test program does, need not make a key for each.
    static Result<void> provideKey(const std::string& dataFolder, std::string_view privateKeyPem);

    /// For this run, signs with this key rather than the data folder's own: the key of a stand-in that
    /// several games share, which its games are configured with ("storeKeyFile").
    void useKey(std::string privateKeyPem) { _key = std::move(privateKeyPem); }
    /// The key that payments are signed with.
    Result<std::string> signingKey() const;

    /// "en_US" or "de_DE", by the device's language.
    std::string locale() const;
    std::string currencyCode() const;
    /// "$0.99", "1,09 €".
    std::string formatPrice(double amount) const;

    const StoreProduct* product(std::string_view id);

    /// Shows the sheet; `answered` runs once the player answers, with the new transaction when they paid.
    /// `describe` gives the transaction its id and the data that the store signs, from the device's account
    /// at the store and the order's number on this device: ids must differ between devices, since the game
    /// server takes a receipt from one player only.
    /// Answers false, showing nothing, for a product that the store does not sell or while a sheet is open.
    using Describe = std::function<void(StoreTransaction&, std::uint32_t account, int orderNumber)>;
    using Answered = std::function<void(SheetAnswer, const StoreTransaction*)>;
    bool askToPay(const std::string& productId, Describe describe, Answered answered);
    bool sheetIsOpen() const { return _sheet != nullptr; }
    /// What the driver and the console do for the player.
    bool answerSheet(SheetAnswer answer);

    /// Those not finished, oldest first.
    const std::vector<StoreTransaction>& transactions();
    bool finish(const std::string& transactionId);

private:
    friend class mirel::Factory;
    StandInStore() = default;

    void loadCatalogue();
    void loadTransactions();
    std::uint32_t account();
    void saveTransactions();
    void showSheet(const StoreProduct& product);
    void closeSheet();
    void showFailure();
    void closeAlert();

    std::optional<std::string> _key;
    std::optional<std::vector<StoreProduct>> _catalogue;
    std::optional<std::vector<StoreTransaction>> _transactions;
    int _orders = 0;
    /// Drawn at random once for each device, from 100000000 to 999999999.
    std::uint32_t _account = 0;
    std::shared_ptr<display::Sprite> _sheet;
    std::shared_ptr<display::Sprite> _alert;
    struct Payment {
        std::string productId;
        Describe describe;
        Answered answered;
    };
    std::optional<Payment> _payment;
};

} // namespace mirel::platform::native
