/*
 * Puts an assembled model on screen for one scene object. The constructor looks up the model's
 * data, and OnCreate adds an animator and the particle children that the data asks for. Points and
 * particles both become child objects in one attachment list, which OnLateFrame moves along with
 * the bones. Draw culls, then hands mesh, skin, tint and flash to the draw list. Without data
 * there is nothing to attach or draw, and the sizes come back as zero or empty.
 */
#include "platform/render/model.h"

#include <algorithm>

#include "platform/render/animator.h"
#include "platform/render/draw_list.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model/model_data.h"
#include "platform/render/transform.h"
#include "platform/scene/scene.h"

Model::Model(std::string path) : _path(std::move(path)), _data(ModelData::Find(_path)) {
    if (!_data) LogError("there is no model '{}'", _path);
}

void Model::OnCreate() {
    if (!_data) return;
    if (_data->animated()) _animator = &object().Add<Animator>(*_data);
    for (const auto& [particles, point] : _data->effects()) {
        Object& source = Attach(particles, point.bone, point.at);
        source.scale = Vec3(point.size);
        source.Add<Particles>(particles);
    }
}

float Model::Height() const {
    return _data ? std::max(_data->mesh().bounds().max.y, 0.f) : 0;
}

Bounds Model::RestBounds() const {
    return _data ? _data->mesh().bounds() : Bounds();
}

Object* Model::Point(std::string_view name) {
    for (const Attachment& attachment : _attachments) {
        // A child that is gone leaves an empty reference here, so asking for its name again makes
        // a new one.
        if (attachment.object && attachment.object->name == name) return attachment.object;
    }
    const ModelData::Point* point = _data ? _data->FindPoint(name) : nullptr;
    return point ? &Attach(std::string(name), point->bone, point->at) : nullptr;
}

Object& Model::Attach(std::string name, int bone, Vec3 at_rest) {
    Object& child = object().AddChild(std::move(name));
    child.position = at_rest;
    _attachments.push_back({&child, bone, at_rest});
    return child;
}

void Model::OnLateFrame() {
    if (!_animator) return;
    std::vector<glm::mat4> skin;
    for (const auto& [follower, bone, at_rest] : _attachments) {
        // A point on no bone stays still, whatever a clip does to the whole figure.
        if (bone == 0 || !follower) continue;
        // The skin is worked out once per frame, and not at all when no attachment sits on a
        // moving bone.
        if (skin.empty()) skin = _data->Skin(_animator->CurrentPose());
        // Starts from the rest position each time, so errors do not add up; the child's own turn
        // is left alone.
        follower->position = Apply(skin[bone], at_rest);
    }
}

void Model::Flash(Color color, float game_seconds) {
    _flash = color;
    _flash_began = timing::Now();
    _flash_seconds = std::max(game_seconds, 1e-3f);
}

void Model::Draw(DrawList& list, const glm::mat4& matrix, float alpha) const {
    if (!_data) return;
    const Mesh& mesh = _data->mesh();
    // A pose may reach well outside the model at rest.
    const Vec3 reach(_animator ? glm::length(mesh.bounds().size()) / 2 : _data->shadow_width() / 2);
    if (!list.Sees({mesh.bounds().min - reach, mesh.bounds().max + reach}, matrix)) return;

    // Runs from 1 down past 0: 0.05 s into a 0.2 s flash it is 0.75. The clamp below keeps a
    // finished flash at nothing.
    const float flash_left = 1 - static_cast<float>(timing::Now() - _flash_began) / _flash_seconds;
    DrawList::Item item{&mesh, matrix, _tint.WithAlpha(_tint.a * alpha),
                        _flash.WithAlpha(_flash.a * std::clamp(flash_left, 0.f, 1.f))};
    Vec3 foot(0);
    if (_animator) {
        item.skin = _data->Skin(_animator->CurrentPose());
        // The shadow follows the root bone sideways but stays at the object's own height when a
        // clip lifts the figure.
        foot = Apply(item.skin[0], foot) * Vec3(1, 0, 1);
    }
    if (casts_shadow) list.AddShadow(Apply(matrix, foot), _data->shadow_width() * ScaleOf(matrix), item.tint.a);
    list.Add(std::move(item));
}
