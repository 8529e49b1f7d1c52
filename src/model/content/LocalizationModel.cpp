/*
 * Settles on one locale from three sources: the choice saved with the player, the code stored on
 * the device, and the device's own language. Before the player's data holds a locale, a choice is
 * only remembered and stored on the device. checkPlayerDataLocale then fills that gap, checks the
 * locale against the offered languages and starts the read of its string table. The read ends in
 * onStringTableRead, which sends the CHANGE event.
 */
#include "model/content/LocalizationModel.h"

#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/LocaleType.h"
#include "platform/Device.h"
#include "platform/LocalStorage.h"

#include <fmt/format.h>

namespace mirel::game {

namespace {

// One key serves both the device's storage and the player's client data.
constexpr std::string_view LOCALE = LocaleConsts::LOCALE;

model::ClientData& clientData() {
    return model::Model::instance().playerData().clientData();
}

// Reads five characters without looking at the length, so the caller must pass at least that many.
// "de_DE" passes; "ients" fails at its third character.
bool looksLikeLocale(std::string_view text) {
    const auto isLower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    return isLower(text[0]) && isLower(text[1]) && text[2] == '_' && isUpper(text[3]) && isUpper(text[4]);
}

} // namespace

const LocaleConsts& LocalizationModel::locale() {
    if (_locale)
        return *_locale;

    const Value stored = platform::LocalStorage::read(LOCALE).valueOr({})[LOCALE];
    if (stored.isNull())
        Log::info("LocalizationModel::getLocaleFromDevice");
    setLocale(findLocaleConst(stored.toText(platform::Device::instance().language)));
    return *_locale;
}

void LocalizationModel::setLocale(const LocaleConsts& locale) {
    if (locale.equals(_locale))
        return;
    // Must come before updateLocale, which calls locale(): with the pointer still null, locale()
    // would enter setLocale again, without end.
    _locale = &locale;
    setLocaleToStore(locale.code);
    updateLocale();
}

void LocalizationModel::setLocaleToStore(std::string_view code) {
    // Each start finds the locale that it stored before: written again, it would wait for the disk for nothing.
    if (platform::LocalStorage::read(LOCALE).valueOr({})[LOCALE].toText() == code)
        return;
    // A failed write is only logged. The locale still holds for this run, and the next start
    // chooses again from what the device has.
    if (const auto written = platform::LocalStorage::write(LOCALE, Value::map({{LOCALE, code}})); !written)
        Log::warn("The locale could not be stored: " + written.error());
}

void LocalizationModel::checkPlayerDataLocale() {
    const std::string chosen = clientData().getStringData(LOCALE);
    // Not through `locale()` where the player has chosen: its first call would overwrite that choice.
    const LocaleConsts& wanted = offered(chosen.empty() ? locale() : findLocaleConst(chosen));
    // updateLocale returns at once while the player's data has no locale, so it is filled in
    // before either call below.
    if (chosen.empty())
        clientData().setStringData(LOCALE, wanted.code);

    // setLocale does nothing for the locale that is already current, so the texts are requested
    // directly here.
    if (wanted.equals(_locale))
        updateLocale();
    else
        setLocale(wanted);
}

void LocalizationModel::updateLocale() {
    if (!clientData().hasData(LOCALE))
        return;
    const std::string_view code = locale().code;
    Log::warn("LocalizationModel::updateLocale");
    auto& model = model::Model::instance();
    // Listening starts before the path is set, so that even a COMPLETE sent during setDataPath is
    // heard. For "de_DE" the path is "patches/strings_de_DE.json".
    model.addEventListener(Event::COMPLETE, this, &LocalizationModel::onStringTableRead);
    model.setDataPath({fmt::format("patches/strings_{}.json", code)});
    // Each start finds the player's locale as the server handed it back: stored again, it would wait for a
    // durable commit, which the place's request queues behind.
    if (clientData().getStringData(LOCALE) != code)
        clientData().setStringData(LOCALE, code);
}

// Runs once for each request: it takes itself off the model, whose later COMPLETE events may
// concern other data. The flag is set before CHANGE goes out, so listeners already find it true.
void LocalizationModel::onStringTableRead() {
    Log::info("LocalizationModel::Locale String Table Loaded");
    localizationLoaded = true;
    model::Model::instance().removeEventListener(Event::COMPLETE, this,
                                                 &LocalizationModel::onStringTableRead);
    dispatchEvent(Event::CHANGE);
}

const LocaleConsts& LocalizationModel::offered(const LocaleConsts& locale) {
    // A device in a language that the content has no texts for plays in English, not with no texts at all.
    const auto& languages = model::Model::instance().localizationCodec();
    if (languages.contains(locale.code) || languages.getItems().empty())
        return locale;
    Log::info(fmt::format("LocalizationModel::offered:{} has no texts", locale.code));
    return LocaleConsts::en_US;
}

// Only the language counts, and case matters: "de", "de-AT" and "de_DE" all match a code that
// starts with "de", while "DE" or an empty text gives English. If several locales share a
// language, the first in LocaleConsts::all() wins.
const LocaleConsts& LocalizationModel::findLocaleConst(std::string_view value) {
    Log::info(fmt::format("LocalizationModel::findLocaleConst:{}", value));
    const auto all = LocaleConsts::all();
    const auto match = std::ranges::find_if(
        all, [value](const LocaleConsts* locale) { return value.starts_with(locale->code.substr(0, 2)); });
    const LocaleConsts& found = match == all.end() ? LocaleConsts::en_US : **match;
    Log::info(fmt::format("LocalizationModel::findLocaleConst:{},{}", found.code, found.name));
    return found;
}

void LocalizationModel::pruneLocaleSpecificCSVpaths(Strings* paths) {
    if (!paths) {
        Log::error("LocalizationModel::pruneLocaleSpecificCSVpaths - paths array is null");
        return;
    }
    // Nine characters: five for the code and four for ".csv". In "units_de_DE.csv", 15 long, the
    // code starts at 15 - 9 = 6. Shorter paths are kept, as the subtraction would wrap around.
    constexpr std::size_t TAIL = std::string_view("de_DE.csv").size();
    std::erase_if(*paths, [this](std::string_view path) {
        if (path.size() < TAIL)
            return false;
        const std::string_view code = path.substr(path.size() - TAIL, 5);
        // The pattern is tested first, so a path with no locale in it, such as "ingredients.csv",
        // stays whatever the current locale is.
        return looksLikeLocale(code) && code != locale().code;
    });
}

// Reads the player's data rather than locale(), so that setting up prices never triggers the first
// choice of a locale.
void LocalizationModel::initCurrencyFormatter() {
    const std::string chosen = clientData().getStringData(LOCALE);
    setCurrencyFormatterLocale(chosen.empty() ? LocaleConsts::en_US.code : chosen);
}

void LocalizationModel::setCurrencyFormatterLocale(std::string_view localeId) {
    _currencyFormatter.emplace(std::string(localeId));
}

// Points into this model, which keeps ownership; callers must not delete it.
const platform::CurrencyFormatter* LocalizationModel::currencyFormatter() const {
    return _currencyFormatter ? &*_currencyFormatter : nullptr;
}

} // namespace mirel::game
