/*
 * Builds flat-shaded triangle geometry on the CPU, then uploads and draws it. Solids, other meshes
 * and single triangles are appended to one vertex list, with separate index lists for opaque and
 * see-through triangles. Outlines are extra opaque triangles, wound the other way, whose vertices
 * carry a swell direction. Drawing uploads both index lists as one buffer, opaque part first, and
 * each draw call picks its range. Meets tests a line against the opaque list without touching the
 * GPU.
 */
#include "platform/render/model/mesh.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/base/numbers.h"
#include "platform/render/transform.h"

namespace {

constexpr Color kInk = Color::Hex(0x1d1719);
// A sharp corner must swell further than a flat face to leave the same line. The shader doubles what is stored.
constexpr float kLongestSwell = 2;

std::array<int8_t, 4> Pack(Vec3 v) {
    return {Truncate<int8_t>(v.x * 127), Truncate<int8_t>(v.y * 127), Truncate<int8_t>(v.z * 127), 0};
}

// Sums the cross products of the face's fan of triangles, so one degenerate triangle does not
// spoil the result. A face without area gives zero, which avoids dividing by zero.
Vec3 NormalOf(const std::vector<int>& face, const std::vector<Vec3>& points) {
    Vec3 sum(0);
    for (size_t i = 2; i < face.size(); ++i) {
        sum += glm::cross(points[face[i - 1]] - points[face[0]], points[face[i]] - points[face[0]]);
    }
    return sum == Vec3(0) ? sum : glm::normalize(sum);
}

// The shortest move, or near it, that takes a corner one unit out from each face that meets there.
Vec3 SwellOf(const std::vector<Vec3>& normals) {
    Vec3 swell(0);
    for (int round = 0; round < 8; ++round) {
        // Each step closes 30% of what is still missing towards one face. For a single face, eight
        // rounds reach 1 - 0.7^8, about 0.94 of the unit.
        for (const Vec3 normal : normals) swell += normal * (1 - glm::dot(swell, normal)) * 0.3f;
    }
    // Stores half the swell, so it fits the -1 to 1 range of a packed normal. A cube corner near
    // (1, 1, 1) becomes about (0.5, 0.5, 0.5); anything longer than 2 is cut to 2.
    return swell / std::max(glm::length(swell), kLongestSwell);
}

}  // namespace

Mesh::Mesh()
    : _geometry(sizeof(Vertex), {{gl::Attribute::Type::Float, 3, offsetof(Vertex, position)},
                                 {gl::Attribute::Type::SignedUnitByte, 4, offsetof(Vertex, normal)},
                                 {gl::Attribute::Type::UnitByte, 4, offsetof(Vertex, color)},
                                 {gl::Attribute::Type::UnitByte, 4, offsetof(Vertex, glow)}}) {}

uint32_t Mesh::AddVertex(Vec3 position, Vec3 normal, Color color, const Surface& surface, float height) {
    _bounds.Include(position);
    // Sway is scaled by height, so the foot of a solid stands still while its top moves fully.
    _vertices.push_back({position, Pack(normal), ToBytes(color), Truncate<uint8_t>(surface.glow * 255),
                         Truncate<uint8_t>(surface.sway * height * 255), 0, Saturate<uint8_t>(surface.bone)});
    return static_cast<uint32_t>(_vertices.size() - 1);
}

void Mesh::AddFan(const std::vector<uint32_t>& corners, bool translucent) {
    auto& indices = translucent ? _translucent : _opaque;
    // Corners 0, 1, 2, 3 become (0, 1, 2) and (0, 2, 3). This fills the face correctly when it is
    // convex.
    for (size_t i = 2; i < corners.size(); ++i) indices.insert(indices.end(), {corners[0], corners[i - 1], corners[i]});
}

