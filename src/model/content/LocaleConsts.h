#pragma once

#include <span>
#include <string_view>

namespace mirel::game {

/// A locale that the game knows.
struct LocaleConsts {
    /// The name of the locale in the device's storage and in the player's client data.
    static constexpr std::string_view LOCALE = "locale";

    static const LocaleConsts en_US, zh_TW, da_DK, nl_NL, fr_FR, de_DE, el_GR, id_ID, it_IT, ja_JP, ko_KR,
        ms_MY, nb_NO, pl_PL, pt_BR, pt_PT, ru_RU, es_LA, es_ES, sv_SE, tr_TR, gi_GI;

    /// English first, and of two locales of one language the usual one first.
    static std::span<const LocaleConsts* const> all();

    bool equals(const LocaleConsts* other) const { return other && other->code == code; }

    std::string_view code;
    /// In the language itself.
    std::string_view name;
};

} // namespace mirel::game
