/*
 * Defines the known locales as constants and lists them in a fixed order. Each pairs a code, which
 * `equals` compares, with a name. The list holds pointers to these same constants, so no locale is
 * copied. A new locale needs its declaration in the class, its definition here and its entry in
 * the list; without the last it exists but is not found by walking `all`.
 */
#include "model/content/LocaleConsts.h"

namespace mirel::game {

const LocaleConsts LocaleConsts::en_US{"en_US", "English"};
const LocaleConsts LocaleConsts::zh_TW{"zh_TW", "中文(台灣)"};
const LocaleConsts LocaleConsts::da_DK{"da_DK", "Dansk"};
const LocaleConsts LocaleConsts::nl_NL{"nl_NL", "Nederlands"};
const LocaleConsts LocaleConsts::fr_FR{"fr_FR", "Français"};
const LocaleConsts LocaleConsts::de_DE{"de_DE", "Deutsch"};
const LocaleConsts LocaleConsts::el_GR{"el_GR", "Ελληνικά"};
const LocaleConsts LocaleConsts::id_ID{"id_ID", "Bahasa Indonesia"};
const LocaleConsts LocaleConsts::it_IT{"it_IT", "Italiano"};
const LocaleConsts LocaleConsts::ja_JP{"ja_JP", "日本語"};
const LocaleConsts LocaleConsts::ko_KR{"ko_KR", "한국어"};
const LocaleConsts LocaleConsts::ms_MY{"ms_MY", "Bahasa Melayu"};
const LocaleConsts LocaleConsts::nb_NO{"nb_NO", "Norsk"};
const LocaleConsts LocaleConsts::pl_PL{"pl_PL", "Polski"};
const LocaleConsts LocaleConsts::pt_BR{"pt_BR", "Português (Brasil)"};
const LocaleConsts LocaleConsts::pt_PT{"pt_PT", "Português (Portugal)"};
const LocaleConsts LocaleConsts::ru_RU{"ru_RU", "Русский"};
const LocaleConsts LocaleConsts::es_LA{"es_LA", "Español"};
const LocaleConsts LocaleConsts::es_ES{"es_ES", "Español (España)"};
const LocaleConsts LocaleConsts::sv_SE{"sv_SE", "Svenska"};
const LocaleConsts LocaleConsts::tr_TR{"tr_TR", "Türkçe"};
const LocaleConsts LocaleConsts::gi_GI{"gi_GI", "gibberish"};

std::span<const LocaleConsts* const> LocaleConsts::all() {
    // Static, because the returned span only refers to the array and would dangle if the array
    // ended with the call.
    static constexpr const LocaleConsts* ALL[] = {
        &en_US, &zh_TW, &da_DK, &nl_NL, &fr_FR, &de_DE, &el_GR, &id_ID, &it_IT, &ja_JP, &ko_KR,
        &ms_MY, &nb_NO, &pl_PL, &pt_BR, &pt_PT, &ru_RU, &es_LA, &es_ES, &sv_SE, &tr_TR, &gi_GI};
    return ALL;
}

} // namespace mirel::game
