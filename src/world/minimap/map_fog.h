#pragma once

#include <string>

#include "platform/base/math.h"
#include "platform/render/picture.h"

// The fog of war over one map: a square of cells, stored a byte each, column after column.
class MapFog {
public:
    enum Cell : char { kHidden = 0, kSeen = 1, kClear = 2 };
    static constexpr int kSide = 32;
    static constexpr float kSpan = 1500;  // in interface units, like the picture of a map

    MapFog();

    // Whatever the file lacks, or holds that is not a cell, is hidden.
    void Load(const std::string& path);
    // Writes only if it differs from what was loaded. A failure is logged, and the next save tries again.
    void Save(const std::string& path) const;

    // Clears `range` cells around a map point, and thins the fog for half as far again.
    void Light(Vec2 map_point, float range);
    Cell At(int column, int row) const { return static_cast<Cell>(_mask_data[Offset(column, row)]); }

    // White, as opaque as the fog is thick. It keeps up with every change.
    const Picture& picture() const { return _map_mask_tex; }

private:
    static int Offset(int column, int row) { return row + kSide * column; }
    void Repaint() const;

    std::string _mask_data, _mask_data_pre;  // now, and as loaded
    Picture _map_mask_tex;
};