void Mesh::Add(const Solid& solid, const glm::mat4& matrix, const Surface& surface) {
    Bounds own;
    for (const Vec3 point : solid.points) own.Include(point);
    std::vector<Vec3> points;
    std::vector<float> heights;
    for (const Vec3 point : solid.points) {
        points.push_back(Apply(matrix, point));
        // Height runs from 0 at the solid's bottom to 1 at its top, measured before the matrix so
        // that a turn does not change it. The floor on the divisor covers a solid with no height.
        heights.push_back((point.y - own.min.y) / std::max(own.size().y, 1e-6f));
    }
    const Color foot = surface.foot_color.value_or(surface.color);
    const bool translucent = surface.color.a < 1 || foot.a < 1;
    auto faces = solid.faces;
    // A mirroring matrix turns the winding round; reversing the corners keeps the faces and their
    // normals pointing outwards.
    if (glm::determinant(matrix) < 0) std::ranges::for_each(faces, std::ranges::reverse);

    std::vector<std::vector<Vec3>> normals_at(points.size());
    std::vector<uint32_t> corners;
    for (const auto& face : faces) {
        const Vec3 normal = NormalOf(face, points);
        corners.clear();
        for (const int i : face) {
            // Corners are not shared between faces, since each face needs its own normal to look
            // flat.
            corners.push_back(AddVertex(points[i], normal, Mix(foot, surface.color, heights[i]), surface, heights[i]));
            normals_at[i].push_back(normal);
        }
        AddFan(corners, translucent);
    }
    // The outline is opaque and would show through a see-through solid.
    if (!surface.outline || translucent) return;

    const auto first = static_cast<uint32_t>(_vertices.size());
    for (size_t i = 0; i < points.size(); ++i) {
        // Here one vertex per point is shared by its faces, so the swollen copy does not split
        // open at the edges.
        AddVertex(points[i], SwellOf(normals_at[i]), Mix(kInk, surface.color, 0.14f), surface, heights[i]);
        _vertices.back().outline = 255;
    }
    for (const auto& face : faces) {
        // Reversed corners turn the copy inside out.
        corners.assign(face.rbegin(), face.rend());
        for (uint32_t& corner : corners) corner += first;
        AddFan(corners, false);
    }
}

void Mesh::Add(const Mesh& other, const glm::mat4& matrix, Color tint) {
    const auto first = static_cast<uint32_t>(_vertices.size());
    // Normalised columns take the scale out, so normals and stored swells keep their length.
    const glm::mat3 turn(Normalised(matrix[0]), Normalised(matrix[1]), Normalised(matrix[2]));
    for (Vertex vertex : other._vertices) {
        vertex.position = Apply(matrix, vertex.position);
        vertex.normal = Pack(turn * Vec3(vertex.normal[0], vertex.normal[1], vertex.normal[2]) / 127.f);
        vertex.color = ToBytes(Color::Bytes(vertex.color[0], vertex.color[1], vertex.color[2], vertex.color[3]) * tint);
        // The bones of the other mesh mean nothing here, so its vertices go to bone 0.
        vertex.bone = 0;
        _bounds.Include(vertex.position);
        _vertices.push_back(vertex);
    }
    for (const uint32_t index : other._opaque) _opaque.push_back(first + index);
    for (const uint32_t index : other._translucent) _translucent.push_back(first + index);
}

void Mesh::AddTriangle(Vec3 a, Vec3 b, Vec3 c, Color color, float glow) {
    // The normal follows from the order of the corners, so swapping two of them flips the lighting
    // side.
    const Vec3 normal = Normalised(glm::cross(b - a, c - a));
    for (const Vec3 corner : {a, b, c}) {
        (color.a < 1 ? _translucent : _opaque).push_back(AddVertex(corner, normal, color, {.glow = glow}, 0));
    }
}

void Mesh::Upload() const {
    // The vertex count stands for the whole content. That works because meshes only grow, and
    // whatever adds indices adds vertices too; a change made in place would need its own signal.
    if (_geometry.uploaded() && _uploaded_vertices == _vertices.size()) return;
    std::vector<uint32_t> indices = _opaque;
    indices.insert(indices.end(), _translucent.begin(), _translucent.end());
    _geometry.Upload(_vertices, indices);
    _uploaded_vertices = _vertices.size();
}

void Mesh::DrawOpaque() const {
    Upload();
    _geometry.Draw(0, _opaque.size());
}

void Mesh::DrawTranslucent() const {
    Upload();
    _geometry.Draw(_opaque.size(), _translucent.size());
}

std::optional<float> Mesh::Meets(Vec3 from, Vec3 to) const {
    // The bounds rule out most misses before the loop over triangles.
    if (!_bounds.Entry(from, to)) return std::nullopt;
    const Vec3 way = to - from;
    std::optional<float> nearest;
    for (size_t i = 0; i + 2 < _opaque.size(); i += 3) {
        const Vec3 a = _vertices[_opaque[i]].position, b = _vertices[_opaque[i + 1]].position,
                   c = _vertices[_opaque[i + 2]].position;
        const Vec3 ab = b - a, ac = c - a, across = glm::cross(way, ac);
        const float det = glm::dot(ab, across);
        // The line runs along the triangle's plane, or has no length. The sign of `det` is not
        // tested, so both sides count.
        if (std::abs(det) < 1e-12f) continue;
        const Vec3 from_a = from - a;
        const float u = glm::dot(from_a, across) / det;
        if (u < 0 || u > 1) continue;
        const Vec3 up = glm::cross(from_a, ab);
        const float v = glm::dot(way, up) / det;
        if (v < 0 || u + v > 1) continue;
        const float share = glm::dot(ac, up) / det;
        // Shares outside 0 to 1 lie before `from` or beyond `to`. Outline triangles are in this
        // list too, but at the same positions as the faces, so they do not change the answer.
        if (share >= 0 && share <= 1 && (!nearest || share < *nearest)) nearest = share;
    }
    return nearest;
}
