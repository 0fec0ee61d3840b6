// A controller's scene objects and handlers, each declared once in a table:
//
//   static constexpr platform::ObjectBinding<gameScene> kObjects[] = {
//       {.member = &gameScene::maskPanel, .name = "maskPanel", .mayBeInactive = true},
//       {.member = &gameScene::touchImg, .name = "touchImg", .required = false},
//   };
//   static constexpr platform::HandlerBinding<gameScene> kHandlers[] = {
//       {.name = "rotateBtnClick", .method = &gameScene::rotateBtnClick},
//   };
//   platform::bindObjects(scene(), *this, kObjects, "gameScene");
//   platform::bindHandlers(*this, *this, kHandlers);
//
// The owner of the members need not be the component: a controller binds the tables of the
// parts it carries (its stacking field) with the part as owner.
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "platform/object.h"

namespace platform {

template <class Owner>
struct ObjectBinding {
  ObjectRef Owner::*member = nullptr;
  const char* name = "";
  // Found whether active or not (panels the scene keeps hidden); otherwise active objects only.
  bool mayBeInactive = false;
  // A missing required object is reported as a load problem naming the controller.
  bool required = true;
};

template <class Owner>
struct HandlerBinding {
  const char* name = "";
  void (Owner::*method)() = nullptr;
};

// The object named `name` in `scene`, or nullptr; a missing required one is reported once
// (per call) as a load problem naming `controller`.
GameObject* resolveBinding(Scene& scene, std::string_view name, bool mayBeInactive, bool required,
                           std::string_view controller);

// Resolves every row of `table` into `owner`. Rows not found leave an empty reference.
template <class Owner>
void bindObjects(Scene& scene, Owner& owner,
                 std::type_identity_t<std::span<const ObjectBinding<Owner>>> table,
                 std::string_view controller) {
  for (const ObjectBinding<Owner>& row : table)
    owner.*row.member = refTo(resolveBinding(scene, row.name, row.mayBeInactive, row.required, controller));
}

// Registers every row of `table` on `component` under its name, calling the method on `owner`.
template <class Owner>
void bindHandlers(Component& component, Owner& owner,
                  std::type_identity_t<std::span<const HandlerBinding<Owner>>> table) {
  for (const HandlerBinding<Owner>& row : table) {
    Owner* target = &owner;
    auto method = row.method;
    component.registerMethod(row.name, [target, method] { (target->*method)(); });
  }
}

}  // namespace platform
