#pragma once

#include <string>
#include <vector>

namespace mirel::services {

/// The pairs of an analytics event, in order. A name may occur twice.
class NameValuesContainer {
public:
    using Pair = std::pair<std::string, std::string>;

    NameValuesContainer() = default;
    NameValuesContainer(std::initializer_list<Pair> pairs) : _pairs(pairs) {}

    /// Refuses a pair whose name or value is empty.
    bool addPair(std::string name, std::string value);
    void addNVC(const NameValuesContainer& other);

    std::size_t length() const { return _pairs.size(); }
    const std::string& getNameAt(std::size_t index) const { return _pairs.at(index).first; }
    const std::string& getValueAt(std::size_t index) const { return _pairs.at(index).second; }

    /// A percent-encoded query of the pairs that have both a name and a value.
    std::string toURL() const;

private:
    std::vector<Pair> _pairs;
};

} // namespace mirel::services
