/*
 * Drives the scene frame by frame and owns its objects. RunFrame sets the clock, then runs fixed
 * steps, frame hooks, routines, tweens, physics settling and late hooks in that order, and
 * destroys and frees last. New components wait in `_unstarted` until StartWaiting calls their
 * OnStart, and RunHook passes over those not yet started. Destroyed objects move from `_objects`
 * to `_buried` and keep their memory until FreeBuried, so raw pointers to them hold until then.
 */
#include "platform/scene/scene_runner.h"

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/routine/routine_task.h"
#include "platform/tween/tween.h"

namespace {

Scene* current = nullptr;

}  // namespace

void RunGuarded(const std::function<void()>& code) {
    try {
        code();
    } catch (const FatalError&) {
        // Handlers are tried in order, so this one must stand before the general one to let a
        // FatalError through.
        throw;
    } catch (const std::exception& failure) {
        LogError("{}", failure.what());
    }
}

Scene::Scene() {
    timing::Reset();
    current = this;
    _root = &MakeObject();
}

Scene::~Scene() {
    Clear();
    current = nullptr;
}

Scene& Scene::Current() {
    if (!current) throw std::logic_error("there is no scene without an engine");
    return *current;
}

void Scene::Build(Template build) {
    _build = std::move(build);
    _build(*_root);
}

void Scene::Clear() {
    while (!_root->children().empty()) DestroyNow(*_root->children().back());
    DestroyNow(*_root);
    _doomed.clear();
    templates.clear();
    tween::StopAll();
    FreeBuried();
}

void Scene::RunFrame(float real_seconds) {
    timing::BeginFrame(real_seconds);
    StartWaiting();
    while (timing::NextFixedStep()) {
        RunHook(_fixed, Component::kFixedStep, &Component::OnFixedStep);
        RunGuarded(physics::Step);
        StartWaiting();
    }
    RunHook(_frame, Component::kFrame, &Component::OnFrame);
    RoutineTask::ResumeDue();
    tween::Advance();
    physics::Settle();
    // A component enrolled by OnFrame, a routine or a tween starts here, in time for this frame's
    // late pass.
    StartWaiting();
    RunHook(_late, Component::kLateFrame, &Component::OnLateFrame);
    RoutineTask::ResumeAtEndOfFrame();
    StartWaiting();
    DestroyDue();
    FreeBuried();

    // The flag is cleared before the rebuild, so a reload requested while building waits for the
    // end of the next frame.
    if (std::exchange(_reload, false)) {
        Clear();
        _root = &MakeObject();
        _build(*_root);
    }
}

void Scene::StartWaiting() {
    // OnStart may enrol more components; the index loop copes with the growing vector and starts
    // them in the same pass.
    for (size_t i = 0; i < _unstarted.size(); ++i) {
        Component& component = *_unstarted[i];
        if (!component._running || component._started) continue;
        component._started = true;
        RunGuarded([&] { component.OnStart(); });
    }
    _unstarted.clear();
}

void Scene::RunHook(std::vector<Component*>& list, Component::Hook hook, void (Component::*call)()) {
    // The count is taken first, so what enrols during the pass is left for the next one. Nothing
    // is erased until the loop is over, which keeps the indices right.
    for (size_t i = 0, count = list.size(); i < count; ++i) {
        Component& component = *list[i];
        if (component._running && component._started) RunGuarded([&] { (component.*call)(); });
    }
    std::erase_if(list, [hook](const Component* component) { return !(component->_hooks & hook); });
}

void Scene::Broadcast(const std::function<void(Component&)>& call) {
    // The list is gathered before the first call, so a call may change the tree; `_running` is
    // tested again just before each one.
    for (Component* component : _root->GetAllBelow<Component>()) {
        if (component->_running) RunGuarded([&] { call(*component); });
    }
}

void Scene::NotifyFocus(bool focused) {
    Broadcast([=](Component& component) { component.OnFocus(focused); });
}

void Scene::NotifyPause(bool paused) {
    Broadcast([=](Component& component) { component.OnPause(paused); });
}

void Scene::NotifyQuit() {
    Broadcast([](Component& component) { component.OnQuit(); });
}

Object& Scene::MakeObject() {
    Object& object = *_objects.emplace_back(std::make_unique<Object>());
    object._scene_slot = _objects.size() - 1;
    return object;
}

// A component joins when it first runs, so that the lists hold nothing of a dialog that was never opened.
void Scene::Enrol(Component& component) {
    // It waits again at each call, since StartWaiting drops a component that is not running
    // without starting it. The hook lists take it only once.
    _unstarted.push_back(&component);
    if (std::exchange(component._enrolled, true)) return;
    for (auto* list : {&_fixed, &_frame, &_late}) list->push_back(&component);
}

void Scene::DestroyLater(Object& object, double due) {
    _doomed.push_back({&object, due});
}

void Scene::DestroyDue() {
    for (size_t i = 0; i < _doomed.size(); ++i) {
        if (_doomed[i].object && _doomed[i].due <= timing::Now()) DestroyNow(*_doomed[i].object);
    }
    std::erase_if(_doomed, [](const Doomed& doomed) { return !doomed.object; });
}

void Scene::DestroyNow(Object& object) {
    // Marked before any game code runs, so an OnDestroy that destroys the same object again
    // returns here.
    if (std::exchange(object._dying, true)) return;
    object.RefreshActive();
    Bury(object);
}

void Scene::Bury(Object& object) {
    object._dying = true;
    for (size_t i = 0; i < object._components.size(); ++i) RunGuarded([&] { object._components[i]->OnDestroy(); });
    while (!object._children.empty()) {
        Object& child = *object._children.back();
        if (child._dying) {
            child.Detach();  // its own OnDestroy is what destroys this object
        } else {
            Bury(child);
        }
    }
    for (const auto& component : object._components) component->Retire();
    object.Retire();
    object.Detach();

    // The last object fills the gap, so removal needs no shifting. Of five objects, burying slot 1
    // moves the one in slot 4 there and sets its `_scene_slot` to 1.
    const size_t slot = object._scene_slot;
    std::swap(_objects[slot], _objects.back());
    _objects[slot]->_scene_slot = slot;
    _buried.push_back(std::move(_objects.back()));
    _objects.pop_back();
}

void Scene::FreeBuried() {
    RoutineTask::FreeEnded();
    if (_buried.empty()) return;
    // The lists hold raw pointers, and alive() reads the component, so they are purged before the
    // memory goes.
    for (auto* list : {&_unstarted, &_fixed, &_frame, &_late}) {
        std::erase_if(*list, [](const Component* component) { return !component->alive(); });
    }
    _buried.clear();
}
