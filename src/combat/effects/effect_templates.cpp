/*
 * Turns the entries of the effect library into scene templates. Reading an entry checks the names
 * it refers to and sorts it into one of two kinds: a plain look, or a skill effect with settings.
 * Build makes the object tree, and for a skill effect adds an EffectSingleTarget wired to the
 * nodes it will show, hide and look up. Registration exposes three folders under scene prefixes
 * and fills the shared slots of GlobalThings, whose instance must exist by then, with templates
 * that look up their entry when run.
 */
#include "combat/effects/effect_templates.h"

#include "combat/effects/effect_single_target.h"
#include "core/global_things.h"
#include "platform/audio/audio.h"
#include "platform/render/effects/marks.h"
#include "platform/render/effects/particle_effect.h"
#include "platform/render/effects/particles.h"
#include "platform/render/library.h"
#include "platform/render/model.h"
#include "platform/render/renderer.h"

namespace {

// Particle effects and models that show together: a name or a list of names.
struct Look {
    std::vector<std::string> paths;

    static Look Read(const content::Node& node) {
        Look look{node.is_list() ? node.As<std::vector<std::string>>() : std::vector{node.As<std::string>()}};
        for (const std::string& path : look.paths) {
            if (!IsModel(path) && !ParticleEffect::Find(path))
                node.Fail("there is no particle effect or model '" + path + "'");
        }
        return look;
    }

    // A particle effect wins when a model has the same name.
    static bool IsModel(const std::string& path) { return !ParticleEffect::Find(path) && renderer::HasModel(path); }

    void AddTo(Object& object) const {
        for (const std::string& path : paths) {
            if (IsModel(path)) {
                object.AddChild().Add<Model>(path).casts_shadow = false;
            } else {
                object.Add<Particles>(path);
            }
        }
    }
};

struct Band {
    float width, seconds;
    Color color;

    // Widths are written in hundredths of a unit: 25 is read as 0.25. `seconds` matters to the
    // trail; beams use the width and colour alone.
    static Band Read(const content::Node& node) {
        return {node.Get<float>("width") / 100, node.Get("seconds", 0.15f), node.Get<Color>("color")};
    }
};

// An entry of content/effects/; docs/battles.md explains the fields.
struct EffectDefine {
    std::optional<EffectSettings> settings;
    Look body, wake, end, over;
    std::optional<Band> trail;
    std::vector<Band> beams;
    std::optional<Color> tint;
    float scale = 1;
    float seconds = 0;

    static EffectDefine Read(const content::Node& node) {
        EffectDefine effect;
        node.Optional("show", effect.body);
        node.Optional("scale", effect.scale);
        if (const auto tint = node.Find("tint")) effect.tint = tint->As<Color>();
        // `duration` decides the kind of entry. Without it, `settings` stays empty and fields such
        // as `wake` and `beams` are not read. With it, `seconds` is not read and stays 0, so Build
        // leaves the removal to EffectSingleTarget.
        if (!node.Find("duration")) {
            node.Optional("seconds", effect.seconds);
            return effect;
        }
        effect.settings = ReadSettings(node);
        node.Optional("wake", effect.wake);
        node.Optional("end", effect.end);
        node.Optional("over", effect.over);
        node.Optional("beams", effect.beams);
        if (const auto trail = node.Find("trail")) effect.trail = trail->As<Band>();
        return effect;
    }

    static EffectSettings ReadSettings(const content::Node& node) {
        // The presence of the field counts, not its value: writing out the default speed of 1.8
        // still turns a standing effect into a flight.
        EffectSettings settings{._fly_or_static = node.Find("speed") || node.Find("beams")};
        node.Optional("place", settings._pos_type);
        node.Optional("duration", settings._duration);
        node.Optional("wait", settings._fixed_delay);
        node.Optional("follow", settings._is_follow);
        node.Optional("reverse", settings._reverse_fly);
        node.Optional("speed", settings._speed);
        node.Optional("linger", settings._destroy_delay);
        node.Optional("each_time", settings._multi_instance);
        node.Optional("sound", settings._sound_name);
        if (node.Find("sound") && !audio::Exists("sounds/skill/" + settings._sound_name))
            node.Fail("there is no such sound");
        return settings;
    }

    void Build(Object& object) const {
        object.name = "effect";
        Object& show = object.AddChild("Show");
        show.scale = Vec3(scale);
        Object& shape = show.AddChild("Body");
        body.AddTo(shape);
        // Draw and End do not exist yet, so the tint reaches the body and leaves the wake and the
        // arrival in their own colours.
        if (tint) {
            for (Tintable* part : shape.GetAllBelow<Tintable>()) part->SetColor(*tint);
        }
        if (seconds > 0) Destroy(object, seconds);
        if (!settings) return;

        auto& effect = object.Add<EffectSingleTarget>(*settings);
        effect._show = &show;
        effect._hit_hide = &shape;
        // Hidden until ShowUp has waited out its delays; a look without settings returned above
        // and shows at once.
        show.SetActive(false);
        if (settings->_fly_or_static) BuildFlight(effect, show);
    }

