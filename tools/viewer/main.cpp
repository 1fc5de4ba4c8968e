// Renders models and particle effects to a contact sheet. See docs/models.md.

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <glm/trigonometric.hpp>

#include "platform/base/numbers.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/effects/particle_effect.h"
#include "platform/render/effects/particles.h"
#include "platform/render/model.h"
#include "platform/render/model/model_data.h"
#include "platform/render/renderer.h"
#include "platform/store/files.h"
#include "platform/system/engine.h"

namespace {

constexpr Color kBackdrop = Color::Hex(0x6f9458);
// Simulated seconds per engine step. Wait counts in whole steps of this, so poses don't depend on
// how fast the machine draws.
constexpr float kStep = 1.f / 60;
// Each cell is drawn twice as large and shrunk, to smooth its edges.
constexpr int kOversampling = 2;

struct Options {
    std::string output;
    std::vector<std::string> models, particles, clips{"Idle"};
    // Left empty, the times fall to TimesOr: 0 for a model, a moment chosen from its length for an
    // effect.
    std::vector<float> times, yaws{20};
    float pitch = 15;
    // 0 means no common scale: a model is then framed by its own bounds and an effect by a fixed
    // width.
    float span = 0;
    int size = 320;
    int columns = 5;
    bool portraits = false;
};

// A name that is no entry stands for every entry in the file or folder of that name.
std::vector<std::string> Expand(const std::vector<std::string>& names, bool (*exists)(std::string_view),
                                std::vector<std::string> (*all)()) {
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        const size_t before = paths.size();
        for (const std::string& path : exists(name) ? std::vector{name} : all()) {
            // The slash keeps "tree" from also matching "treehouse/oak". Names that overlap give
            // their shared paths twice.
            if (path == name || path.starts_with(name + "/")) paths.push_back(path);
        }
        // Tested per name, so a misspelt one fails even when others matched.
        if (paths.size() == before) throw FatalError(fmt::format("there is nothing named '{}'", name));
    }
    return paths;
}

// Collects finished cells in the order they are added, which is also their order on the sheet. It
// holds references to the options and the engine, so both must outlive it.
class Sheet {
public:
    Sheet(const Options& options, Engine& engine) : _options(options), _engine(engine) {}

    void AddModel(const std::string& path) {
        if (_options.portraits) {
            // Drawn at the oversampled size because AddCell halves it. Clips, times, yaws, pitch
            // and span play no part in a portrait.
            const int side = _options.size * kOversampling;
            return AddCell(path, renderer::RenderPortrait(path, Framing::Head, side, side));
        }
        const Bounds& bounds = ModelData::Find(path)->mesh().bounds();
        // The diagonal of the bounds plus a tenth, so the model fits at any yaw: a box of 3 by 4
        // by 12 has a diagonal of 13 and gets a span of 14.3.
        const float span = _options.span > 0 ? _options.span : glm::length(bounds.size()) * 1.1f;
        // With a common span the height looked at depends on the span alone, so models stand on
        // the same level from cell to cell. A span of 2 centres the view at 0.72.
        const float middle = _options.span > 0 ? span * 0.36f : bounds.centre().y;
        for (const std::string& clip : _options.clips) {
            for (const float time : TimesOr(0)) {
                for (const float yaw : _options.yaws) {
                    Object& subject = NewSubject(span, middle, yaw);
                    Animator* animator = subject.Add<Model>(path).animator();
                    Wait(0.5f);
                    // Jumping comes after the wait, as the steps would otherwise carry the clip
                    // past the time asked for.
                    if (animator) animator->Jump(clip, time);
                    AddCell(fmt::format("{} {} {}s {}°", path, clip, time, yaw), _engine.Screenshot());
                }
            }
        }
    }

    void AddParticles(const std::string& path) {
        const float span = _options.span > 0 ? _options.span : 1.3f;
        // By default 30% into the effect, but no later than 2 seconds: 1.2 for one of 4 seconds, 2
        // for one of 10.
        for (const float time : TimesOr(std::min(ParticleEffect::Find(path)->Seconds() * 0.3f, 2.f))) {
            // A fresh subject for each time, so the wait below counts from the effect's start. A
            // yaw of 180 leaves it unrotated.
            NewSubject(span, span * 0.15f, 180).Add<Particles>(path);
            Wait(time);
            AddCell(fmt::format("{} {:.2f}s", path, time), _engine.Screenshot());
        }
    }

    Image Compose() const {
        // Needs at least one cell, since columns is a divisor below. Render turns away a request
        // that names nothing.
        const int count = Saturate(_cells.size()), columns = std::min(_options.columns, count);
        // Rows round up: 7 cells in 5 columns make (7 + 4) / 5 = 2.
        const int rows = (count + columns - 1) / columns, side = _options.size;
        Image sheet(columns * side, rows * side, kBackdrop);
        // Image rows count upwards, so the first row of cells is pasted highest. With 2 rows of
        // 320 pixels, cell 0 lands at y 320 and cell 5 at y 0.
        for (int i = 0; i < count; ++i) sheet.Paste(i % columns * side, (rows - 1 - i / columns) * side, _cells[i]);
        return sheet;
    }

private:
    std::vector<float> TimesOr(float usual) const {
        return _options.times.empty() ? std::vector{usual} : _options.times;
    }

