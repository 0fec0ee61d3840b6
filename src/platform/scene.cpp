#include "platform/scene.h"

#include <algorithm>

#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene_file.h"
#include "platform/tween.h"

namespace platform {

Scene::Scene(std::string name)
    : name_(std::move(name)),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      tweens_(std::make_unique<TweenEngine>()) {}

Scene::~Scene() {
  // Ends everything of the scene: sequences and timed calls first, so that nothing of it runs
  // while the objects go, then every object with its components' onDestroy.
  tweens_->killAll();
  timers_.clear();
  auto roots = roots_;
  for (auto& root : roots) destroyNow(*root);
  roots_.clear();
  pendingStart_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(std::move(name), this);
  GameObject& ref = *object;
  if (parent) {
    parent->children_.push_back(std::move(object));
    ref.parent_ = parent;
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

GameObject* Scene::instantiate(std::string_view templatePath, GameObject* parent) {
  LoadFileScope file{std::string(templatePath)};
  const nlohmann::json* entry = loadTemplate(templatePath);
  if (!entry) {
    logWarning("no template \"" + std::string(templatePath) + "\"");
    return nullptr;
  }
  return &buildObjectTree(*this, *entry, parent);
}

namespace {

GameObject* findIn(const std::vector<std::shared_ptr<GameObject>>& list, std::string_view name) {
  for (const auto& o : list) {
    if (!o->activeSelf() || o->isDestroyed()) continue;
    if (o->name() == name) return o.get();
    if (GameObject* found = findIn(o->children(), name)) return found;
  }
  return nullptr;
}

void visitAll(const std::vector<std::shared_ptr<GameObject>>& list,
              const std::function<void(GameObject&)>& visit) {
  for (const auto& o : list) {
    visit(*o);
    visitAll(o->children(), visit);
  }
}

}  // namespace

GameObject* Scene::find(std::string_view name) const { return findIn(roots_, name); }

GameObject* Scene::findIncludingInactive(std::string_view name) const {
  GameObject* found = nullptr;
  visitAll(roots_, [&](GameObject& o) {
    if (!found && !o.isDestroyed() && o.name() == name) found = &o;
  });
  return found;
}

void Scene::forEachObject(const std::function<void(GameObject&)>& visit) const { visitAll(roots_, visit); }

void Scene::activateTogether(const std::vector<std::pair<GameObject*, bool>>& objects) {
  for (const auto& [object, active] : objects) {
    if (object->active_ != active) object->stir();
    object->active_ = active;
    object->activationChanged();
  }
  for (const auto& [object, active] : objects)
    if (active && object->activeInHierarchy()) object->wakeComponents();
}

void Scene::destroy(GameObject& object) {
  if (object.destroyed_) return;
  object.destroyed_ = true;
  pendingDestroy_.push_back(object.weak_from_this());
}

Camera* Scene::mainCamera() const {
  // Asked for by every piece every tick. A scene has one main camera, so the one found last
  // stands while it is still there, active, enabled and main.
  // The object is checked first: while it lives, its camera is there if getComponent finds it.
  if (mainCamera_ && !mainCameraObject_.expired() && mainCameraOwner_->activeInHierarchy() &&
      mainCameraOwner_->getComponent<Camera>() == mainCamera_ && mainCamera_->isMain() &&
      mainCamera_->enabled())
    return mainCamera_;
  Camera* found = nullptr;
  std::function<void(const std::vector<std::shared_ptr<GameObject>>&)> walk =
      [&](const std::vector<std::shared_ptr<GameObject>>& list) {
        for (const auto& o : list) {
          if (found || !o->activeSelf()) continue;
          if (auto* cam = o->getComponent<Camera>(); cam && cam->isMain() && cam->enabled()) {
            found = cam;
            return;
          }
          walk(o->children());
        }
      };
  walk(roots_);
  mainCamera_ = found;
  mainCameraOwner_ = found ? &found->gameObject() : nullptr;
  mainCameraObject_ = refTo(mainCameraOwner_);
  return found;
}

GameObject* Scene::mainCameraObject() const {
  Camera* cam = mainCamera();
  return cam ? &cam->gameObject() : nullptr;
}

void Scene::schedule(Component& component, std::string method, float delaySeconds) {
  timers_.push_back({&component, component.gameObject().weak_from_this(), std::move(method),
                     time_ + std::max(0.0, static_cast<double>(delaySeconds)), timerOrder_++});
}

void Scene::cancelScheduled(const Component& component) {
  std::erase_if(timers_, [&](const TimedCall& t) { return t.component == &component; });
}

void Scene::registerComponent(Component& component) {
  pendingStart_.push_back(&component);
  startsDue_ = true;
}

void Scene::unregisterComponent(const Component& component) {
  std::erase(pendingStart_, &component);
  cancelScheduled(component);
}

void Scene::startPendingComponents() {
  // A component becomes ready only through what sets startsDue_; nothing did since the last
  // pass, so it would find none.
  if (!startsDue_) return;
  startsDue_ = false;
  // Components added while others start are started in the next tick, like those added
  // during updates. Components are only deleted in finishFrame(), so the batch stays valid.
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  std::vector<Component*> notReady;
  for (size_t i = 0; i < batch.size(); ++i) {
    Component* c = batch[i];
    if (!c->isActiveAndEnabled() || c->gameObject().isDestroyed()) {
      notReady.push_back(c);
      continue;
    }
    c->started_ = true;
    guardedCall([c] { return c->typeName() + ".start"; }, [c] { c->start(); });
  }
  pendingStart_.insert(pendingStart_.begin(), notReady.begin(), notReady.end());
}

bool Scene::updateSubtree(GameObject& object) {
  // Inactive or going: nothing to update. Activating it stirs its parents.
  if (!object.activeSelf() || object.isDestroyed()) return true;
  // Only the components that may have an update are visited. One attached by an update is
  // started in the next tick, so the list gathered before this loop misses nothing; it is
  // gathered again once a component was attached, deleted or found to have no update.
  if (object.updatersStale_) object.collectUpdaters();
  const size_t count = object.updaters_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = i == 0 ? object.firstUpdater_ : object.updaters_[i];
    if (!c->started_ || !c->enabled_ || c->removed_) continue;
    guardedCall([c] { return c->typeName() + ".update"; }, [c] { c->update(); });
    if (c->hasNoUpdate_) object.updatersStale_ = true;
  }
  bool quiet = count == 0;
  if (!object.children_.empty()) quiet = updateEach(object.children_, &object) && quiet;
  // Whatever ran meanwhile ran in an update below this object, which then is not quiet: a
  // stir during the walk cannot be lost here.
  object.quiet_ = quiet;
  return quiet;
}

bool Scene::updateEach(const std::vector<std::shared_ptr<GameObject>>& list, const GameObject* parent) {
  // The objects in the list as the updates begin: an update may create or reparent some. The
  // list is taken onto one stack shared by every level, not copied with its shared pointers;
  // no object is freed before finishFrame(), so the plain pointers stay valid.
  const size_t from = updateStack_.size();
  // Each object is read for the first time in a tick here: asked for all at once, the reads
  // from memory overlap instead of waiting one after the other (a tower's pieces).
  for (const auto& o : list) {
    __builtin_prefetch(o.get());
    updateStack_.push_back(o.get());
  }
  const size_t to = updateStack_.size();
  // A quiet object (nothing to update in it or under it) is passed over. One that moved to
  // another parent meanwhile is that parent's.
  bool quiet = true;
  for (size_t i = from; i < to; ++i)
    if (GameObject* o = updateStack_[i]; o->parent_ == parent && !o->quiet_)
      quiet = updateSubtree(*o) && quiet;
  updateStack_.resize(from);
  return quiet;
}

void Scene::updateComponents() { updateEach(roots_, nullptr); }

void Scene::advanceTimers(float dt) {
  time_ += dt;
  while (true) {
    auto due = std::min_element(timers_.begin(), timers_.end(), [](const TimedCall& a, const TimedCall& b) {
      return a.dueTime != b.dueTime ? a.dueTime < b.dueTime : a.order < b.order;
    });
    if (due == timers_.end() || due->dueTime > time_ + 1e-9) break;
    TimedCall call = *due;
    timers_.erase(due);
    // A component removed earlier in this tick is deleted only at its end; it gets no calls.
    if (call.owner.expired() || call.component->removed_) continue;
    if (!call.component->callMethod(call.method))
      logWarning("timed call of unknown method " + call.component->typeName() + "." + call.method);
  }
}

void Scene::destroyNow(GameObject& object) {
  // Children first, then this object's own components.
  auto kids = object.children_;
  for (auto& child : kids) destroyNow(*child);
  // By index: an onDestroy may add a component to its own object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* comp = object.components_[i].get();
    if (comp->awoken_ && !comp->removed_)
      guardedCall([comp] { return comp->typeName() + ".onDestroy"; }, [comp] { comp->onDestroy(); });
    comp->removed_ = true;
    object.lookupCache_.clear();
    ++object.componentsVersion_;
  }
  tweens_->killFor(object);
  std::shared_ptr<GameObject> keep = object.shared_from_this();
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  object.parent_ = nullptr;
  object.transformChanged();
  object.activationChanged();
}

void Scene::finishFrame() {
  std::vector<ObjectRef> removals;
  removals.swap(pendingComponentRemoval_);
  for (auto& ref : removals)
    if (auto o = ref.lock()) o->purgeRemovedComponents();

  // Destroying may queue more destruction (onDestroy handlers); work until none is left.
  while (!pendingDestroy_.empty()) {
    std::vector<ObjectRef> batch;
    batch.swap(pendingDestroy_);
    for (auto& ref : batch)
      if (auto o = ref.lock()) destroyNow(*o);
  }
}

}  // namespace platform
