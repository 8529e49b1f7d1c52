#pragma once

#include "model/Model.h"

namespace mirel::iso {

/// The text of a constant that the content may leave out.
inline std::string constantOr(std::string_view uid, std::string_view fallback) {
    const auto* constant = model::Model::instance().constantCodec().find(uid);
    return constant ? constant->string : std::string(fallback);
}

/// The whole number that such a constant begins with; 0 when it begins with none.
inline int constantOr(std::string_view uid, int fallback) {
    const auto* constant = model::Model::instance().constantCodec().find(uid);
    return constant ? toInt(parseInt(constant->string)) : fallback;
}

} // namespace mirel::iso
