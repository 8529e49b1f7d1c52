#pragma once

#include "base/Events.h"

namespace mirel::engine {

/// A connection error in words for the player. Making one logs it; a copy logs nothing.
class ErrorMessageEvent : public Event {
public:
    static constexpr std::string_view ERROR_MESSAGE = "errorMessage";

    static constexpr std::string_view TITLE_SERVICE_ERROR = "Service Error";
    static constexpr std::string_view TITLE_CANNOT_CONNECT = "Cannot Connect";
    static constexpr std::string_view TITLE_CANNOT_GET_LOGIN_TOKEN = "Cannot Get A Login Token";
    static constexpr std::string_view TITLE_CANNOT_START_WORLD = "Cannot Start World";
    static constexpr std::string_view TITLE_CANNOT_WRITE_TO_SOCKET = "Cannot Write To Socket";
    static constexpr std::string_view TITLE_CANNOT_REACH_WNS = "Cannot Reach WNS";
    static constexpr std::string_view TITLE_CANNOT_FIND_WORLD = "Cannot Find World";
    static constexpr std::string_view TITLE_SOCKET_CLOSED = "Socket Closed";
    static constexpr std::string_view TITLE_NO_WORLD_REQUESTED = "No World Requested";
    static constexpr std::string_view TITLE_CONNECTION_TIME_OUT = "Connection Time Out";
    static constexpr std::string_view TITLE_FAILED_TO_CONNECT = "Failed to Connect";
    static constexpr std::string_view TITLE_LOGIN_FAILURE = "Login Failure";
    static constexpr std::string_view TITLE_RETRYING_CONNECTION = "Retrying Connection";

    /// A known code brings its own text, time-out and title.
    ErrorMessageEvent(std::string text, unsigned timeoutMs, std::string_view title = {}, unsigned code = 0);

    /// The event of a known code.
    static std::optional<ErrorMessageEvent> getCode(unsigned code);

    ErrorMessageEvent clone() const { return *this; }

    unsigned code;
    std::string title;
    std::string text;
    unsigned timeoutMs;
};

} // namespace mirel::engine
