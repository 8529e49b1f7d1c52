#pragma once

#include "base/Instances.h"
#include "base/Value.h"

namespace mirel::shell {

/// The few texts that must be at hand before any content has loaded.
class PreloadText : public Singleton<PreloadText> {
public:
    static constexpr const char* FILE_NAME = "preload_text.json";

    /// The file maps each key to its texts by language.
    Result<void> load(const std::string& path);

    /// In the device's language, else in English, else "NO VALUE".
    static std::string getText(std::string_view key);
    /// The same in a language given by its code, such as "de" or "de_DE".
    static std::string getText(std::string_view key, std::string_view language);

private:
    Value _texts;
};

} // namespace mirel::shell
