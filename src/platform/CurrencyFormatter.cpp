/*
 * Formats an amount with an ICU formatter that is built anew for the stored locale on each call.
 */
#include "platform/CurrencyFormatter.h"

#include <fmt/format.h>
#include <unicode/numfmt.h>

#include <memory>

namespace mirel::platform {

std::string CurrencyFormatter::format(double amount, bool withCurrencySymbol) const {
    UErrorCode status = U_ZERO_ERROR;
    auto locale = icu::Locale::createCanonical(_locale.c_str());
    // Turns "en" into "en_Latn_US", which supplies the region that the currency depends on.
    locale.addLikelySubtags(status);
    const std::unique_ptr<icu::NumberFormat> formatter(icu::NumberFormat::createInstance(
        locale, withCurrencySymbol ? UNUM_CURRENCY : UNUM_CURRENCY_ISO, status));
    // Without a formatter, 1234.5 becomes "1234.50", with no currency.
    if (U_FAILURE(status))
        return fmt::format("{:.2f}", amount);

    icu::UnicodeString formatted;
    std::string text;
    return formatter->format(amount, formatted).toUTF8String(text);
}

} // namespace mirel::platform
