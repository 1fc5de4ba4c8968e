#pragma once

#include "platform/ui/view.h"

class MapFog;
class MapLayout;
struct MapTemplate;
struct Image;

// What the minimap, the large map and the teleport dialog draw alike. Map points run against the world's x and z, so
// a chart is shown turned half round, and each sign on it is turned back.
namespace chart {

inline constexpr float kScale = 35;  // interface units to one of the world
inline constexpr Color kChartWater = Color::Hex(0x3d7396);

// From here on "MiniMap/" + index shows that map's ground plan.
void RegisterPictures();
// Water is drawn in `water`, lifted towards the brightness of the chart's own blue where it is darker, so that it
// shows on the dark pane: lava burns orange, ice is pale, blood is red.
Image Paint(const MapLayout& layout, Color water = kChartWater);
// A map's plan, its water in the colour of its ground kit's.
Image Paint(const MapTemplate& map);
// Empty when there is no such map.
Picture PictureOf(const std::string& map_index);

// A dark pane that shows as much of `sheet` as fits.
View Window(Vec2 size, View sheet);
// Layers of a sheet, each a `Sprite`.
View Ground();
View Fog(const MapFog& fog);
// Scales the sheet of a window until the whole map shows.
void Fit(Object& sheet, const std::string& map_index);

Picture Art(std::string_view name);
// `view` for a place on a sheet, the right way up.
View Upright(View view);

}  // namespace chart
