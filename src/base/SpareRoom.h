#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace mirel {

/// Lists that are emptied and filled again in every frame keep the room of the largest frame that they ever
/// held: one frame with a large window open leaves it to them for the rest of the game. This tells when to
/// give it back: once no frame for a quiet spell of the clock has needed two thirds of a list's room, the
/// list keeps room for a quarter more than those frames needed, and grows again as any list does when a
/// larger frame comes. The quarter spares a frame a little larger than the spell's the doubling of the list
/// that would then stay while its frames stayed that large; frames that fill a fitted list alike never fit
/// it again, and a list that doubled for a frame only a little larger than its room is fitted to that frame
/// once, not again while its frames stay so.
///
/// Each of the `LISTS` kinds of list is counted apart, by its index.
template <std::size_t LISTS = 1>
class SpareRoom {
public:
    /// Room of this many bytes or fewer is always kept.
    static constexpr std::size_t KEPT_BYTES = 64 * 1024;

    explicit SpareRoom(double spellMs) : _halfSpellMs(spellMs / 2) {}

    /// Begins to count a frame, by a clock in milliseconds.
    void frame(double nowMs) {
        // Two halves of the spell, this one and the last: what they noted reaches back at least half a spell
        // and at most a whole one.
        if (nowMs - _halfStart < _halfSpellMs)
            return;
        _earlier = nowMs - _halfStart < 2 * _halfSpellMs ? _now : std::array<std::size_t, LISTS>{};
        _now = {};
        _halfStart = nowMs;
    }

    /// Counts how many items a list of that kind holds, at its fullest in this frame.
    void note(std::size_t list, std::size_t size) { _now[list] = std::max(_now[list], size); }

    /// Gives back the room of a list of that kind down to a quarter more than the frames of the spell needed,
    /// if it has room for over half as much again as they needed, and for more than `KEPT_BYTES`. What the
    /// list holds stays as it was.
    template <class T>
    void fit(std::size_t list, std::vector<T>& items) const {
        const std::size_t wanted = std::max({_now[list], _earlier[list], items.size()});
        if (items.capacity() <= wanted + wanted / 2 || items.capacity() * sizeof(T) <= KEPT_BYTES)
            return;
        std::vector<T> kept;
        kept.reserve(wanted + wanted / 4);
        kept.insert(kept.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        items = std::move(kept);
    }

private:
    double _halfSpellMs;
    double _halfStart = 0;
    std::array<std::size_t, LISTS> _now{};
    std::array<std::size_t, LISTS> _earlier{};
};

} // namespace mirel
