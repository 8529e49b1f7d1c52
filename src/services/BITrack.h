#pragma once

#include "base/Callback.h"
#include "base/Instances.h"
#include "base/Text.h"
#include "foundation/Quiesce.h"
#include "services/NameValuesContainer.h"

namespace mirel::services {

/// The game's own analytics channel: each event leaves as one GET request that nobody waits for. Events that
/// come before `initialize` are kept until then.
class BITrack : public Tracked, public Singleton<BITrack> {
public:
    static constexpr const char* BiTrack_VERSION = "0.3";

    enum class Tag {
        ERROR,
        GAME_ACTION,
        PAGEVIEW,
        POPUP,
        STEP_TIMING,
        USER_STAT_CHANGE,
        PERFORMANCE,
        SYSTEM,
        MONEY,
        GEO,
        USER_INFO,
        DEVICE_INFO,
        NETWORK_MAPPING_INFO,
    };

    static BITrack& getInstance() { return instance(); }

    /// On the host of the setting "biUrl", else on the game server's.
    static std::string biBaseURL();

    /// Only the first call counts.
    void initialize(const std::string& userID, const std::string& appString,
                    const std::string& networkID = {}, const std::string& appVersion = {},
                    std::uint32_t flushInterval = 30000, const std::string& viewNetworkID = {},
                    const std::string& language = "en_US");
    bool initialized() const { return _header.has_value(); }
    std::uint32_t flushInterval() const { return _flushInterval; }
    std::string headerNVC() const { return _header ? _header->toURL() : "no header"; }

    /// Sends what waits, newest first.
    void flush();

    /// Sees the address of each request.
    Callback<void(const std::string&)> sendCallback;

private:
    friend class mirel::Factory;
    friend class InGameBITracking;
    friend class LoadBITracking;
    friend class PerformanceBITracking;

    enum class Send { BUFFERED, AT_ONCE };

    BITrack() = default;

    void trackIt(Tag tag, const NameValuesContainer& payload, Send when = Send::BUFFERED);
    void send(NameValuesContainer event);

    void updateNetworkSpeed(std::uint32_t bytes, double milliseconds);
    /// In kibibytes a second.
    double calcNetworkSpeed() const;

    std::optional<NameValuesContainer> _header;
    std::vector<NameValuesContainer> _queue;
    std::uint32_t _flushInterval = 0;
    std::optional<Quiesce> _flushTimer;
    std::uint32_t _flushMisses = 0;

    StringMap<double> _startTimes;
    double _totalLoadedTime = 0;
    std::uint32_t _totalLoadedBytes = 0;
};

} // namespace mirel::services
