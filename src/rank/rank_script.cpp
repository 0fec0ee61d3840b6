/*
 * Runs the rank screen: it draws the player's place on the ladder and the state of the reward
 * boxes, and pays out a box when it is tapped. rankScript binds its scene objects in awake, reads
 * the score in start and then draws from the preferences. rankGetScript sits on a box, derives
 * tier and kind from object names, writes the claim to the preferences and asks the rankScript on
 * the main camera to redraw. The two also meet in the box's sprite: showBox puts the receive
 * sprite on a claimable box, and rankGetScript pays only a box that shows it.
 */
#include "rank/rank_script.h"

#include "effects/digit_row.h"
#include "effects/reward_effects.h"
#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;

namespace {

constexpr const char* kController = "rankScript";
// The scrolling ladder's content, the child of "rankScroll" that moves.
constexpr const char* kScrollContent = "rankContent";
constexpr float kBoxMaskAlpha = 0.76f;
constexpr int kGoldTextSize = 30;
// The gold icon sits this far left of where the scene put it, beside its amount.
constexpr float kGoldIconShift = 10.0f;

constexpr platform::ObjectBinding<rankScript> kObjects[] = {
    {.member = &rankScript::progress, .name = "progress"},
    {.member = &rankScript::playerScorePanel, .name = "playerScorePanel"},
    {.member = &rankScript::topposimg, .name = "topposimg"},
    {.member = &rankScript::rankScroll, .name = "rankScroll"},
};

constexpr platform::HandlerBinding<rankScript> kHandlers[] = {
    {.name = "backClick", .method = &rankScript::backClick},
    {.name = platform::kBackHandler, .method = &rankScript::backClick},
    {.name = "refreshInfo", .method = &rankScript::refreshInfo},
    {.name = "refreshColdInfo", .method = &rankScript::refreshColdInfo},
};

template <size_t N>
void bindNumbered(platform::Scene& scene, std::array<ObjectRef, N>& refs, const std::string& prefix) {
  // Scene names count from 1 and the array from 0, so refs[0] is bound to "money1" for the prefix
  // "money".
  for (size_t i = 0; i < N; ++i)
    refs[i] = platform::refTo(
        platform::resolveBinding(scene, prefix + std::to_string(i + 1), false, true, kController));
}

template <size_t N>
void showRow(const std::array<ObjectRef, N>& row, int value, DigitSheet sheet) {
  std::array<GameObject*, N> slots{};
  for (size_t i = 0; i < N; ++i) slots[i] = row[i].lock().get();
  showDigitRow(slots, value, sheet);
}

platform::Image* imageOf(GameObject* o) { return o ? o->getComponent<platform::Image>() : nullptr; }

void showSprite(GameObject* o, const std::string& path, bool nativeSize = false) {
  if (platform::Image* image = imageOf(o)) {
    image->setSprite(platform::loadSprite(path));
    if (nativeSize) image->setNativeSize();
  }
}

// Passes null through, so that a lookup below an absent object yields null and the helpers above
// and below simply do nothing with it.
GameObject* child(GameObject* o, std::string_view path) { return o ? o->findChild(path) : nullptr; }

void setShown(GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}

// The box's look for its state: the mask over a locked box, the receive box and its badge on an
// open one, the plain box once taken.
void showBox(GameObject* box, BoxState state) {
  if (!box) return;
  const bool open = state == BoxState::Claimable;
  setShown(box->findChild("mask"), state == BoxState::Locked);
  setShown(box->findChild("getImg"), open);
  // Only the claimable look sets a sprite here. For the other states the box keeps the normal
  // sprite, which refreshRow must have put on it beforehand.
  if (open) showSprite(box, kRankBoxReceiveSprite, true);
  // The keys' focus starts on the first box there is to claim.
  if (auto* button = box->getComponent<platform::Button>()) button->setFirstFocus(open);
}

// Reads one claim flag: the entry at tier - 1, then the character in it, 0 for the car box and 1
// for the gold box. With "10|01" tier 1 has its car taken and tier 2 its gold. A missing or short
// entry counts as not taken, so an empty stored string leaves all boxes unclaimed.
bool entryFlag(const std::vector<std::string>& entries, int tier, size_t character) {
  const size_t index = static_cast<size_t>(tier - 1);
  return index < entries.size() && character < entries[index].size() && entries[index][character] == '1';
}

}  // namespace

// --- rankScript ---

