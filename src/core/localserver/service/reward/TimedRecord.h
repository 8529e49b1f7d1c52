/*
 * Turns a bucket's text entry into start, length and payload, and answers how it stands at a given
 * time.
 */
#pragma once

#include "base/Numbers.h"
#include "base/Text.h"

namespace mirel::localserver {

/// A bucket's entry that waits for a time, stored as "start|length|payload".
struct TimedRecord {
    static constexpr double ENDLESS = -1;

    static std::string format(EpochMs start, double length, const std::string& payload) {
        return join({toText(start), toText(length), payload}, "|");
    }

    // "1000|500|5*GOLD" gives 1000, 500 and "5*GOLD". Only the first two bars part fields, so a
    // payload may hold bars itself.
    explicit TimedRecord(const std::string& stored)
        : text(stored), start(toNumber(before(text, "|"))), length(toNumber(before(after(text, "|"), "|"))),
          payload(after(after(text, "|"), "|")) {}

    // The end itself is no longer pending: 1000|500 is over at 1500.
    bool isPending(EpochMs now) const { return length == ENDLESS || now < start + length; }
    double remaining(EpochMs now) const { return length == ENDLESS ? ENDLESS : start + length - now; }

    // Must stay the first field, since the others are initialised from it in the order of
    // declaration.
    std::string text;
    EpochMs start;
    /// Milliseconds.
    double length;
    std::string payload;
};

} // namespace mirel::localserver
