#pragma once

#include "platform/ui/view.h"

class MapFog;
class MapLayout;
struct Image;

// What the minimap, the large map and the teleport dialog draw alike. Map points run against the world's x and z, so
// a chart is shown turned half round, and each sign on it is turned back.
namespace chart {

inline constexpr float kScale = 35;  // interface units to one of the world

// From here on "MiniMap/" + index shows that map's ground plan.
void RegisterPictures();
Image Paint(const MapLayout& layout);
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
