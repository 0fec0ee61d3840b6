// The object tree: named objects with a transform, an active flag and components.
//
// Objects are owned by their parent (or by the scene for roots) through shared pointers; code
// that keeps an object across frames holds a std::weak_ptr, which expires once the object is
// destroyed at the end of the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace platform {

class Scene;
class GameObject;
class Collider2D;
struct Collision2D;

using ObjectRef = std::weak_ptr<GameObject>;

// Base of everything attached to an object. The engine calls awake() when the component is
// created on an active object (or when its object first becomes active), start() once before
// its first update, update() every frame while it is enabled and its object active, and
// onDestroy() when it or its object is destroyed.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  virtual void awake() {}
  virtual void start() {}
  // Most components have nothing to do every frame. The default notes that, and the scene
  // stops calling it; an override therefore never calls Component::update().
  virtual void update() { hasNoUpdate_ = true; }
  virtual void onDestroy() {}
  // Physics callbacks, delivered after the physics step.
  virtual void onCollisionEnter2D(const Collision2D&) {}
  virtual void onTriggerStay2D(Collider2D&) {}

  // Methods reachable by name: messages ("DetroyMe") and timed calls.
  void registerMethod(std::string name, std::function<void()> method);
  bool hasMethod(std::string_view name) const;
  bool callMethod(std::string_view name);

  // Calls `method` (registered by name) after `delaySeconds` of frame time.
  void invoke(std::string_view method, float delaySeconds);

  // Name used in the diagnostic log for handlers of this component.
  std::string typeName() const;

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool removed_ = false;
  bool hasNoUpdate_ = false;  // set by the default update()
  // Made by the first registerMethod(): most components have none, and the tick reads the
  // fields of a derived component right after these.
  std::unique_ptr<std::unordered_map<std::string, std::function<void()>>> methods_;
};

