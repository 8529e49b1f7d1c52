#pragma once

#include <string>
#include <string_view>

namespace mirel::model {

/// The answer of IStoreScalars::has.
struct Holding {
    bool result = false;
    /// The scalar that was tested; empty when a bare uid is not held.
    std::string item;
};

/// A store of named numbers.
class IStoreScalars {
public:
    virtual ~IStoreScalars() = default;

    virtual void setScalar(std::string_view key, double value) = 0;
    virtual double getScalar(std::string_view key) const = 0;
    /// Tests a bare uid, or a count, "*" and a uid.
    virtual Holding has(std::string_view requirement) const = 0;
};

} // namespace mirel::model
