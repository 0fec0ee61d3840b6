// The challenge's gold pickups, its piece refresh and its wind, as the challenge controller
// calls them in the order of its creation, start, spawns and releases.
//
// A pickup floats over the tower from the spawn that created it until the resting tower
// reaches it; it moves down with every shift of the field. Its collider is off from half a
// second after each spawn until the released piece settles (the piece turns it back on), so
// only the resting tower takes it. The refresh swaps the hovering piece for another car after
// a video; the wind pushes every released piece once at the release and once at its first
// contact.
#pragma once

#include <vector>

#include "platform/object.h"

namespace teeter {

class challengeScript;

class ChallengeGold {
 public:
  explicit ChallengeGold(challengeScript& owner) : owner_(owner) {}

  // --- State (the live pickups `gameColds` and `windType` are the controller's, where the
  // pieces read them) ---
  platform::ObjectRef cold;  // the pickup created last
  // Screen point, in pixels, of the last pickup when it was created: its coins start there.
  float dayPosX = 0.0f;
  float dayPosY = 0.0f;
  int currentObjectIndex = -1;  // of the current piece in the car list
  int curGenerIndex = 1;        // car number of the current piece
  std::vector<int> remianList;  // the refresh bag
  bool isShowWind = false;      // this run is windy
  platform::ObjectRef advItemBtn;
  platform::ObjectRef windIcon;
  platform::ObjectRef windEffect;
  platform::ObjectRef colds;  // the pickups' container

  // Creation: "windIcon" and "windEffect" are found and hidden; the objects and handlers of
  // the pickups and the refresh button are bound.
  void created();
  // Before the first frame, second: whether this run is windy.
  void drawWind();
  // Before the first frame, last: the refresh bag is filled from the car list when empty.
  void fillRefreshBag();
  // The challenge's work at a spawn, once the piece exists: pickup, refresh button, the
  // collection window, wind (the preview is the field's).
  void spawnWork(platform::GameObject& piece);
  // The challenge's extras at a release: the wind push, the refresh button hidden.
  void releasePush(platform::GameObject& piece);
  // The field moved down by `dd`: the pickups go with it.
  void fieldShifted(float dd);

  // Creates a pickup over the stack.
  void generCold();
  // Pays out one pickup: the sound, the gold, its report and the coin flight.
  void addCold();
  void deleteCold(const platform::GameObject& pickup);
  // The collection window closes: every pickup's collider is disabled.
  void func2();
  // The refresh video has closed: the refresh follows a second later.
  void advItemClick();
  // Replaces the hovering piece by another car from the refresh bag.
  void shuaxinItem();
  // Shows the wind of a new piece and draws its side.
  void showWindEffect(const platform::GameObject& piece);

 private:
  void replacePiece(const platform::ObjectRef& old);
  void scaleRefreshButton(float x);

  challengeScript& owner_;
};

}  // namespace teeter