    // Camera and subject share one parent, so destroying it clears the last shot before the next
    // is built. The reference returned is good until the next call.
    Object& NewSubject(float span, float middle, float yaw) {
        if (_set) DestroyNow(*_set);
        _set = &scene::Root().AddChild();
        Object& eye = _set->AddChild();
        Camera& camera = eye.Add<Camera>();
        camera.field_of_view = 20;
        camera.lighting.background = kBackdrop;
        eye.rotation.x = _options.pitch;
        // Backs away along its own line of sight, so the rotation must be set first and the middle
        // stays centred at any pitch. Half of 20 degrees has a tangent of about 0.176, so a span
        // of 1 gives a distance of about 2.84.
        eye.position =
            Vec3(0, middle, 0) - eye.Forward() * span / (2 * std::tan(glm::radians(camera.field_of_view) / 2));
        Object& subject = _set->AddChild();
        subject.rotation.y = 180 - yaw;
        return subject;
    }

    // Rounds up to whole steps: 0.02 seconds takes two, 0 takes none.
    void Wait(float seconds) {
        for (float waited = 0; waited < seconds; waited += kStep) _engine.Step(kStep, false);
    }

    // The image must be at least kOversampling times the cell's size both ways.
    void AddCell(const std::string& caption, const Image& large) {
        const int index = Saturate(_cells.size());
        fmt::print("row {}, column {}: {}\n", index / _options.columns + 1, index % _options.columns + 1, caption);
        Image& cell = _cells.emplace_back(_options.size, _options.size);
        for (int y = 0; y < cell.height; ++y) {
            for (int x = 0; x < cell.width; ++x) {
                const auto at = [&](int right, int up) {
                    const Color pixel = large.Pixel(x * kOversampling + right, y * kOversampling + up);
                    // Laid over the backdrop before averaging, so the hidden colour of a clear
                    // pixel can't tint an edge.
                    return Mix(kBackdrop, pixel.WithAlpha(1), pixel.a);
                };
                // Averages a block of exactly 2 by 2, so another kOversampling would need more
                // samples here.
                cell.SetPixel(x, y, Mix(Mix(at(0, 0), at(1, 0), 0.5f), Mix(at(0, 1), at(1, 1), 0.5f), 0.5f));
            }
        }
    }

    const Options& _options;
    Engine& _engine;
    Ref<Object> _set;
    std::vector<Image> _cells;
};

void Render(const Options& options, const std::string& data_folder) {
    const int side = options.size * kOversampling;
    // The screen matches the oversampled cell, so a screenshot is the size AddCell expects.
    Engine engine({EngineOptions::Mode::Offscreen, "", data_folder, side, side}, [](Object&) {});
    const auto has_effect = [](std::string_view path) { return ParticleEffect::Find(path) != nullptr; };
    const auto models = Expand(options.models, renderer::HasModel, ModelData::Paths);
    const auto effects = Expand(options.particles, has_effect, ParticleEffect::Paths);
    if (models.empty() && effects.empty()) throw FatalError("name a model or a particle effect");

    Sheet sheet(options, engine);
    for (const std::string& path : models) sheet.AddModel(path);
    for (const std::string& path : effects) sheet.AddParticles(path);
    if (!files::Write(options.output, sheet.Compose().EncodePng())) throw FatalError("cannot write " + options.output);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app("Renders models and particle effects to a contact sheet. Lists are written with commas.");
    const auto list = [&](const char* name, auto& values, const char* help) {
        // One argument per flag, split at commas; otherwise a list would also swallow the OUT or
        // MODEL that follows it.
        app.add_option(name, values, help)->delimiter(',')->allow_extra_args(false);
    };
    app.add_option("OUT", options.output, "The PNG file to write")->required();
    app.add_option("MODEL", options.models, "Models, or whole files or folders of them");
    list("--particles", options.particles, "Particle effects, or whole files of them");
    list("--clip", options.clips, "Clips to pose the models in");
    list("--at", options.times, "Seconds into the clip or effect");
    list("--yaw", options.yaws, "Degrees turned from facing the viewer");
    app.add_option("--pitch", options.pitch, "Degrees looked down; the map's camera has 40");
    app.add_option("--span", options.span, "World units that a cell shows, to compare sizes");
    app.add_option("--size", options.size, "Pixels across a cell")->check(CLI::Range(16, 2048));
    app.add_option("--columns", options.columns, "Cells in a row")->check(CLI::PositiveNumber);
    app.add_flag("--portraits", options.portraits, "Show each model's head portrait");
    // Returns from main on bad arguments or --help, before there is a folder to remove.
    CLI11_PARSE(app, argc, argv);

    std::string data_folder = std::filesystem::temp_directory_path() / "vellmoor-viewer-XXXXXX";
    int status = 0;
    try {
        // Fills in the X's within the string itself, so data_folder then holds the real name.
        if (!mkdtemp(data_folder.data())) throw FatalError("cannot make a temporary folder");
        Render(options, data_folder);
    } catch (const FatalError& error) {
        fmt::print(stderr, "{}\n", error.what());
        status = 1;
    }
    // Reached after success and FatalError alike, once Render has returned and its engine is gone.
    std::filesystem::remove_all(data_folder);
    return status;
}
