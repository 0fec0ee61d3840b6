/*
 * Keeps the derived state of the object tree (world matrix, its inverse, position, activation,
 * component lookups) in caches that fill on first use and are dropped on change. A change of
 * transform or activation runs down through the children, whose cached answers depend on it, while
 * stir() runs up to the root. Components wake once their object is active in the hierarchy.
 * Removal only marks a component and queues its object with the scene; purgeRemovedComponents()
 * later calls onDestroy() and frees it.
 */
#include "platform/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/dispatch.h"
#include "platform/scene.h"

namespace platform {

// --- Component ---

Scene& Component::scene() const { return owner_->scene(); }

// Only a switch from off to on raises the scene's startsDue_. Before attach() there is no owner,
// hence no scene to tell.
void Component::setEnabled(bool enabled) {
  if (enabled && !enabled_ && owner_) owner_->scene_->startsDue_ = true;
  enabled_ = enabled;
}

void Component::registerMethod(std::string name, std::function<void()> method) {
  if (!methods_) methods_ = std::make_unique<std::unordered_map<std::string, std::function<void()>>>();
  (*methods_)[std::move(name)] = std::move(method);
}

bool Component::hasMethod(std::string_view name) const {
  return methods_ && methods_->contains(std::string(name));
}

// Returns false when the name is not registered, which is how sendMessage() counts the components
// that answered.
bool Component::callMethod(std::string_view name) {
  if (!methods_) return false;
  auto it = methods_->find(std::string(name));
  if (it == methods_->end()) return false;
  // Copy: the method may register or replace methods while it runs.
  auto method = it->second;
  guardedCall([&] { return typeName() + "." + std::string(name); }, method);
  return true;
}

void Component::invoke(std::string_view method, float delaySeconds) {
  scene().schedule(*this, std::string(method), delaySeconds);
}

// Gives the dynamic type without its namespace: "platform::ParticleSystem" becomes
// "ParticleSystem". If demangling fails, the mangled name is used instead. The demangled buffer
// comes from malloc, so it is released with free().
std::string Component::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

// --- GameObject ---

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene), name_(std::move(name)) {}

// Reaches into the scene for each component, so the scene must outlive its objects. onDestroy() is
// not called here.
GameObject::~GameObject() {
  for (auto& c : components_) scene_->unregisterComponent(*c);
}

void GameObject::refreshActiveInHierarchy() const {
  activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy());
  activeKnown_ = true;
}

// Each descendant's cached flag was computed from this one, so the whole subtree forgets it,
// including children that are inactive themselves.
void GameObject::activationChanged() {
  activeKnown_ = false;
  scene_->startsDue_ = true;
  for (const auto& child : children_) child->activationChanged();
}

// The version rises on every object below as well, so a caller watching only a child notices that
// its parent moved.
void GameObject::transformChanged() {
  worldKnown_ = false;
  inverseKnown_ = false;
  positionKnown_ = false;
  ++transformVersion_;
  for (const auto& child : children_) child->transformChanged();
}

void GameObject::stir() {
  // All the way up: an object under a quiet one need not be marked itself (an inactive one
  // never was walked), so no mark on the way tells that those above are marked too.
  for (GameObject* o = this; o; o = o->parent_) o->quiet_ = false;
}

// Setting the same value again does nothing. The cached activation has to be dropped before
// activeInHierarchy() is asked, or the old answer would decide whether components wake.
void GameObject::setActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  stir();
  activationChanged();
  if (active && activeInHierarchy()) wakeComponents();
}

// Looks at this object's own flag only, so callers first make sure that the ancestors are active.
// An inactive child ends the descent, and its subtree waits for its own setActive(true).
void GameObject::wakeComponents() {
  if (!active_) return;
  // Index loop: awake() may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_ && !c->removed_) {
      // Marked before the call, so that an awake() which leads back here does not run twice.
      c->awoken_ = true;
      guardedCall([c] { return c->typeName() + ".awake"; }, [c] { c->awake(); });
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->wakeComponents();
}

namespace {

// Stores `value`; true when that changed a bit of it (so -0 replacing 0 counts, NaN as itself).
bool store(Vec3& field, Vec3 value) {
  const bool changed = std::memcmp(&field, &value, sizeof value) != 0;
  field = value;
  return changed;
}

}  // namespace

void GameObject::setLocalPosition(Vec3 p) {
  if (store(localPosition_, p)) transformChanged();
}

void GameObject::setLocalEulerAngles(Vec3 degrees) {
  if (store(localEuler_, degrees)) transformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
  if (store(localScale_, s)) transformChanged();
}

// The parent's map is applied after the local one: under an unrotated parent at x 10 with scale 2,
// a local x of 3 lands at 16.
void GameObject::refreshWorldMatrix() const {
  const Affine2 local = Affine2::trs(localPosition_.xy(), localEuler_, {localScale_.x, localScale_.y});
  worldMatrix_ = parent_ ? parent_->worldMatrix() * local : local;
  worldKnown_ = true;
}

// The matrix covers x and y only; z is scaled and shifted level by level up to the root. With
// local z 1, own z 2 and scale 3 the result is 5, and a parent at z 10 with scale 2 makes it 20.
Vec3 GameObject::transformPoint(Vec3 local) const {
  Vec2 p = worldMatrix().apply(local.xy());
  float z = localPosition_.z + local.z * localScale_.z;
  for (const GameObject* o = parent_; o; o = o->parent_) z = o->localPosition_.z + z * o->localScale_.z;
  return {p.x, p.y, z};
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
  // Asked by every tween that moves a child of this object, every tick.
  if (!inverseKnown_) {
    worldInverse_ = worldMatrix().inverse();
    inverseOriginZ_ = position().z;
    inverseScaleZ_ = lossyScale().z;
    inverseKnown_ = true;
  }
  Vec2 p = worldInverse_.apply(world.xy());
  const float sz = inverseScaleZ_;
  // Undoes the z chain of transformPoint(): world z 20 with origin 14 and scale product 6 gives 1.
  // A zero scale has no inverse, so z becomes 0.
  return {p.x, p.y, sz != 0.0f ? (world.z - inverseOriginZ_) / sz : 0.0f};
}

