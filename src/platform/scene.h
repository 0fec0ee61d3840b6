// A scene: the tree of objects loaded from a scene file, with everything that lives and dies
// with it (physics world, tweens, timed calls).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {

class PhysicsWorld;
class TweenEngine;
class Camera;

class Scene {
 public:
  friend class GameObject;
  friend class Component;
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  // Creates an empty object under `parent` (nullptr: a root), at local origin.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Instantiates the template at resource path `templatePath` ("Prefabs/car21") under
  // `parent`. Returns nullptr (and logs) when the template does not exist.
  GameObject* instantiate(std::string_view templatePath, GameObject* parent = nullptr);

  // First active object of that name, depth first in tree order; nullptr when none.
  GameObject* find(std::string_view name) const;
  // First object of that name whether active or not: for references a scene holds to objects
  // it keeps hidden (panels shown later). Game steps that look objects up use find().
  GameObject* findIncludingInactive(std::string_view name) const;
  // Every object, active or not, depth first (for tools and tests).
  void forEachObject(const std::function<void(GameObject&)>& visit) const;
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }

  // Destroys the object and its subtree at the end of the frame.
  void destroy(GameObject& object);

  // The object carrying the main camera (the first Camera marked main), or nullptr.
  Camera* mainCamera() const;
  GameObject* mainCameraObject() const;

  PhysicsWorld& physics() { return *physics_; }
  TweenEngine& tweens() { return *tweens_; }

  // Timed calls of a component's method by name, in frame time.
  void schedule(Component& component, std::string method, float delaySeconds);
  void cancelScheduled(const Component& component);

  // Seconds of frame time since the scene was loaded.
  float time() const { return static_cast<float>(time_); }

  // Sets the activation of freshly built objects all at once, then wakes their components in
  // order, so that every awake() finds all the others by name.
  void activateTogether(const std::vector<std::pair<GameObject*, bool>>& objects);

  // --- Driven by the engine, once per tick, in this order ---
  void startPendingComponents();
  void updateComponents();
  void advanceTimers(float dt);
  void finishFrame();  // deferred component removal and object destruction

  // Called by GameObject when a component is attached.
  void registerComponent(Component& component);
  void unregisterComponent(const Component& component);

 private:
  struct TimedCall {
    Component* component;
    ObjectRef owner;
    std::string method;
    double dueTime;
    unsigned long long order;
  };

  // Each returns whether what it walked is quiet: nothing in it to update.
  bool updateSubtree(GameObject& object);
  bool updateEach(const std::vector<std::shared_ptr<GameObject>>& list, const GameObject* parent);
  void destroyNow(GameObject& object);

  std::string name_;
  // Declared before the objects so that it outlives them: colliders and bodies detach from
  // the world in their destructors.
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<TweenEngine> tweens_;
  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<Component*> pendingStart_;
  // Whether a component waiting to start may have become ready since the last look: one was
  // attached, an object's activation changed or a component was enabled. Until then the
  // waiting ones (mostly those of hidden panels) are not asked again every tick.
  bool startsDue_ = false;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<ObjectRef> pendingComponentRemoval_;
  std::vector<TimedCall> timers_;
  // The main camera last found and its object; mainCameraObject_ tells whether they may be used.
  mutable Camera* mainCamera_ = nullptr;
  mutable GameObject* mainCameraOwner_ = nullptr;
  mutable ObjectRef mainCameraObject_;
  std::vector<GameObject*> updateStack_;  // updateEach()'s objects, every level of the tree
  unsigned long long timerOrder_ = 0;
  double time_ = 0.0;  // double: timed calls must not drift over a long scene
};

}  // namespace platform
