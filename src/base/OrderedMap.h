#pragma once

#include "base/Text.h"

#include <initializer_list>
#include <utility>

namespace mirel {

/// A map from text that is walked in insertion order. As with a vector, inserting or erasing ends the life of
/// iterators and references: walk `keys()` when the walk may change the map.
template <class T>
class OrderedMap {
public:
    using Entry = std::pair<std::string, T>;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<Entry> entries) {
        _entries.reserve(entries.size());
        for (const Entry& entry : entries)
            set(entry.first, entry.second);
    }

    const T* find(std::string_view key) const {
        const std::size_t position = positionOf(key);
        return position == size() ? nullptr : &_entries[position].second;
    }
    T* find(std::string_view key) { return const_cast<T*>(std::as_const(*this).find(key)); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// A key that is already there keeps its place.
    T& set(std::string_view key, T value) {
        T* existing = find(key);
        return existing ? *existing = std::move(value) : append(key, std::move(value));
    }

    T& operator[](std::string_view key) {
        T* existing = find(key);
        return existing ? *existing : append(key, T());
    }

    bool erase(std::string_view key) {
        const std::size_t position = positionOf(key);
        if (position == size())
            return false;
        _entries.erase(_entries.begin() + position);
        std::erase_if(_index, [&](const auto& slot) { return slot.second == position; });
        for (auto& slot : _index)
            slot.second -= slot.second > position;
        return true;
    }

    void clear() { *this = {}; }
    void reserve(std::size_t count) { _entries.reserve(count); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    Strings keys() const {
        Strings keys;
        keys.reserve(size());
        for (const Entry& entry : _entries)
            keys.push_back(entry.first);
        return keys;
    }

    /// Values may be changed through these; keys must not.
    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    /// Order does not count.
    bool operator==(const OrderedMap& other) const {
        return size() == other.size() && std::ranges::all_of(_entries, [&](const Entry& entry) {
                   const T* theirs = other.find(entry.first);
                   return theirs && *theirs == entry.second;
               });
    }

private:
    /// Up to this size a scan beats hashing, and no index is kept.
    static constexpr std::size_t SCAN_LIMIT = 24;

    std::size_t positionOf(std::string_view key) const {
        if (!_index.empty()) {
            const auto found = _index.find(key);
            return found == _index.end() ? size() : found->second;
        }
        std::size_t position = 0;
        while (position < size() && _entries[position].first != key)
            ++position;
        return position;
    }

    T& append(std::string_view key, T value) {
        _entries.emplace_back(std::string(key), std::move(value));
        if (size() > SCAN_LIMIT || !_index.empty()) {
            for (std::size_t position = _index.size(); position < size(); ++position)
                _index.emplace(_entries[position].first, position);
        }
        return _entries.back().second;
    }

    std::vector<Entry> _entries;
    StringMap<std::size_t> _index;
};

} // namespace mirel
