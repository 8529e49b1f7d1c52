/*
 * Holds what is known of one kind of ground and registers its tile sheet as art under the style's
 * name.
 */
#include "engine/display/TileStyle.h"

#include "engine/place/WorldArt.h"

namespace mirel::engine {

TileStyle::TileStyle(int index, std::string address, bool blocking, std::string name)
    : _index(index), _address(std::move(address)), _blocking(blocking), _name(std::move(name)) {}

// This changes the stored values alone; the art registry hears of them at the next initialize.
void TileStyle::changeStyleInfo(std::string address, bool blocking, std::string name) {
    _address = std::move(address);
    _blocking = blocking;
    _name = std::move(name);
}

void TileStyle::initialize() const {
    findOrRegisterArt({.id = _name, .address = _address, .preload = true});
}

} // namespace mirel::engine
