#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/scene/scene.h"

// Owns the objects of the one scene and runs their hooks. Only the engine makes one; the game uses scene.h.
class Scene {
public:
    Scene();
    ~Scene();
    static Scene& Current();

    // Runs `build` on a fresh root, now and at every reload.
    void Build(Template build);
    void RunFrame(float real_seconds);
    void NotifyFocus(bool focused);
    void NotifyPause(bool paused);
    void NotifyQuit();

    Object& root() const { return *_root; }
    Object& MakeObject();
    void Enrol(Component& component);
    void DestroyLater(Object& object, double due);
    void DestroyNow(Object& object);
    void RequestReload() { _reload = true; }

    std::map<std::string, std::function<Template(std::string_view)>, std::less<>> templates;

private:
    struct Doomed {
        Ref<Object> object;
        double due;
    };

    void Clear();
    void StartWaiting();
    void RunHook(std::vector<Component*>& list, Component::Hook hook, void (Component::*call)());
    void Broadcast(const std::function<void(Component&)>& call);
    void Bury(Object& object);
    void DestroyDue();
    void FreeBuried();

    Template _build;
    Object* _root = nullptr;
    std::vector<std::unique_ptr<Object>> _objects, _buried;
    std::vector<Component*> _unstarted, _fixed, _frame, _late;
    std::vector<Doomed> _doomed;
    bool _reload = false;
};

// Runs game code. What it throws is logged, and the game carries on, unless it is a FatalError.
void RunGuarded(const std::function<void()>& code);

namespace timing {

void Reset();
void BeginFrame(float real_seconds);
// Enters the next fixed step that is due, or returns to the frame's time and answers false.
bool NextFixedStep();
uint64_t FrameCount();

}  // namespace timing