// Needs a parent: position() answers for roots itself and never comes here.
void GameObject::refreshPosition() const {
  position_ = parent_->transformPoint(localPosition_);
  positionKnown_ = true;
}

void GameObject::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Vec3 GameObject::eulerAngles() const {
  Vec3 e = localEuler_;
  for (const GameObject* o = parent_; o; o = o->parent_) e.z += o->localEuler_.z;
  return e;
}

// Only z is relative to the parents: a wanted 90 under a parent turned by 30 is stored as 60.
void GameObject::setEulerAngles(Vec3 degrees) {
  const float parentZ = parent_ ? parent_->eulerAngles().z : 0.0f;
  setLocalEulerAngles({degrees.x, degrees.y, degrees.z - parentZ});
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale_;
  for (const GameObject* o = parent_; o; o = o->parent_) {
    s.x *= o->localScale_.x;
    s.y *= o->localScale_.y;
    s.z *= o->localScale_.z;
  }
  return s;
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (const GameObject* o = parent; o; o = o->parent_)
    if (o == this) return;  // would make a cycle
  // Read before the move, while the old parent still defines them.
  const Vec3 worldPos = position();
  const Vec3 worldEuler = eulerAngles();
  const Vec3 worldScale = lossyScale();

  // Holds the object alive while it is in neither list: erasing it from the old one may drop the
  // last other reference.
  std::shared_ptr<GameObject> self = shared_from_this();
  auto& oldList = parent_ ? parent_->children_ : scene_->roots_;
  oldList.erase(std::remove(oldList.begin(), oldList.end(), self), oldList.end());
  parent_ = parent;
  (parent ? parent->children_ : scene_->roots_).push_back(self);
  // Comes after parent_ is set, so that the marks climb through the new ancestors.
  stir();
  transformChanged();
  activationChanged();

  if (worldPositionStays) {
    setPosition(worldPos);
    setEulerAngles(worldEuler);
    const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    // Turns the world scale back into a local one: 6 under a parent scale of 2 gives 3. On an axis
    // where the parent's scale is 0 the world value is stored as it is.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    setLocalScale({divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)});
  }
  // A move from an inactive parent to an active one can make components active for the first time.
  if (activeInHierarchy()) wakeComponents();
}

GameObject* GameObject::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

// Takes one path part per round, and the first child with that name decides: a later sibling of
// the same name is not tried if the rest of the path fails. An empty path gives nullptr, not the
// object itself.
GameObject* GameObject::findChild(std::string_view pathOrName) const {
  const GameObject* current = this;
  while (!pathOrName.empty()) {
    const size_t slash = pathOrName.find('/');
    const std::string_view part = pathOrName.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& c : current->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    pathOrName = slash == std::string_view::npos ? std::string_view{} : pathOrName.substr(slash + 1);
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  // The cache also remembers types that were not found, so an addition must clear it just as a
  // removal does.
  lookupCache_.clear();
  ++componentsVersion_;
  updatersStale_ = true;
  stir();
  // Owner and registration are in place before awake(), which may use scene() or look up its
  // siblings.
  scene_->registerComponent(*c);
  if (activeInHierarchy()) {
    c->awoken_ = true;
    guardedCall([c] { return c->typeName() + ".awake"; }, [c] { c->awake(); });
  }
}

// The component stays in the list until the purge, so loops over components_ and pointers to it
// remain valid for now. The scene gets a weak reference, which does not prolong the object's life.
void GameObject::removeComponent(Component* component) {
  if (!component || component->removed_ || component->owner_ != this) return;
  component->removed_ = true;
  lookupCache_.clear();
  ++componentsVersion_;
  scene_->pendingComponentRemoval_.push_back(weak_from_this());
}

void GameObject::collectUpdaters() {
  updaters_.clear();
  for (const auto& c : components_)
    if (!c->hasNoUpdate_ && !c->removed_) updaters_.push_back(c.get());
  firstUpdater_ = updaters_.empty() ? nullptr : updaters_.front();
  updatersStale_ = false;
}

void GameObject::purgeRemovedComponents() {
  lookupCache_.clear();
  ++componentsVersion_;
  updatersStale_ = true;
  for (auto it = components_.begin(); it != components_.end();) {
    Component* c = it->get();
    if (!c->removed_) {
      ++it;
      continue;
    }
    // A component that never awoke gets no onDestroy(). The call comes before unregistering and
    // erasing, while the component is still whole.
    if (c->awoken_) guardedCall([c] { return c->typeName() + ".onDestroy"; }, [c] { c->onDestroy(); });
    scene_->unregisterComponent(*c);
    it = components_.erase(it);
  }
}

int GameObject::sendMessage(std::string_view name) {
  int calls = 0;
  // The size is read again each round, so components added by a handler get the message too.
  for (size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->removed_ && components_[i]->callMethod(name)) ++calls;
  return calls;
}

bool GameObject::answers(std::string_view name) const {
  for (const auto& c : components_)
    if (!c->removed_ && c->hasMethod(name)) return true;
  return false;
}

int GameObject::broadcastMessage(std::string_view name) {
  int calls = sendMessage(name);
  // Copy: a handler may reparent or create children.
  auto kids = children_;
  for (auto& child : kids) calls += child->broadcastMessage(name);
  return calls;
}

}  // namespace platform
