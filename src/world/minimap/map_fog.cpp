/*
 * Keeps the fog as one string of 32 by 32 bytes, which is both what the file holds and what the
 * picture is drawn from. Load and Light change the grid and end by repainting the whole picture.
 */
#include "world/minimap/map_fog.h"

#include <span>

#include "platform/render/image.h"
#include "platform/store/files.h"

namespace {

constexpr size_t kCells = MapFog::kSide * MapFog::kSide;
constexpr float kThickness[] = {1, 0.5f, 0};  // by `Cell`

}  // namespace

MapFog::MapFog()
    : _mask_data(kCells, kHidden), _mask_data_pre(_mask_data), _map_mask_tex(Image(kSide, kSide, kWhite)) {}

void MapFog::Load(const std::string& path) {
    // The copy keeps the file's raw bytes, taken before padding and repair, so a missing, short or
    // mended file counts as changed and the next save writes it out.
    _mask_data = _mask_data_pre = files::Read(path).value_or("");
    if (_mask_data.size() < kCells) _mask_data.resize(kCells, kHidden);
    for (char& cell : std::span(_mask_data).first(kCells)) {
        if (cell != kSeen && cell != kClear) cell = kHidden;
    }
    Repaint();
}

void MapFog::Save(const std::string& path) const {
    if (_mask_data != _mask_data_pre) files::Write(path, _mask_data);
}

void MapFog::Light(Vec2 map_point, float range) {
    const Vec2 centre = map_point * float{kSide} / kSpan;
    // The outermost ring stays hidden, so the picture has no bare edge.
    for (int column = 1; column < kSide - 1; ++column) {
        for (int row = 1; row < kSide - 1; ++row) {
            // Measured in cells from the middle of the grid, between cells 15 and 16. With range
            // 1.6 at the map's origin, 12 cells clear and the 4 corners of that 4 by 4 block, 2.12
            // away, are thinned.
            const float distance = glm::distance(Vec2(column, row) - (kSide - 1) / 2.f, centre);
            char& cell = _mask_data[Offset(column, row)];
            if (distance < range) {
                cell = kClear;
            } else if (distance < 1.5f * range && cell == kHidden) {
                // Only hidden cells are thinned, so a cleared cell stays clear once the hero has
                // moved on.
                cell = kSeen;
            }
        }
    }
    Repaint();
}

void MapFog::Repaint() const {
    Image image(kSide, kSide);
    for (int column = 0; column < kSide; ++column) {
        for (int row = 0; row < kSide; ++row) {
            image.SetPixel(column, row, kWhite.WithAlpha(kThickness[At(column, row)]));
        }
    }
    _map_mask_tex.Repaint(std::move(image));
}