class alignas(64) GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  explicit GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Scene& scene() const { return *scene_; }
  ObjectRef ref() { return weak_from_this(); }

  // Activation. An object is active in the hierarchy when it and all its ancestors are.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const {
    if (!activeKnown_) refreshActiveInHierarchy();
    return activeInHierarchy_;
  }
  void setActive(bool active);

  // Destruction is deferred to the end of the frame; isDestroyed() tells it is pending.
  bool isDestroyed() const { return destroyed_; }

  // --- Transform ---
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  void setPosition(Vec3 p);
  // World rotation; only the z angle (about the view axis) adds up with the parents'. The
  // x and y angles are the object's own: they turn it out of the plane (a half turn about y
  // mirrors it), and worldMatrix() composes them with every parent's.
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 degrees);
  void rotate(Vec3 degrees) { setLocalEulerAngles(localEuler_ + degrees); }
  // Product of the scales from the root down (ignores shear from rotated parents).
  Vec3 lossyScale() const;

  // Local-to-world map in the plane (rotations about x and y included, as seen along +z; z
  // of points is not turned), and the world z of the local origin. Kept until this object's or
  // a parent's transform changes.
  const Affine2& worldMatrix() const {
    if (!worldKnown_) refreshWorldMatrix();
    return worldMatrix_;
  }
  // Changes whenever the object's place in the world may have changed (its own transform, a
  // parent's, or its parent): a caller that remembers it can tell that nothing moved.
  unsigned transformVersion() const { return transformVersion_; }
  // Changes whenever a component is attached to the object or removed from it.
  unsigned componentsVersion() const { return componentsVersion_; }
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  // --- Hierarchy ---
  GameObject* parent() const { return parent_; }
  // Moves the object under `parent` (nullptr: to the scene root). With worldPositionStays the
  // world position, rotation and scale are kept; otherwise the local values are.
  void setParent(GameObject* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t index) const;
  // Direct child by name, or a path "a/b/c"; inactive children are found too.
  GameObject* findChild(std::string_view pathOrName) const;
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // "root/child/name"
  std::string path() const;

  // --- Components ---
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component));
    return ref;
  }
  void attach(std::unique_ptr<Component> component);

  template <class T>
  T* getComponent() const {
    // Lookups repeat every frame (pieces find their body, the physics its colliders), and a
    // dynamic_cast over every component costs: remember the answer until the list changes.
    const std::type_info* key = &typeid(T);
    for (const auto& [type, found] : lookupCache_)
      if (type == key) return static_cast<T*>(found);
    T* result = nullptr;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) {
        result = t;
        break;
      }
    lookupCache_.emplace_back(key, static_cast<void*>(result));
    return result;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
    for (const auto& child : children_) child->getComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Removes the component at the end of the frame; from now on getComponent() skips it.
  void removeComponent(Component* component);
  template <class T>
  void removeComponent() {
    if (auto* c = getComponent<T>()) removeComponent(c);
  }

  // Calls the method registered under `name` on every component of this object and of all its
  // descendants (active or not). Returns how many methods ran.
  int broadcastMessage(std::string_view name);
  // The same on this object's own components only; returns how many were called.
  int sendMessage(std::string_view name);
  // Whether one of this object's components has a method registered under `name`.
  bool answers(std::string_view name) const;

 private:
  friend class Scene;
  friend class Component;
  void wakeComponents();
  void purgeRemovedComponents();
  void collectUpdaters();
  void refreshWorldMatrix() const;
  void refreshPosition() const;
  void refreshActiveInHierarchy() const;
  // Forget the kept world matrix, or activation, of this object and everything under it.
  void transformChanged();
  void activationChanged();
  // Something below this object may have to be updated again (a component attached, an object
  // activated, created or moved in): the update walk goes down this way again.
  void stir();

  // Laid out for the tick, which visits every object: what the updates and the physics read
  // of an object that did not change (its parent, updaters, flags, versions, children and
  // world position) lies in its first two cache lines, the rest after them.
  GameObject* parent_ = nullptr;
  // The first of updaters_ (most objects have one at most), kept here so that the walk need
  // not read the list.
  Component* firstUpdater_ = nullptr;
  bool active_ = true;
  bool destroyed_ = false;
  bool updatersStale_ = true;
  mutable bool activeKnown_ = false;
  mutable bool activeInHierarchy_ = true;
  mutable bool positionKnown_ = false;
  mutable bool worldKnown_ = false;
  mutable bool inverseKnown_ = false;
  // The last update walk found nothing to update in this object or in anything active under
  // it, and nothing stirred it since: the walk passes it over.
  bool quiet_ = false;
  unsigned transformVersion_ = 0;
  unsigned componentsVersion_ = 0;
  std::vector<std::shared_ptr<GameObject>> children_;
  // The components that may have an update, in their order; gathered again once stale.
  std::vector<Component*> updaters_;
  mutable Vec3 position_;
  Vec3 localPosition_;
  Scene* scene_;
  std::string name_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localEuler_;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  mutable Affine2 worldMatrix_;
  mutable Affine2 worldInverse_;  // of worldMatrix_, for inverseTransformPoint()
  // With it, the world z of the origin and the product of the z scales.
  mutable float inverseOriginZ_ = 0.0f;
  mutable float inverseScaleZ_ = 1.0f;
  // getComponent answers by type; cleared whenever a component is attached or removed.
  mutable std::vector<std::pair<const std::type_info*, void*>> lookupCache_;
};

// Asked of every collider and body every tick.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && owner_ && owner_->activeInHierarchy();
}

inline Vec3 GameObject::position() const {
  if (!parent_) return localPosition_;
  // Asked by every piece every tick; kept until this object or one above it moves.
  if (!positionKnown_) refreshPosition();
  return position_;
}

// A reference to `object`, or an empty one for nullptr.
inline ObjectRef refTo(GameObject* object) { return object ? object->ref() : ObjectRef{}; }
// Whether the referenced object still exists and is active in the hierarchy.
inline bool isActive(const ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o && o->activeInHierarchy();
}
inline void setActive(const ObjectRef& ref, bool active) {
  if (GameObject* o = ref.lock().get()) o->setActive(active);
}
// The same local scale on x and y (z 1) for the referenced object, if it still exists.
inline void setUniformScale(const ObjectRef& ref, float scale) {
  if (GameObject* o = ref.lock().get()) o->setLocalScale({scale, scale, 1.0f});
}

}  // namespace platform
