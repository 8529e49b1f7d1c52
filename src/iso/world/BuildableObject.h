#pragma once

#include <string>
#include <vector>

namespace mirel::iso {

/// A building, crop or decoration that stands in the place.
// TODO: all of it.
class BuildableObject {
public:
    static std::vector<BuildableObject*> allInPlace() { return {}; }

    /// Its row in the table "Buildable".
    const std::string& buildableUID() const { return _buildableUID; }
    bool isVisible() const { return _isVisible; }

    void addIndicator(std::string_view /*indicatorClass*/) {}

private:
    std::string _buildableUID;
    bool _isVisible = true;
};

} // namespace mirel::iso