    // OnMoveOver finds "Draw" and "End" by these names, so both places must change together.
    void BuildFlight(EffectSingleTarget& effect, Object& show) const {
        Object& draw = show.AddChild("Draw");
        if (trail) draw.Add<Trail>(trail->width, trail->seconds, trail->color).glow = 0.3f;
        wake.AddTo(draw);
        Object& arrival = show.AddChild("End");
        arrival.SetActive(false);
        end.AddTo(arrival);
        // The lambda keeps `this`, so the define has to outlive the effects built from it; it
        // belongs to the static library.
        if (!over.paths.empty()) effect._over_obj = [this](Object& object) { over.AddTo(object); };
        for (const Band& beam : beams) {
            Line& line = show.AddChild().Add<Line>(beam.width, beam.color);
            // AimBeam writes the second point, so it must exist beforehand.
            line.points.resize(2, Vec3(0));
            // The first beam becomes _line, whose presence makes ShowUp aim a beam instead of
            // starting a flight.
            effect._line ? void(effect._line_additional.push_back(&line)) : void(effect._line = &line);
        }
    }
};

Library<EffectDefine>& Effects() {
    static Library<EffectDefine> effects("effects");
    return effects;
}

Template FindEffect(const std::string& path) {
    const EffectDefine* effect = Effects().Find(path);
    return effect ? Template([effect](Object& object) { effect->Build(object); }) : nullptr;
}

// Its file is not read until the effect is first made.
Template LazyEffect(std::string path) {
    // The lookup runs on every call; an unknown path logs an error and leaves the object as it
    // was.
    return [path](Object& object) {
        const Template found = FindEffect(path);
        found ? found(object) : LogError("there is no effect '{}'", path);
    };
}

// The array's size sets the count: three slots with the stem "drop" become common/drop0 to
// common/drop2.
template <size_t N>
void FillNumbered(std::array<Template, N>& templates, std::string_view stem) {
    for (size_t i = 0; i < N; ++i) templates[i] = LazyEffect(fmt::format("common/{}{}", stem, i));
}

}  // namespace

void RegisterEffectTemplates() {
    // The scene prefix need not match the folder: "Effects/x" is served from "states/x".
    for (const auto& [prefix, file] :
         {std::pair{"skills/", "skills/"}, {"common/", "common/"}, {"Effects/", "states/"}}) {
        scene::AddTemplates(
            prefix, [file = std::string(file)](std::string_view name) { return FindEffect(file + std::string(name)); });
    }

    constexpr std::pair<Template GlobalThings::*, const char*> kShared[] = {
        {&GlobalThings::_map_hit_effect, "map_hit"},
        {&GlobalThings::_map_kill_effect, "map_kill"},
        {&GlobalThings::_map_dash_effect, "dash"},
        {&GlobalThings::_xrz_kill_effect, "cactus_kill"},
        {&GlobalThings::_effect_zibao, "self_destruct"},
        {&GlobalThings::_ground_explode_effect, "ground_burst"},
        {&GlobalThings::_addhp_effect, "gain_life"},
        {&GlobalThings::_addmp_effect, "gain_mana"},
        {&GlobalThings::_addanger_effect, "anger_pop"},
        {&GlobalThings::_add_exp_effect, "gain_experience"},
        {&GlobalThings::_levelup_effect, "level_up_overhead"},
        {&GlobalThings::_level_up_effect, "level_up"},
    };
    GlobalThings& things = *GlobalThings::Instance();
    for (const auto& [field, name] : kShared) things.*field = LazyEffect(std::string("common/") + name);
    things._tianxin_arrows = {LazyEffect("skills/ice_arrow"), LazyEffect("skills/shadow_arrow")};
    FillNumbered(things._drop_effects_normal, "drop");
    FillNumbered(things._drop_effects_orange, "drop_orange");
    FillNumbered(things._drop_effects_red, "drop_red");
    FillNumbered(things._drop_effects_mohun, "drop_soul");
}

// Takes library paths, so the "Effects/" prefix is not translated here. The pointer leads into the
// library's own entry and is not the caller's to free.
const EffectSettings* FindEffectSettings(const std::string& path) {
    const EffectDefine* effect = path.empty() ? nullptr : Effects().Find(path);
    return effect && effect->settings ? &*effect->settings : nullptr;
}

std::vector<std::string> EffectTemplatePaths() {
    std::vector<std::string> paths = Effects().Paths();
    // Undoes the folder mapping of RegisterEffectTemplates, so that the paths match the names the
    // scene uses.
    for (std::string& path : paths) path = ReplaceAll(path, "states/", "Effects/");
    return paths;
}
