#pragma once

#include <string>
#include <string_view>

namespace mirel::model {

/// A store of named texts.
class IStoreStrings {
public:
    virtual ~IStoreStrings() = default;

    virtual void setString(std::string_view key, std::string_view value) = 0;
    /// Empty when the key holds nothing.
    virtual std::string getString(std::string_view key) const = 0;
};

} // namespace mirel::model
