#pragma once

#include <optional>
#include <vector>

namespace mirel::game {

struct TilePoint {
    int x = 0;
    int y = 0;
};

/// A view of a reveal mask by tile. It is good until the place changes, so do not keep it.
class RevealMask {
public:
    RevealMask(std::vector<int>& values, int width, int height)
        : _values(&values), _width(width), _height(height) {}

    /// That of the world's map; none while no map is set.
    static std::optional<RevealMask> current();

    int width() const { return _width; }
    int height() const { return _height; }
    int size() const { return _width * _height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }
    int indexOf(int x, int y) const { return y * _width + x; }
    TilePoint tileAt(int index) const { return {index % _width, index / _width}; }

    /// Off the map all is covered, and stays so.
    int at(int x, int y) const { return contains(x, y) ? (*_values)[indexOf(x, y)] : 0; }
    void set(int x, int y, int value) const {
        if (contains(x, y))
            (*_values)[indexOf(x, y)] = value;
    }

private:
    std::vector<int>* _values;
    int _width;
    int _height;
};

/// The first tile of the exploring cell that holds (x, y), and the side of a cell.
TilePoint exploreCellOrigin(int x, int y);
int exploreCellSize();
/// Whether any tile of that cell passes the test.
bool anyTileOfCell(int x, int y, bool (*test)(int x, int y));

/// The style with which a tile of the world's map was loaded; 0 off the map.
int tileStyleAt(int x, int y);

} // namespace mirel::game
