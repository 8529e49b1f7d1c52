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
    const Value& translations = instance()._texts[key];
    const std::string language = slice(platform::Device::instance().language, 0, 2);
    return translations[language].toText(translations["en"].toText("NO VALUE"));
}

} // namespace mirel::shell
