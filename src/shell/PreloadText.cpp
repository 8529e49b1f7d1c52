/*
 * Holds a table of texts by key and language, which load() replaces as a whole and the static
 * getText() reads; a failed load leaves the previous table standing.
 */
#include "shell/PreloadText.h"

#include "platform/Device.h"
#include "platform/Files.h"

#include <fmt/format.h>

namespace mirel::shell {

Result<void> PreloadText::load(const std::string& path) {
    const auto text = platform::readFile(path);
    const auto texts = text ? parseJson(*text) : text.failure();
    if (!texts)
        return Failure{fmt::format("The texts in {} cannot be used: {}", path, texts.error())};
    _texts = *texts;
    return {};
}

std::string PreloadText::getText(std::string_view key) {
    return getText(key, platform::Device::instance().language);
}

std::string PreloadText::getText(std::string_view key, std::string_view language) {
    const Value& translations = instance()._texts[key];
    // Two letters pick the translation, so "de_DE" finds "de".
    return translations[slice(language, 0, 2)].toText(translations["en"].toText("NO VALUE"));
}

} // namespace mirel::shell
