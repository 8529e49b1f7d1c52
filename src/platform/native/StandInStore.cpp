#include "platform/native/StandInStore.h"

#include "base/Text.h"
#include "platform/Application.h"
#include "platform/CurrencyFormatter.h"
#include "platform/DataFolder.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Signing.h"
#include "platform/Time.h"
#include "platform/display/Display.h"

#include <fmt/format.h>

namespace mirel::platform::native {

using namespace display;

namespace {

constexpr const char* CATALOGUE_FILE = "store-catalogue.json";
constexpr const char* TRANSACTIONS_FILE = "device/store-transactions.json";
constexpr const char* KEY_FILE = "device/store-key.pem";

/// The device's own look, which is not the game's.
constexpr const char* SYSTEM_FONT = "DejaVu Sans";
constexpr std::uint32_t SHEET_WHITE = 0xF7F7F7;
constexpr std::uint32_t SYSTEM_GREY = 0x6D6D72;
constexpr std::uint32_t SYSTEM_INK = 0x1C1C1E;
constexpr std::uint32_t SYSTEM_BLUE = 0x0A66D8;
constexpr double SHEET_WIDTH = 560;
constexpr double SHEET_HEIGHT = 250;
constexpr double SHEET_BUTTON_WIDTH = 220;
constexpr double SHEET_BUTTON_HEIGHT = 52;

std::string dataPath(const std::string& dataFolder, const char* name) {
    return dataFolder + "/" + name;
}

TextField& addSystemText(Sprite& parent, std::string_view text, double size, std::uint32_t color, bool bold = false) {
    auto& label = parent.addNew<TextField>();
    label.setDefaultTextFormat({.font = SYSTEM_FONT, .size = size, .color = color, .bold = bold});
    label.setText(text);
    label.setSize(label.textWidth() + 2 * TextField::GUTTER + 4, label.textHeight() + 2 * TextField::GUTTER);
    label.setMouseEnabled(false);
    return label;
}

Sprite& addSheetButton(Sprite& sheet, std::string name, std::string_view text, bool filled, double x) {
    auto& button = sheet.addNew<Sprite>();
    button.setName(std::move(name));
    button.setButtonMode(true);
    button.setPosition(x, SHEET_HEIGHT - SHEET_BUTTON_HEIGHT - 24);
    auto& graphics = button.graphics();
    if (filled)
        graphics.beginFill(SYSTEM_BLUE);
    else
        graphics.lineStyle(2, SYSTEM_BLUE).beginFill(SHEET_WHITE);
    graphics.drawRoundRect(0, 0, SHEET_BUTTON_WIDTH, SHEET_BUTTON_HEIGHT, 26);
    auto& label = addSystemText(button, text, 20, filled ? 0xFFFFFF : SYSTEM_BLUE, true);
    label.setPosition((SHEET_BUTTON_WIDTH - label.width()) / 2, (SHEET_BUTTON_HEIGHT - label.height()) / 2);
    return button;
}

} // namespace

Result<std::string> StandInStore::privateKey(const std::string& dataFolder) {
    const std::string path = dataPath(dataFolder, KEY_FILE);
    if (auto kept = readFile(path); kept && !kept->empty())
        return kept;
    auto made = makeSigningKey();
    if (!made)
        return made;
    if (auto written = writeFile(path, *made); !written)
        return written.failure();
    return made;
}

Result<std::string> StandInStore::publicKey(const std::string& dataFolder) {
    const auto key = privateKey(dataFolder);
    return key ? publicKeyOf(*key) : key.failure();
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
        _catalogue->push_back({row["id"].toText(), row["title"].toText(), row["description"].toText(),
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
    (void)writeFile(DataFolder::instance().path(TRANSACTIONS_FILE),
                    toJson(Value::map({{"orders", _orders}, {"transactions", entries}})));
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
        payment.answered(answer, nullptr);
        return true;
    }

    transactions();
    StoreTransaction transaction{.productId = payment.productId, .time = Time::epochMs()};
    payment.describe(transaction, ++_orders);
    const auto key = answer == SheetAnswer::COUNTERFEIT ? makeSigningKey() : privateKey(DataFolder::instance().path());
    const auto signature = key ? signData(*key, transaction.signedData) : key.failure();
    if (!signature) {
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
    _sheet = create<Sprite>();
    _sheet->setName(SHEET_NAME);
    // The shade keeps the game from taps while the device asks.
    _sheet->graphics().beginFill(0x000000, 0.45).drawRect(0, 0, stage.stageWidth(), stage.stageHeight());

    auto& panel = _sheet->addNew<Sprite>();
    panel.setName("panel");
    panel.setPosition((stage.stageWidth() - SHEET_WIDTH) / 2, stage.stageHeight() - SHEET_HEIGHT + 16);
    panel.graphics().lineStyle(1, 0xC7C7CC).beginFill(SHEET_WHITE).drawRoundRect(0, 0, SHEET_WIDTH, SHEET_HEIGHT, 32);

    addSystemText(panel, "This device's store", 14, SYSTEM_GREY).setPosition(24, 16);
    auto& title = addSystemText(panel, product.title, 24, SYSTEM_INK, true);
    title.setName("title_txt");
    title.setPosition(24, 44);
    addSystemText(panel, product.description, 16, SYSTEM_GREY).setPosition(24, 82);
    auto& price = addSystemText(panel, formatPrice(product.price), 24, SYSTEM_INK, true);
    price.setName("price_txt");
    price.setPosition(SHEET_WIDTH - price.width() - 24, 44);

    addSheetButton(panel, "cancel_btn", "Cancel", false, 40)
        .addEventListener(MouseEvent::CLICK, this, [this] { answerSheet(SheetAnswer::CANCEL); });
    addSheetButton(panel, "buy_btn", "Buy", true, SHEET_WIDTH - SHEET_BUTTON_WIDTH - 40)
        .addEventListener(MouseEvent::CLICK, this, [this] { answerSheet(SheetAnswer::CONFIRM); });
    stage.addChild(_sheet);
}

void StandInStore::closeSheet() {
    if (!_sheet)
        return;
    _sheet->removeFromParent();
    releaseAtFrameEnd(std::move(_sheet));
}

} // namespace mirel::platform::native
