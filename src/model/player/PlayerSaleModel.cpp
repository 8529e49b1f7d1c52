/*
 * Keeps one timed sale and tells listeners when it is set, ended or over. An announcement is
 * checked in full before any member is written. The time left is computed from the start time at
 * each call, not counted down. One timer delays the change event, the other waits until the time
 * left reads 0.
 */
#include "model/player/PlayerSaleModel.h"

#include "base/Numbers.h"
#include "base/Text.h"
#include "foundation/Clock.h"
#include "foundation/Log.h"
#include "model/Model.h"
#include "model/content/SaleType.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace mirel::game {

namespace {

/// Seconds as a signed 32-bit whole number, or none.
std::optional<std::int32_t> wholeSeconds(std::string_view text) {
    // Empty text becomes not-a-number and fails the finite check. The range is tested before the
    // cast, because casting a double that does not fit is undefined; "1.5" gives none.
    const double seconds = text.empty() ? NOT_A_NUMBER : toNumber(text);
    if (!std::isfinite(seconds) || seconds != std::trunc(seconds) || seconds < INT32_MIN ||
        seconds > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(seconds);
}

} // namespace

PlayerSaleModel::PlayerSaleModel()
    : _changeQuiesce(this, &PlayerSaleModel::announceChange, 100ms),
      _timeUp(this, &PlayerSaleModel::onTimeUp, 0ms) {}

void PlayerSaleModel::initTimeLeft(const std::string& saleuid_timeleft) {
    if (saleuid_timeleft.empty()) {
        _saleUid.reset();
        _initialTimeLeft = 0;
        _startTime = 0;
        _timeUp.stop();
        return _changeQuiesce.reset();
    }

    const Strings fields = split(saleuid_timeleft, ",");
    const auto seconds = fields.size() == 2 ? wholeSeconds(trim(fields[1])) : std::nullopt;
    const auto refuse = [&](std::string_view why) {
        Log::error(fmt::format("PlayerSaleModel::initTimeLeft - {} ::{}::", why, saleuid_timeleft));
    };
    if (!seconds)
        return refuse("expected a sale uid and whole seconds");
    if (fields[0].empty() || !model::Model::instance().saleCodec().contains(fields[0]))
        return refuse("no such sale");

    _saleUid = fields[0];
    _initialTimeLeft = *seconds;
    _startTime = Clock::currentTimeMS();
    _changeQuiesce.reset();
    // Zero or negative seconds are accepted: the sale is stored, but no end is waited for.
    if (hasTimeLeft())
        _timeUp.resetWithTime(timeUntilOver());
    else
        _timeUp.stop();
}

std::int32_t PlayerSaleModel::timeLeft() const {
    if (_initialTimeLeft == 0)
        return 0;
    // Cut as a whole, so a sale of 60 seconds reads 59 a moment after it is set.
    return toInt(static_cast<double>(_initialTimeLeft) - (Clock::currentTimeMS() - _startTime) / 1000);
}

std::optional<std::string> PlayerSaleModel::getSaleZone() const {
    if (!_saleUid)
        return std::nullopt;
    return model::Model::instance().saleCodec().getSaleType(*_saleUid).zone_name;
}

void PlayerSaleModel::announceChange() {
    dispatchEvent(Event::CHANGE);
}

void PlayerSaleModel::onTimeUp() {
    // Should the timer fire while time is left, it is set again instead of announcing an early
    // end.
    if (hasTimeLeft())
        return _timeUp.resetWithTime(timeUntilOver());
    announceChange();
}

Millis PlayerSaleModel::timeUntilOver() const {
    // The time left is cut to whole seconds, so it reads 0 once less than one second is left.
    const double over = _startTime + (static_cast<double>(_initialTimeLeft) - 1) * 1000;
    // With 60 seconds, the time left still reads 1 at 59000 ms after the start; the added
    // millisecond makes it 0.999, cut to 0.
    return Millis(std::max(over - Clock::currentTimeMS() + 1, 1.0));
}

} // namespace mirel::game
