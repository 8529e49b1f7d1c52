#pragma once

#include "platform/display/TextFormat.h"

#include <string_view>
#include <vector>

namespace mirel::display {

/// Valid UTF-8 as runs of one format each, with "\n" between paragraphs.
struct RichText {
    struct Run {
        std::string text;
        TextFormat format;

        bool operator==(const Run&) const = default;
    };

    /// Forgiving: what is no tag or entity stays as text.
    static RichText fromHtml(std::string_view html, const TextFormat& base);
    static RichText fromPlain(std::string_view text, const TextFormat& format);

    void append(std::string_view text, const TextFormat& format);
    std::string plain() const;
    bool operator==(const RichText&) const = default;

    std::vector<Run> runs;
};

} // namespace mirel::display
