#pragma once

#include "base/Events.h"
#include "model/content/LocaleConsts.h"
#include "platform/CurrencyFormatter.h"

#include <optional>

namespace mirel::game {

/// Decides the game's locale, remembers it on the device and with the player, and loads its string table.
/// Sends "change" when a table has been read, so that whatever shows texts can redraw.
class LocalizationModel : public EventDispatcher {
public:
    /// The first call takes the stored locale, or else the device's language.
    const LocaleConsts& locale();
    /// `locale` is one of the constants of LocaleConsts.
    void setLocale(const LocaleConsts& locale);
    void setLocaleToStore(std::string_view code);
    /// Settles the locale once the player's data has arrived, the player's choice first, and loads its texts.
    void checkPlayerDataLocale();
    /// Loads the texts of the current locale. Does nothing before `checkPlayerDataLocale`.
    void updateLocale();
    /// The locale of the language that the first two letters name; English when they name none.
    static const LocaleConsts& findLocaleConst(std::string_view value = "en_US");
    /// Removes the paths that end like "_de_DE.csv" in a locale other than the current one.
    void pruneLocaleSpecificCSVpaths(Strings* paths);

    /// Formats store prices for the player's locale from now on.
    void initCurrencyFormatter();
    void setCurrencyFormatterLocale(std::string_view localeId);
    /// Null until one of the two above has run.
    const platform::CurrencyFormatter* currencyFormatter() const;

    const Strings& omittedPlatforms() const { return _omittedPlatforms; }
    void setOmittedPlatforms(Strings platforms) { _omittedPlatforms = std::move(platforms); }

    /// Some string table has been read.
    bool localizationLoaded = false;

private:
    void onStringTableRead();
    /// `locale`, where the table "Languages" offers it (or is empty); else English.
    static const LocaleConsts& offered(const LocaleConsts& locale);

    const LocaleConsts* _locale = nullptr;
    std::optional<platform::CurrencyFormatter> _currencyFormatter;
    Strings _omittedPlatforms;
};

} // namespace mirel::game
