#pragma once

#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "platform/base/math.h"
#include "platform/render/bounds.h"
#include "platform/render/drawable.h"

class Animator;
class ModelData;

// Shows a model of content/models/ (docs/models.md). It faces its object's +z and fades with its alpha.
//
//     body.Add<Model>("heroes/zhao_yun").animator()->SetTrigger("Attack");
class Model : public Drawable, public Tintable {
public:
    // A path that names no model logs an error, and shows nothing.
    explicit Model(std::string path);

    bool casts_shadow = true;

    const std::string& path() const { return _path; }
    // Null for a model without clips.
    Animator* animator() const { return _animator; }
    // To its highest point at rest, in its object's units.
    float Height() const;
    // Around it at rest, in its object's units; empty for a path that names no model.
    Bounds RestBounds() const;

    // A child object that keeps to one of the model's named points; null when there is no such point.
    Object* Point(std::string_view name);

    // Multiplies the model's own colours.
    Color color() const override { return _tint; }
    void SetColor(Color color) override { _tint = color; }
    // Takes on the colour, as strongly as its alpha says, and fades back.
    void Flash(Color color = kWhite, float game_seconds = 0.2f);

    void Draw(DrawList& list, const glm::mat4& matrix, float alpha) const override;

private:
    struct Attachment {
        Ref<Object> object;
        int bone;
        Vec3 at_rest;
    };

    void OnCreate() override;
    void OnLateFrame() override;
    Object& Attach(std::string name, int bone, Vec3 at_rest);

    std::string _path;
    const ModelData* _data;
    Animator* _animator = nullptr;
    std::vector<Attachment> _attachments;
    Color _tint = kWhite;
    Color _flash = kClear;
    double _flash_began = 0;
    float _flash_seconds = 1;
};