void rankScript::awake() {
  platform::bindObjects(scene(), *this, kObjects, kController);
  bindNumbered(scene(), moneyImgs, "money");
  bindNumbered(scene(), scoreImgs, "myScoreImg");
  platform::bindHandlers(*this, *this, kHandlers);

  // The top bar hangs from the safe area's top edge (its anchors); the ladder reaches up to it.
  const platform::ScreenSize screen = platform::screenSize();
  // The safe area's top inset comes off in screen pixels, before rankScrollHeight scales to
  // reference pixels. A 1080 x 2400 screen with an inset of 100 gives a ladder 2300 - 239 = 2061
  // high.
  const int belowNotch = screen.height - platform::safeInsets().top;
  if (GameObject* scroll = rankScroll.lock().get()) {
    platform::rectOf(*scroll).setSize(
        {platform::kReferenceWidth, static_cast<float>(rankScrollHeight(screen.width, belowNotch))});
    if (auto* view = scroll->getComponent<platform::ScrollRect>()) {
      view->setContent(scroll->findChild(kScrollContent));
      view->setVertical(true);
      view->setHorizontal(false);
    }
  }
  for (int tier = 1; tier <= kRankTiers; ++tier)
    rewards[static_cast<size_t>(tier - 1)] = platform::refTo(
        platform::resolveBinding(scene(), "reward" + std::to_string(tier), false, true, kController));
  rewardInfo = rankRewardEntries(platform::services().prefs().getString(keys::kRankReward, ""));
  if (GameObject* scroll = rankScroll.lock().get())
    if (auto* view = scroll->getComponent<platform::ScrollRect>())
      view->setNormalizedPosition({view->normalizedPosition().x, 0.0f});
  // The icon's x is recorded once, from the first tier's row, before any refresh moves it.
  // refreshRow places the icon of each row relative to this value, so repeated refreshes do not
  // push it further left each time.
  if (GameObject* icon = child(rewards[0].lock().get(), "rewardPanel/kuang3/Image"))
    zsPosx = icon->localPosition().x;
}

void rankScript::start() {
  // Must be read before the two refreshes, which both draw from curMyScore. Later refreshes reuse
  // this value, whereas the money and the claims are read from the preferences again.
  curMyScore = platform::services().prefs().getInt(keys::kScore, 0);
  if (platform::Image* bar = imageOf(progress.lock().get())) bar->setFillAmount(ladderFill(curMyScore));
  refreshColdInfo();
  refreshInfo();
}

void rankScript::refreshColdInfo() {
  const int tier = judgeRank(curMyScore);
  GameObject* marker = playerScorePanel.lock().get();
  showSprite(child(marker, "icon"), rankIconSprite(tier + 1));
  if (GameObject* top = topposimg.lock().get(); marker && top) {
    const platform::Vec3 p = marker->localPosition();
    marker->setLocalPosition({p.x, markerLocalY(top->localPosition().y, curMyScore), p.z});
  }
  showRow(scoreImgs, curMyScore, DigitSheet::RankScore);
  showRow(moneyImgs, platform::services().prefs().getInt(keys::kMoney, 0), DigitSheet::Large);
}

void rankScript::refreshInfo() {
  rewardInfo = rankRewardEntries(platform::services().prefs().getString(keys::kRankReward, ""));
  for (int tier = 1; tier <= kRankTiers; ++tier) refreshRow(tier);
}

