// The component every piece carries: it records the piece's contacts in the field, settles the
// piece so that the next one may come, vibrates on impacts and notices a fall off the table.
//
// `drop` is the versus variant; the challenge swaps it for `dropSimple` on every piece.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/physics.h"

namespace teeter {

class StackingField;

// The play controller as the pieces see it (the component on the main camera's object).
class PieceController {
 public:
  virtual ~PieceController() = default;
  virtual StackingField& stackingField() = 0;
};

// The challenge controller's fields that `dropSimple` reports to, beside the field.
class SimplePieceReports {
 public:
  virtual ~SimplePieceReports() = default;
  int fuhuoCount = 0;                          // revives used
  bool isShowContinue = false;                 // request: offer the revive
  int windType = 0;                            // 1 wind to the left, 2 to the right, else none
  std::vector<platform::ObjectRef> gameColds;  // gold pickups, enabled when a piece settles
  platform::ObjectRef recordPanel;
};

// Shared by both variants: the fields and the start.
class PieceBase : public platform::Component {
 public:
  float taiziY = 0.0f;
  bool isDropZore = false;
  bool ishadGener = false;
  float deleteRigidTime = 0.0f;
  float limitDrop = 0.0f;
  bool isCanZD = true;
  float zdDelt = 1.0f;

  void awake() override;
  void start() override;
  void onCollisionEnter2D(const platform::Collision2D& collision) override;
  void DetroyMe();

  bool onField() const;

 protected:
  virtual void registerContact() = 0;
  void refreshTableY();
  void settle();
  virtual void reportSettle() = 0;
  platform::GameObject* tableOfThisPiece() const;
  // Finds the table again under `grandparent` (the piece's parent is `parent`).
  [[gnu::noinline]] platform::GameObject* findTable(const platform::GameObject* parent,
                                                    const platform::GameObject* grandparent) const;
  platform::Rigidbody2D* body() const { return gameObject().getComponent<platform::Rigidbody2D>(); }
  // The field of this scene's play controller, or nullptr.
  StackingField* field() const;

 private:
  // The table as last found, and the parent the piece had then: found again only when either
  // changed or the table went (table_ expired; it tells whether tableFound_ may be used).
  mutable platform::GameObject* tableFound_ = nullptr;
  mutable platform::ObjectRef table_;
  mutable const platform::GameObject* tableFoundUnder_ = nullptr;
  // The table whose height taiziY holds, at that table's transform version.
  mutable const platform::GameObject* tableYOf_ = nullptr;
  unsigned tableYVersion_ = 0;
};

class drop : public PieceBase {
 public:
  drop() { limitDrop = 5.0f; }
  float currentX = 0.0f;
  float currentY = 0.0f;
  float stayTime = 0.0f;
  float timer = 1.0f;

  void update() override;

 protected:
  void registerContact() override;
  void reportSettle() override;

 private:
  bool resultPanelActive() const;
  // What update() does while the piece comes to rest, and once it fell off the table. Kept
  // out of it, so that the update of a piece at rest (every tick, every piece) stays short.
  [[gnu::noinline]] void settling();
  [[gnu::noinline]] void fallen();
};

class dropSimple : public PieceBase {
 public:
  dropSimple() { limitDrop = 1.0f; }
  bool firstPZ = false;

  void awake() override;
  void update() override;

 protected:
  void registerContact() override;
  void reportSettle() override;

 private:
  SimplePieceReports* reports() const;
};

void registerPieceComponents();

}  // namespace teeter
