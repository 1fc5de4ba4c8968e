#pragma once

#include <functional>
#include <map>

#include "platform/render/model/clip.h"
#include "platform/render/model/mesh.h"

struct ModelEntry;

// A model put together from its base and its pieces, shared by all that show it. Lengths are in world units.
class ModelData {
public:
    static constexpr size_t kMostBones = 24;

    struct Point {
        int bone = 0;
        Vec3 at{0};  // at rest
        float size = 0;
    };

    struct Effect {
        std::string particles;
        Point point;
    };

    // Null when there is no such model; one that is wrongly written throws a content::Error.
    static const ModelData* Find(std::string_view path);
    static std::vector<std::string> Paths();
    // The entry must outlive it.
    static ModelData Assemble(const ModelEntry& entry);

    // At rest. It is built when first asked for.
    const Mesh& mesh() const;
    float shadow_width() const { return _shadow_width; }
    const std::vector<Effect>& effects() const { return _effects; }
    const Point* FindPoint(std::string_view name) const;

    bool animated() const { return !_clips.empty(); }
    const Clip* FindClip(std::string_view name) const;
    // At rest when there is no clip.
    Pose Sample(const Clip* clip, float at_seconds) const;
    // For each bone, what takes a point on it from rest to the pose.
    std::vector<glm::mat4> Skin(const Pose& pose) const;

private:
    friend class ModelAssembler;

    struct Bone {
        std::string name;
        int parent = 0;
        Vec3 at{0}, turn{0}, scale{1};
        glm::mat4 from_rest{1};
    };

    struct Shape {
        const std::function<Solid(int seed)>* make;
        int seed;
        glm::mat4 matrix;
        Surface surface;
        std::optional<bool> outline;
    };

    std::vector<glm::mat4> PlaceBones(const Pose& pose) const;

    Vec3 _scale{1};
    float _shadow_width = 0;
    std::vector<Bone> _bones{{"root"}};
    std::vector<Shape> _shapes;
    std::vector<Effect> _effects;
    std::map<std::string, Point, std::less<>> _points;
    std::map<std::string, Clip, std::less<>> _clips;
    mutable std::optional<Mesh> _mesh;
};
