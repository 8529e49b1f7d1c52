#pragma once

#include <string_view>

namespace mirel::localserver {

/// One named outcome of a command. The statuses are listed in `GameStatus`; only code 0 is a success.
class CommandStatus {
public:
    constexpr CommandStatus(std::string_view name, int code) : _name(name), _code(code) {}

    constexpr std::string_view getName() const { return _name; }
    constexpr int getCode() const { return _code; }
    constexpr bool isSuccessful() const { return _code == 0; }

    constexpr bool operator==(const CommandStatus& other) const { return _code == other._code; }

private:
    std::string_view _name;
    int _code;
};

} // namespace mirel::localserver
