#pragma once

#include <string>
#include <vector>

#include "platform/base/math.h"

// The ground plan of a map: square cells one unit wide, centred on the world's origin, with row 0 at the lowest z.
class MapLayout {
public:
    // A ford is floor: a shallow in the water that the team wades over.
    enum class Cell : char { Rock = '#', Water = '~', Floor = '.', Path = ':', Ford = '=' };

    MapLayout() = default;
    MapLayout(int width, int height) : _width(width), _height(height), _cells(width * height, Cell::Rock) {}

    int width() const { return _width; }
    int height() const { return _height; }
    // Beyond the edges there is rock.
    Cell At(int x, int y) const {
        return x < 0 || y < 0 || x >= _width || y >= _height ? Cell::Rock : _cells[y * _width + x];
    }
    Cell At(Vec3 world) const { return At(CellOf(world).x, CellOf(world).y); }
    void Set(int x, int y, Cell cell) { _cells.at(y * _width + x) = cell; }
    static bool IsFloor(Cell cell) { return cell == Cell::Floor || cell == Cell::Path || cell == Cell::Ford; }
    bool IsFloor(int x, int y) const { return IsFloor(At(x, y)); }

    Vec3 CentreOf(int x, int y) const { return Vec3(x - _width / 2, 0, y - _height / 2); }
    glm::ivec2 CellOf(Vec3 world) const {
        return {std::lround(world.x) + _width / 2, std::lround(world.z) + _height / 2};
    }

private:
    int _width = 0, _height = 0;
    std::vector<Cell> _cells;
};

// Where something stands on a map. It faces +z at yaw 0.
struct MapPlace {
    Vec3 position{0};
    float yaw = 180;
};