// Puts the whole row back to its plain, masked look and only then applies the state of each box,
// so the result does not depend on what the row showed before. A row without an object or a table
// record is left as it is.
void rankScript::refreshRow(int tier) {
  GameObject* row = rewards[static_cast<size_t>(tier - 1)].lock().get();
  const rank* record = rankReader::Lookup(tier);
  if (!row || !record) return;
  showSprite(row->findChild("rewardScoreImg"), rankPointSprite(record->point));
  showSprite(child(row, "rewardPanel/kuang1/Image"), rankIconSprite(tier + 1));
  GameObject* carBox = child(row, "rewardPanel/kuang2");
  GameObject* goldBox = child(row, "rewardPanel/kuang3");
  // A box that has just been claimed still carries the receive sprite. Resetting it here is what
  // makes it look taken and stops rankGetScript from accepting it again.
  for (GameObject* box : {child(row, "rewardPanel/kuang1"), carBox, goldBox})
    showSprite(box, kRankBoxNormalSprite, true);
  for (GameObject* box : {carBox, goldBox}) {
    if (!box) continue;
    if (GameObject* mask = box->findChild("mask")) {
      mask->setActive(true);
      if (platform::Image* image = imageOf(mask)) image->setColor({0.0f, 0.0f, 0.0f, kBoxMaskAlpha});
    }
    setShown(box->findChild("getImg"), false);
  }
  if (GameObject* icon = child(goldBox, "Image")) {
    const platform::Vec3 p = icon->localPosition();
    icon->setLocalPosition({zsPosx - kGoldIconShift, p.y, p.z});
  }
  showSprite(child(carBox, "Panel/car"), carSprite(record->brewards));
  if (GameObject* label = child(goldBox, "Text"))
    if (auto* text = label->getComponent<platform::Text>()) {
      text->setFontSize(kGoldTextSize);
      std::string amount = "x";
      amount += std::to_string(record->arewards);  // not "x" + ...: GCC 12 warns wrongly on it
      text->setText(amount);
    }
  // Both boxes of a tier open at the same score but have separate flags, so one can be taken while
  // the other is still claimable. With a point of 300, a score of 299 locks both and 300 opens
  // them.
  showBox(carBox, boxState(entryFlag(rewardInfo, tier, 0), curMyScore, record->point));
  showBox(goldBox, boxState(entryFlag(rewardInfo, tier, 1), curMyScore, record->point));
}

void rankScript::backClick() {
  playSound(scene().mainCameraObject(), kButtonSound);
  platform::Engine::current().loadScene(kMainMenuScene);
}

// --- rankGetScript ---

void rankGetScript::start() {
  if (auto* button = gameObject().getComponent<platform::Button>())
    button->onClick([this] { getRewardClick(); });
  else
    platform::logWarning("rankGetScript on \"" + gameObject().name() + "\" without a button");
}

void rankGetScript::getRewardClick() {
  GameObject& box = gameObject();
  // An active mask means the box is locked. A taken box has no mask either, so the sprite test
  // below is needed to turn that one away.
  if (GameObject* mask = box.findChild("mask"); mask && mask->activeSelf()) return;
  platform::Image* image = imageOf(&box);
  if (!image || image->sprite() != platform::loadSprite(kRankBoxReceiveSprite)) return;
  // The box sits in "rewardPanel" of its row.
  GameObject* panel = box.parent();
  GameObject* row = panel ? panel->parent() : nullptr;
  // The row's name gives the tier and the box's own name the kind: "kuang3" under "reward4" is the
  // gold box of tier 4. Names that give neither end the tap without a payment.
  const std::optional<int> tier = row ? tierOfRow(row->name()) : std::nullopt;
  const std::optional<RankBox> kind = boxOfName(box.name());
  if (!tier || !kind) return;

  auto& prefs = platform::services().prefs();
  // The reward and its claimed mark are stored together, so that a box is never paid twice.
  platform::PreferenceScope claimed(prefs);
  const std::string stored = prefs.getString(keys::kRankReward, "");
  rewardInfo = rankRewardEntries(stored);
  const rank* record = rankReader::Lookup(*tier);
  // The gold amount comes from the table, so without a record there is nothing to pay and the box
  // stays unclaimed. A car's number follows from the tier alone, so a car claim goes on.
  if (!record && *kind == RankBox::Gold) return;
  const std::optional<RankClaim> claim = claimRankBox(stored, *tier, *kind, record ? record->arewards : 0);
  if (!claim) return;
  if (*kind == RankBox::Gold) addToCounter(prefs, keys::kMoney, claim->goldAdded);
  // Set for a car box only: tier 3 appends car 30 to the stored list.
  if (claim->carAdded)
    prefs.setString(keys::kCarRoomStr, appendCar(prefs.getString(keys::kCarRoomStr, ""), *claim->carAdded));
  prefs.setString(keys::kRankReward, claim->rankReward);
  rewardInfo = rankRewardEntries(claim->rankReward);

  GameObject* camera = scene().mainCameraObject();
  if (auto* controller = camera ? camera->getComponent<rankScript>() : nullptr) {
    // Runs after the preferences are written, because both refreshes read them: the first gives
    // the box its taken look, the second shows the new money total.
    controller->refreshInfo();
    controller->refreshColdInfo();
  }
}

void registerRankComponents() {
  platform::registerSimpleComponentType<rankScript>(kController);
  platform::registerSimpleComponentType<rankGetScript>("rankGetScript");
}

}  // namespace teeter
