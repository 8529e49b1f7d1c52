#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace mirel::standin {

/// The names of the latest requests, oldest first, up to `most` of them.
///
/// The record fills over a first hour of play, mostly with content paths of some 130 characters, each added in
/// the middle of serving: a block for each name, made among the server's short-lived ones, kept pages of the
/// heap resident once those were freed, in a process whose game measures its memory. The names' characters
/// lie end to end instead, a few hundred to a block. Not safe from several threads at once.
class RequestRecord {
public:
    explicit RequestRecord(std::size_t most) : _most(most) {}

    void add(std::string_view name);
    /// Every name, oldest first, and the record is empty again.
    std::vector<std::string> take();

    std::size_t size() const { return _lengths.size(); }

private:
    const std::size_t _most;
    std::deque<char> _text;
    std::deque<std::uint32_t> _lengths;
};

} // namespace mirel::standin
