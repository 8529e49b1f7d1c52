#pragma once

#include <string>

namespace mirel::platform {

/// Writes amounts of money the way a locale does, in that locale's currency.
class CurrencyFormatter {
public:
    /// `locale` is like "en-US" or "de_DE"; without a region, the language's likeliest one is taken.
    explicit CurrencyFormatter(std::string locale = "en-US") : _locale(std::move(locale)) {}

    const std::string& locale() const { return _locale; }

    /// "$1,234.50" with the symbol; with the ISO code "USD" in its place without.
    std::string format(double amount, bool withCurrencySymbol = false) const;

private:
    std::string _locale;
};

} // namespace mirel::platform
