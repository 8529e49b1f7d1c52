#pragma once

#include "base/Events.h"
#include "foundation/Quiesce.h"

#include <cstdint>
#include <optional>

namespace mirel::game {

/// The running sale and its time left. The outside announces it as "uid,seconds"; "change" goes out once,
/// 100 ms after the last announcement, and again when the sale's time runs out, so that what it offers can
/// be taken away also from a window that stays open.
class PlayerSaleModel : public EventDispatcher {
public:
    PlayerSaleModel();

    /// Sets the sale from "uid,seconds", or ends it for an empty text. A text whose uid the table "Sale"
    /// lacks, or whose seconds are missing or no whole number, is refused with a log line and changes
    /// nothing.
    void initTimeLeft(const std::string& saleuid_timeleft);

    /// Whole seconds left, cut towards zero; 0 without a sale, and below 0 once a sale has run out.
    std::int32_t timeLeft() const;
    bool hasTimeLeft() const { return timeLeft() > 0; }
    /// The zone of the running sale's row; none without a sale.
    std::optional<std::string> getSaleZone() const;
    /// The running sale's uid; none without a sale.
    const std::optional<std::string>& saleUid() const { return _saleUid; }

private:
    void announceChange();
    void onTimeUp();
    /// Until `hasTimeLeft` turns false.
    Millis timeUntilOver() const;

    std::optional<std::string> _saleUid;
    std::int32_t _initialTimeLeft = 0;
    double _startTime = 0;
    Quiesce _changeQuiesce;
    Quiesce _timeUp;
};

} // namespace mirel::game
