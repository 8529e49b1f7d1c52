/*
 * Keeps request names end to end in one run of characters, with a parallel queue of lengths that
 * says where each name stops.
 */
#include "RequestRecord.h"

namespace mirel::standin {

void RequestRecord::add(std::string_view name) {
    _text.insert(_text.end(), name.begin(), name.end());
    _lengths.push_back(std::uint32_t(name.size()));
    // Characters and length must go together, or the later names would be cut in the wrong places.
    while (_lengths.size() > _most) {
        _text.erase(_text.begin(), _text.begin() + _lengths.front());
        _lengths.pop_front();
    }
}

std::vector<std::string> RequestRecord::take() {
    std::vector<std::string> names;
    names.reserve(_lengths.size());
    auto start = _text.begin();
    for (const std::uint32_t length : _lengths) {
        names.emplace_back(start, start + length);
        start += length;
    }
    _text.clear();
    _lengths.clear();
    return names;
}

} // namespace mirel::standin
