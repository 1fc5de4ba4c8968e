#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <set>

#include "app/game_scene.h"
#include "core/data_control.h"
#include "items/storage/material_bag.h"
#include "monkey.h"
#include "support/item_census.h"

namespace {

// What the player owns, as the save should hold it: every item wherever it lies (but on the ground), every stack of
// materials, and the currencies. A word and a count a part, sorted.
std::string Holdings(std::set<uint64_t>& named, std::string& names) {
    std::vector<std::string> doubles;
    std::map<std::string, double> parts;
    for (const auto& [item, count] : TakeCensus(doubles, false)) {
        parts[fmt::format("{:x}", item)] = count;
        if (named.insert(item).second) names += fmt::format("N {:x} {}\n", item, NameOf(item));
    }
    for (const auto& stack : MaterialBag::Instance()->GetItems()) {
        if (!IsGem(stack->_type) && !IsHunZhu(stack->_type))
            parts[fmt::format("{}*{}", EnumName(stack->_type), stack->_star)] += stack->_count;
    }
    for (const std::string& where : doubles) parts["twice:" + where] += 1;
    const DataControl& data = *DataControl::Instance();
    parts["gold"] = data.GetGold();
    parts["diamonds"] = data.GetDiamond();
    parts["scrolls"] = data.GetSkillScrollCount();
    parts["artifact_pieces"] = data.GetArtifactPieceCount();
    std::string text;
    for (const auto& [part, count] : parts) text += fmt::format(" {}={}", part, count);
    return text;
}

// Runs last among the late hooks of a frame, just before the frame is saved.
class LateHook : public Component {
public:
    LateHook(std::function<void()> built, std::function<void()> late)
        : _built(std::move(built)), _late(std::move(late)) {}

private:
    void OnCreate() override { _built(); }
    void OnLateFrame() override { _late(); }
    std::function<void()> _built, _late;
};

class CensusLog {
public:
    explicit CensusLog(const std::string& path)
        : _file(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
        if (_file < 0) throw DriveFailure("cannot write {}", path);
    }
    CensusLog(const CensusLog&) = delete;
    ~CensusLog() { close(_file); }

    // The bags are read in the first frame of a scene, at a start or after the scene is built again.
    void Started() { _starting = true; }
    void Built() { _fresh = true; }
    void FrameEnding() {
        _fresh = false;
        if (std::exchange(_starting, false)) return Write('L', _last = Take());
        if (std::string now = Take(); now != _last) Write('P', _last = std::move(now));
    }
    void FrameOver() {
        // What changed after the late hooks is caught here, a little too late for a kill at just that moment.
        if (!_fresh) FrameEnding();
        if (std::exchange(_pending, false)) WriteLine("D\n");
    }

private:
    std::string Take() { return Holdings(_named, _names); }
    void Write(char kind, const std::string& holdings) {
        _pending = kind == 'P';
        WriteLine(std::exchange(_names, {}) + kind + holdings + '\n');
    }
    void WriteLine(const std::string& line) const {
        if (write(_file, line.data(), line.size()) != std::ssize(line)) throw DriveFailure("the census is not written");
    }

    int _file;
    std::string _last, _names;
    std::set<uint64_t> _named;
    bool _pending = false, _starting = false, _fresh = false;
};

}  // namespace

void WatchHoldings(Driver& driver, const std::string& path) {
    static std::unique_ptr<CensusLog> census;
    census = std::make_unique<CensusLog>(path);
    driver.scene = [](Object& root) {
        BuildGameScene(root);
        root.AddChild("census").Add<LateHook>([] { census->Built(); }, [] { census->FrameEnding(); });
    };
    driver.after_start = [] { census->Started(); };
    driver.after_step = [] { census->FrameOver(); };
}
