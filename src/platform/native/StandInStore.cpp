#include "platform/native/StandInStore.h"

#include "base/Text.h"
#include "platform/Application.h"
#include "platform/Codecs.h"
#include "platform/CurrencyFormatter.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Signing.h"
#include "platform/Time.h"
#include "platform/display/Display.h"
#include "platform/native/DeviceLook.h"

#include <fmt/format.h>

namespace mirel::platform::native {

using namespace display;

namespace {

constexpr const char* CATALOGUE_FILE = "store-catalogue.json";
constexpr const char* TRANSACTIONS_FILE = "device/store-transactions.json";
constexpr const char* KEY_FILE = "device/store-key.pem";

constexpr std::uint32_t FIRST_ACCOUNT = 100'000'000;
constexpr std::uint32_t LAST_ACCOUNT = 999'999'999;

constexpr double SHEET_WIDTH = 560;
constexpr double SHEET_HEIGHT = 250;

std::string dataPath(const std::string& dataFolder, const char* name) {
    return dataFolder + "/" + name;
}

} // namespace

std::string StandInStore::keyFile(const std::string& dataFolder) {
    return dataPath(dataFolder, KEY_FILE);
}

Result<std::string> StandInStore::privateKey(const std::string& dataFolder) {
    const std::string path = keyFile(dataFolder);
    if (auto kept = readFile(path); kept && !kept->empty())
        return kept;
    auto made = makeSigningKey();
    if (!made)
        return made;
    if (auto written = writeFile(path, *made); !written)
        return written.failure();
    return made;
}

Result<void> StandInStore::provideKey(const std::string& dataFolder, std::string_view privateKeyPem) {
    const std::string path = dataPath(dataFolder, KEY_FILE);
    if (auto kept = readFile(path); kept && !kept->empty())
        return {};
    return writeFile(path, privateKeyPem);
}

Result<std::string> StandInStore::publicKey(const std::string& dataFolder) {
    const auto key = privateKey(dataFolder);
    return key ? publicKeyOf(*key) : key.failure();
}

Result<std::string> StandInStore::signingKey() const {
    return _key ? Result<std::string>(*_key) : privateKey(DataFolder::instance().path());
}

std::string StandInStore::locale() const {
    return Device::instance().language.starts_with("de") ? "de_DE" : "en_US";
}

std::string StandInStore::currencyCode() const {
    return locale() == "de_DE" ? "EUR" : "USD";
}

std::string StandInStore::formatPrice(double amount) const {
    return CurrencyFormatter(locale()).format(amount, true);
}

void StandInStore::loadCatalogue() {
    _catalogue.emplace();
    const auto text = readFile(Application::instance().folder() + "/" + CATALOGUE_FILE);
    const auto catalogue = text ? parseJson(*text) : text.failure();
    if (!catalogue)
        return;
    for (const Value& row : (*catalogue)["products"].items()) {
        // The store's own words for the product, in the device's language where the publisher gave them.
        const Value& own = row[locale()].isMap() ? row[locale()] : row;
        _catalogue->push_back({row["id"].toText(), own["title"].toText(row["title"].toText()),
                               own["description"].toText(row["description"].toText()),
                               row["prices"][currencyCode()].toNumber()});
    }
}

const StoreProduct* StandInStore::product(std::string_view id) {
    if (!_catalogue)
        loadCatalogue();
    const auto found = std::ranges::find(*_catalogue, id, &StoreProduct::id);
    return found == _catalogue->end() || id.empty() ? nullptr : &*found;
}

void StandInStore::loadTransactions() {
    _transactions.emplace();
    const auto text = readFile(DataFolder::instance().path(TRANSACTIONS_FILE));
    const auto kept = text ? parseJson(*text) : text.failure();
    if (!kept)
        return;
    _orders = (*kept)["orders"].toInt();
    _account = static_cast<std::uint32_t>((*kept)["account"].toNumber());
    for (const Value& entry : (*kept)["transactions"].items()) {
        _transactions->push_back({entry["id"].toText(), entry["productId"].toText(), entry["time"].toNumber(),
                                  entry["signedData"].toText(), entry["signature"].toText()});
    }
}

void StandInStore::saveTransactions() {
    Value entries = Value::list();
    for (const StoreTransaction& transaction : *_transactions) {
        entries.push(Value::map({{"id", transaction.id},
                                 {"productId", transaction.productId},
                                 {"time", transaction.time},
                                 {"signedData", transaction.signedData},
                                 {"signature", transaction.signature}}));
    }
    // What the store took must not be lost with the process.
    (void)writeFile(
        DataFolder::instance().path(TRANSACTIONS_FILE),
        toJson(Value::map({{"orders", _orders}, {"account", _account}, {"transactions", entries}})));
}

const std::vector<StoreTransaction>& StandInStore::transactions() {
    if (!_transactions)
        loadTransactions();
    return *_transactions;
}

bool StandInStore::finish(const std::string& transactionId) {
    transactions();
    if (std::erase_if(*_transactions, [&](const StoreTransaction& kept) { return kept.id == transactionId; }) == 0)
        return false;
    saveTransactions();
    return true;
}

std::uint32_t StandInStore::account() {
    transactions();
    // A store kept before accounts were drawn, or a new one, draws its account now.
    if (_account < FIRST_ACCOUNT || _account > LAST_ACCOUNT) {
        std::uint32_t drawn = 0;
        for (const unsigned char byte : secureRandomBytes(4))
            drawn = drawn << 8 | byte;
        _account = FIRST_ACCOUNT + drawn % (LAST_ACCOUNT - FIRST_ACCOUNT + 1);
    }
    return _account;
}

bool StandInStore::askToPay(const std::string& productId, Describe describe, Answered answered) {
    const StoreProduct* wanted = product(productId);
    if (!wanted || _payment)
        return false;
    _payment = Payment{productId, std::move(describe), std::move(answered)};
    showSheet(*wanted);
    return true;
}

bool StandInStore::answerSheet(SheetAnswer answer) {
    if (!_payment)
        return false;
    Payment payment = std::move(*_payment);
    _payment.reset();
    closeSheet();
    if (answer == SheetAnswer::CANCEL || answer == SheetAnswer::FAIL) {
        if (answer == SheetAnswer::FAIL)
            showFailure();
        payment.answered(answer, nullptr);
        return true;
    }

    transactions();
    StoreTransaction transaction{.productId = payment.productId, .time = Time::epochMs()};
    payment.describe(transaction, account(), ++_orders);
    const auto key = answer == SheetAnswer::COUNTERFEIT ? makeSigningKey() : signingKey();
    const auto signature = key ? signData(*key, transaction.signedData) : key.failure();
    if (!signature) {
        showFailure();
        payment.answered(SheetAnswer::FAIL, nullptr);
        return true;
    }
    transaction.signature = *signature;
    _transactions->push_back(transaction);
    saveTransactions();
    payment.answered(answer, &_transactions->back());
    return true;
}

void StandInStore::showSheet(const StoreProduct& product) {
    auto& stage = Stage::instance();
    _sheet = look::shade(SHEET_NAME);
    auto& panel = look::panel(*_sheet, SHEET_WIDTH, SHEET_HEIGHT, look::Place::FOOT);
    auto& title = look::text(panel, product.title, 24, look::INK, true);
    title.setName("title_txt");
    title.setPosition(24, 44);
    look::text(panel, product.description, 16, look::GREY).setPosition(24, 82);
    auto& price = look::text(panel, formatPrice(product.price), 24, look::INK, true);
    price.setName("price_txt");
    price.setPosition(SHEET_WIDTH - price.width() - 24, 44);

    // As far above the screen's edge as the words stand from the sheet's top, clear of a phone's rounded corners.
    const double buttonsAt = SHEET_HEIGHT - look::SHEET_BELOW_EDGE - look::BUTTON_HEIGHT - 24;
    look::button(panel, "cancel_btn", "Cancel", false, 40, buttonsAt)
        .addEventListener(MouseEvent::CLICK, this, [this] { answerSheet(SheetAnswer::CANCEL); });
    look::button(panel, "buy_btn", "Buy", true, SHEET_WIDTH - look::BUTTON_WIDTH - 40, buttonsAt)
        .addEventListener(MouseEvent::CLICK, this, [this] { answerSheet(SheetAnswer::CONFIRM); });
    stage.addChild(_sheet);
}

void StandInStore::closeSheet() {
    if (!_sheet)
        return;
    _sheet->removeFromParent();
    releaseAtFrameEnd(std::move(_sheet));
}

void StandInStore::showFailure() {
    closeAlert();
    _alert = look::alert(ALERT_NAME, "Cannot connect to the store",
                         look::words("Your purchase could not be completed. Please try again later."), "OK");
    _alert->require("panel.ok_btn").addEventListener(MouseEvent::CLICK, this, [this] { closeAlert(); });
    Stage::instance().addChild(_alert);
}

void StandInStore::closeAlert() {
    if (!_alert)
        return;
    _alert->removeFromParent();
    releaseAtFrameEnd(std::move(_alert));
}

} // namespace mirel::platform::native
