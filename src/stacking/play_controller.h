// What the play controllers (`gameScene`, `challengeScript`, `duoScene`) are built on: the stacking field,
// the rewarded videos, the reward effects and the declined-bonus flag, wired up in one place
// in the frame order of a play scene. The modes differ by their row below and by the
// mode steps each adds through the hooks.
#pragma once

#include "effects/reward_effects.h"
#include "services/ad_flow.h"
#include "stacking/drop.h"
#include "stacking/play_variant.h"
#include "stacking/stacking_field.h"

namespace teeter {

// --- The rows of the modes ---

inline constexpr platform::ObjectBinding<StackingField> kVersusFieldObjects[] = {
    {.member = &StackingField::fzLine, .name = "aLine", .mayBeInactive = true, .required = false},
};
inline constexpr platform::HandlerBinding<StackingField> kVersusFieldHandlers[] = {
    {.name = "rotateBtnClick", .method = &StackingField::rotateBtnClick},
    {.name = "btner", .method = &StackingField::btner},
    {.name = "refreshBtnClick", .method = &StackingField::refreshBtnClick},
    {.name = "moveAllObjectToInitH", .method = &StackingField::moveAllObjectToInitH},
};
inline constexpr PlayVariant kVersusPlay{.controller = "gameScene",
                                         .videos = &kGameSceneVideos,
                                         .fieldObjects = kVersusFieldObjects,
                                         .fieldHandlers = kVersusFieldHandlers,
                                         .tableGrowsIn = true,
                                         .guideLine = true,
                                         .firstPopInWait = 1.5f,
                                         .reattachesBodies = true};

inline constexpr platform::ObjectBinding<StackingField> kChallengeFieldObjects[] = {
    {.member = &StackingField::nextCarImg, .name = "nextCarImg", .required = false},
};
inline constexpr platform::HandlerBinding<StackingField> kChallengeFieldHandlers[] = {
    {.name = "rotateBtnClick", .method = &StackingField::rotateBtnClick},
    {.name = "moveAllObjectToInitH", .method = &StackingField::moveAllObjectToInitH},
};
inline constexpr PlayVariant kChallengePlay{.controller = "challengeScript",
                                            .videos = &kChallengeVideos,
                                            .fieldObjects = kChallengeFieldObjects,
                                            .fieldHandlers = kChallengeFieldHandlers,
                                            .carChoice = CarChoice::Preview,
                                            .simplePieces = true,
                                            .spawnsAtBaseline = true,
                                            .stackTopAtLeastTableTop = true,
                                            .firstPopInWait = 0.5f,
                                            .firstPopInLiftsMask = true,
                                            .piecesNeverSleep = true};

// Two people passing one device play the versus turns without the computer: no guide line (it
// goes by a ladder score), no videos.
inline constexpr platform::HandlerBinding<StackingField> kDuoFieldHandlers[] = {
    {.name = "rotateBtnClick", .method = &StackingField::rotateBtnClick},
    {.name = "moveAllObjectToInitH", .method = &StackingField::moveAllObjectToInitH},
};
inline constexpr PlayVariant kDuoPlay{.controller = "duoScene",
                                      .fieldHandlers = kDuoFieldHandlers,
                                      .tableGrowsIn = true,
                                      .firstPopInWait = 1.5f,
                                      .reattachesBodies = true};

// A mode without rewarded videos: no request is made and no spinner is looked for.
inline constexpr RewardedVideoRow kNoVideos{};

// The controller on the main camera's object of a play scene.
class PlayController : public platform::Component, public PieceController, public StackingHost {
 public:
  explicit PlayController(const PlayVariant& variant);

  StackingField field;
  StackingField& stackingField() override { return field; }

  // The player declined the video bonus on the result: the coin flight then returns to the
  // main menu at once.
  bool clickNoThanks = false;
  // The rewarded videos of this screen; their entry points are registered by name at creation.
  RewardedVideo video;
  // The rising amounts and coin flights of this screen.
  RewardEffects effects{*this, &clickNoThanks};

  // Creation: the videos, the field's objects, its table and car list, the blockers, the
  // field's handlers, then the mode's own work.
  void awake() final;
  // Before the first frame: the field's opening state, the clouds, then the mode's own.
  void start() final;
  // The clouds far behind the field start drifting (both modes alike).
  void cloudEffect();
  // Every frame: the video spinner's timeout, the mode's steps, the stacking steps.
  void update() final;

 protected:
  virtual void created() {}
  virtual void started() {}
  virtual void modeSteps() {}

  const PlayVariant& variant() const { return variant_; }

 private:
  const PlayVariant& variant_;
};

}  // namespace teeter
