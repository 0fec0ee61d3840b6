// Starting a versus match with a known holder of the first piece, and handing a turn to the
// player, for the scene tests of "GameScene".
#pragma once

#include <stdexcept>

#include "app/harness.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/controls.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "versus/game_scene.h"

namespace testsupport {

// What the main menu writes on every visit, one car (21) and the sound effects on: the profile
// of the play-scene tests.
inline void prepareOneCarProfile(platform::Preferences& p) {
  teeter::writeTuningValues(p);
  p.setString(teeter::keys::kCarRoomStr, "21");
  p.setInt(teeter::keys::kEffectState, 1);
}

inline teeter::gameScene& versusController(teeter::Harness& h) {
  return *h.scene().mainCameraObject()->getComponent<teeter::gameScene>();
}

// Loads "GameScene" and runs its first frame (the first spawn) on the first seed from `seed` up
// whose turn-order draw gives the first piece to the player (or to the opponent). Returns the
// seed used. The sounds of the matches passed over are forgotten.
inline uint64_t loadVersusMatch(teeter::Harness& h, bool playerFirst, uint64_t seed = 1) {
  for (uint64_t s = seed; s < seed + 64; ++s) {
    platform::random().setSeed(s);
    h.audio()->played.clear();
    h.load("GameScene");
    h.step(1);
    if (versusController(h).isOppentOrder != playerFirst) return s;
  }
  throw std::runtime_error("no seed gives the wanted turn order");
}

// Gives the current piece to the player, as the hand-over does when the player's turn comes,
// and stops whatever the opponent had begun to do with it: for tests that play every piece
// themselves.
inline void handTurnToPlayer(teeter::Harness& h) {
  teeter::gameScene& game = versusController(h);
  game.isOppentOrder = false;
  game.opponent.resetForPiece();
  if (auto* button = h.find("rotateBtn")->getComponent<platform::Button>()) button->setInteractable(true);
}

// The current piece pressed where it hovers, dragged past the table's right edge and let go, as a
// finger would; the piece is left to fall.
inline void dragCurrentPieceOffTheTable(teeter::Harness& h) {
  h.down(540, 900);
  h.step();
  h.move(1075, 900);
  h.step();
  h.up(1075, 900);
  h.step();
}

}  // namespace testsupport
