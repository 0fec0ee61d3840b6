/*
 * Runs the car shop scene: it shows which cars are owned, moves the selection with the page, and
 * carries a paid draw across frames. Slots are numbered from 1, and carIndexs, filled in awake(),
 * maps each slot to its car for the methods that follow. A draw travels through flags: cjClick()
 * picks the winner and raises beginCJ, or cjStop when there is one candidate; cjAnimation() turns
 * beginCJ into cjStop; update() then calls applyDrawResult(), which stores the result and holds
 * showingWin until the reveal ends. Ownership is read from the stored car list, while a slot's
 * "mask" child is its visible copy, brought up to date by refreshShow().
 */
#include "shop/shop_script.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "effects/digit_row.h"
#include "effects/reward_effects.h"
#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "menu/matchmaking_rules.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "services/analytics_reports.h"
#include "shop/shop_rules.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::setActive;
using platform::Tween;

namespace {

constexpr const char* kController = "shopScript";

constexpr platform::ObjectBinding<shopScript> kObjects[] = {
    {.member = &shopScript::ScrollView, .name = "ScrollView"},
    {.member = &shopScript::showPanel, .name = "showPanel"},
    {.member = &shopScript::showImg, .name = "showImg"},
    {.member = &shopScript::progressImg, .name = "progressImg"},
    {.member = &shopScript::progressValue, .name = "progressValue"},
    {.member = &shopScript::cjBtn, .name = "cjBtn", .mayBeInactive = true},
    {.member = &shopScript::unlockImg, .name = "unlockImg", .mayBeInactive = true},
    {.member = &shopScript::unlockText, .name = "unlockText", .mayBeInactive = true},
    {.member = &shopScript::maskPanel, .name = "maskPanel", .mayBeInactive = true},
    {.member = &shopScript::lightEffectPanel, .name = "lightEffectPanel", .mayBeInactive = true},
    {.member = &shopScript::buttomPanel, .name = "buttomPanel"},
};

// shopEffect1() schedules "desCJEffect" by this string, so the entry and that call must keep the
// same spelling.
constexpr platform::HandlerBinding<shopScript> kHandlers[] = {
    {.name = "cjClick", .method = &shopScript::cjClick},
    {.name = "backClick", .method = &shopScript::backClick},
    {.name = "adsClick", .method = &shopScript::adsClick},
    {.name = "desCJEffect", .method = &shopScript::desCJEffect},
    {.name = platform::kBackHandler, .method = &shopScript::backKey},
    {.name = platform::kPageLeftHandler, .method = &shopScript::pageLeftKey},
    {.name = platform::kPageRightHandler, .method = &shopScript::pageRightKey},
};

// Where the screen's top panel hangs from, as a share of the screen's height.
constexpr float kShowPanelFromTop = 467.0f / 1920.0f;
// Screens this short (height / width) or shorter shrink the panels (see shortScreenLayout).
constexpr float kShortScreenRatio = 1.5f;
constexpr const char* kViewport = "Viewport";
constexpr const char* kToggleList = "toggleList";

// The first page's slots pop in by diagonals of the three-by-three grid.
struct PopGroup {
  float at = 0.0f;       // seconds after the entrance starts
  float seconds = 0.0f;  // length of each slot's pop
  std::array<int, 3> slots{};
};
// Each group starts when the one before it ends: 0.15 + 0.17 = 0.32, 0.32 + 0.19 = 0.51, 0.51 +
// 0.24 = 0.75, and slot 9 is done at 1.04 s. Groups with fewer than three slots leave zeros in the
// array, which beginEffect() skips because slot(0) is null.
constexpr PopGroup kFirstPagePops[] = {
    {.at = 0.0f, .seconds = 0.15f, .slots = {1}},        {.at = 0.15f, .seconds = 0.17f, .slots = {2, 4}},
    {.at = 0.32f, .seconds = 0.19f, .slots = {3, 5, 7}}, {.at = 0.51f, .seconds = 0.24f, .slots = {6, 8}},
    {.at = 0.75f, .seconds = 0.29f, .slots = {9}},
};
constexpr float kShowPanelPopSeconds = 0.5f;

// Scene names count from 1 and the array from 0, so refs[0] receives "money1", "light1" or "car1".
template <size_t N>
void bindNumbered(platform::Scene& scene, std::array<ObjectRef, N>& refs, const std::string& prefix,
                  bool mayBeInactive) {
  for (size_t i = 0; i < N; ++i)
    refs[i] = platform::refTo(
        platform::resolveBinding(scene, prefix + std::to_string(i + 1), mayBeInactive, true, kController));
}

platform::Text* labelIn(const ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o ? o->getComponentInChildren<platform::Text>() : nullptr;
}

void setText(const ObjectRef& ref, std::string text) {
  if (platform::Text* label = labelIn(ref)) label->setText(std::move(text));
}

void setText(const ObjectRef& ref, platform::LocalText text) {
  if (platform::Text* label = labelIn(ref)) label->setLocalText(std::move(text));
}

// The limit itself counts as short: 1080 by 1620 gives exactly 1.5 and is short, 1080 by 1920
// gives 1.78 and is not. A width of zero is reported as not short, which also avoids the division.
bool shortScreen() {
  const platform::ScreenSize screen = platform::screenSize();
  return screen.width > 0 &&
         static_cast<float>(screen.height) / static_cast<float>(screen.width) <= kShortScreenRatio;
}

}  // namespace

shopScript::shopScript() : video(*this, kShopVideos) {}

// The order matters: the objects are bound before anything is hidden, measured or scaled through
// their references, and the short layout is computed before the view is widened, since the
// widening divides by its scale.
void shopScript::awake() {
  video.startUp();
  // The video's 80 gold shows in the purse at once; no coin flies.
  video.setHooks("guanggaoClick", {.completed = [this] { refreshColdInfo(); }});
  platform::bindObjects(scene(), *this, kObjects, kController);
  bindNumbered(scene(), moneyImgs, "money", false);
  bindNumbered(scene(), lights, "light", true);
  bindNumbered(scene(), slots, "car", true);
  platform::bindHandlers(*this, *this, kHandlers);
  for (const ObjectRef& hidden : {lightEffectPanel, maskPanel, unlockImg, unlockText})
    setActive(hidden, false);
  if (GameObject* spinner = scene().findIncludingInactive(kMaskLoading)) spinner->setActive(false);
  cjStop = false;
  // On a taller screen shortLayout keeps its default scale of 1, so beginEffect() can use it
  // without asking which kind of screen this is.
  if (shortScreen()) shortLayout = layOutShortScreen();
  widenShortScreenView();
  // The first page starts invisible; the pops in beginEffect() bring these nine slots back to
  // scale 1.
  for (int i = 1; i <= kSlotsPerPage; ++i) platform::setUniformScale(slots[i - 1], 0.0f);
  // A slot with no row in the shop table keeps car 0.
  carIndexs.assign(kShopSlotCount, 0);
  for (int i = 1; i <= kShopSlotCount; ++i) {
    if (const shop* row = shopReader::Lookup(i)) carIndexs[i - 1] = row->carid;
    if (GameObject* img = slotChild(i, "Panel/carImg"))
      if (auto* image = img->getComponent<platform::Image>())
        image->setSprite(platform::loadSprite(carSprite(carIndexs[i - 1])));
  }
}

void shopScript::start() {
  refreshShow();
  refreshColdInfo();
  beginEffect();
  adaptScreen();
  pageShowInfo();
}

// followPage() comes before pageShowInfo() so that the draw button is judged with the selection
// already on the new page. cjStop is tested before cjAnimation() runs, so a highlight that ends in
// this frame is paid for and stored in the next one.
void shopScript::update() {
  video.spinnerStep();
  followPage();
  pageShowInfo();
  if (cjStop) applyDrawResult();
  if (beginCJ) cjAnimation();
}

// Returns null for a number outside 1 to 36 as well as for an object that is gone. Callers rely on
// this and pass 0 for "no slot".
GameObject* shopScript::slot(int index) const {
  if (index < 1 || index > kShopSlotCount) return nullptr;
  return slots[index - 1].lock().get();
}

GameObject* shopScript::slotChild(int index, const char* child) const {
  GameObject* s = slot(index);
  return s ? s->findChild(child) : nullptr;
}

// Parsed anew from the store on each call, so a car stored by applyDrawResult() counts at once
// without a cached list to update.
std::vector<int> shopScript::ownedCars() const {
  return parseCarList(platform::services().prefs().getString(keys::kCarRoomStr, ""));
}

// Ownership is read from the slot's mask, not from the stored list: an inactive mask means owned,
// and a slot without a mask object is treated as locked. The answer is therefore as fresh as the
// last refreshShow(). The caller clears clickSignImg first, because this method only raises it.
void shopScript::showSelectedClass() {
  if (GameObject* select = slotChild(curSelectIndex, "select")) select->setActive(true);
  GameObject* mask = slotChild(curSelectIndex, "mask");
  if (mask && !mask->activeSelf()) {
    setActive(unlockImg, true);
    setActive(unlockText, false);
    return;
  }
  setActive(unlockImg, false);
  setActive(unlockText, false);
  const int car = curSelectIndex >= 1 && curSelectIndex <= kShopSlotCount ? carIndexs[curSelectIndex - 1] : 0;
  if (carClass(car) == CarClass::Lottery) {
    setActive(unlockImg, true);
    return;
  }
  // Tells pageShowInfo(), which runs every frame, to keep the draw button hidden while this locked
  // car is selected, even if the page still has cars to draw.
  clickSignImg = true;
  const shop* row = carClass(car) == CarClass::Rank ? shopReader::Lookup(car) : nullptr;
  setText(unlockText, teeter::unlockText(car, platform::services().prefs().getInt(keys::kSignDay, 0),
                                         row ? row->rank : 0));
  setActive(unlockText, true);
}

// Masks are only switched off here, never on. It runs at the start and again after each draw, so
// its steps must bear repeating.
void shopScript::refreshShow() {
  clickSignImg = false;
  for (int i = 1; i <= kShopSlotCount; ++i) {
    GameObject* s = slot(i);
    if (!s) continue;
    if (GameObject* select = s->findChild("select")) select->setActive(false);
    // Added once per slot: a second carItem would register a second click callback on the same
    // button.
    if (!s->getComponent<carItem>()) s->addComponent<carItem>();
  }
  // The masks as the previous refresh left them: a car won since shows its class below.
  showSelectedClass();
  std::vector<int> owned = ownedCars();
  std::sort(owned.begin(), owned.end());
  for (int car : owned) {
    // A car that no slot holds leaves holder at 0, and slotChild() then finds nothing to unmask.
    // If two slots held the same car, the later one would be used.
    int holder = 0;
    for (int i = 1; i <= kShopSlotCount; ++i)
      if (carIndexs[i - 1] == car) holder = i;
    if (GameObject* mask = slotChild(holder, "mask")) mask->setActive(false);
  }
}

// Called for a slot press, a page change and the reveal of a won car, each time with
// curSelectIndex already set. The old markers are cleared before showSelectedClass() lights the
// new one; the other way round the new marker would go out too. Dropping maskPanel here is also
// what ends the draw's hold on the screen.
void shopScript::changeSelectImg() {
  clickSignImg = false;
  if (GameObject* big = showImg.lock().get()) {
    if (auto* image = big->getComponent<platform::Image>();
        image && curSelectIndex >= 1 && curSelectIndex <= kShopSlotCount) {
      image->setSprite(platform::loadSprite(carSprite(carIndexs[curSelectIndex - 1])));
      image->setNativeSize();
    }
  }
  removeSelect();
  showSelectedClass();
  setActive(maskPanel, false);
  pageShowInfo();
}

void shopScript::refreshColdInfo() {
  auto& prefs = platform::services().prefs();
  const int collected = collectedCars(ownedCars());
  setText(progressValue, progressText(collected));
  if (GameObject* bar = progressImg.lock().get())
    if (auto* image = bar->getComponent<platform::Image>()) image->setFillAmount(progressFill(collected));
  std::array<GameObject*, 4> row{};
  for (size_t i = 0; i < row.size(); ++i) row[i] = moneyImgs[i].lock().get();
  showDigitRow(row, prefs.getInt(keys::kMoney, 0), DigitSheet::Large);
}

// During a draw and its reveal curSelectIndex already holds the winning slot, and
// applyDrawResult() reads the car from it, so a page change must not move it then. Otherwise the
// place in the grid is kept: slot 14 is fifth on page 1, so turning to page 2 selects slot 23.
void shopScript::followPage() {
  if (beginCJ || cjStop || showingWin || curPage < 0 || curPage >= kShopPageCount) return;
  if (pageOfSlot(curSelectIndex) == curPage) return;
  curSelectIndex = sameSlotOnPage(curSelectIndex, curPage);
  changeSelectImg();
}

bool shopScript::judgeCanCj() const { return pageHasDrawableCar(curPage, carIndexs, ownedCars()); }

// Runs every frame and so has the last word over the unlockImg state that showSelectedClass() set.
// The second branch leaves unlockText alone, which is how a locked sign-in or rank car keeps its
// condition on show.
void shopScript::pageShowInfo() {
  if (judgeCanCj() && !clickSignImg) {
    setActive(cjBtn, true);
    setActive(unlockImg, true);
    setActive(unlockText, false);
  } else {
    setActive(cjBtn, false);
    setActive(unlockImg, false);
    setActive(maskPanel, false);
  }
}

// Clears every slot, not just the selected one, because a highlight can stop with its marker on a
// slot other than the winner.
void shopScript::removeSelect() {
  for (int i = 1; i <= kShopSlotCount; ++i)
    if (GameObject* select = slotChild(i, "select")) select->setActive(false);
}

// The price is only checked here; applyDrawResult() takes it together with storing the car, so
// leaving the scene during the highlight costs nothing. With no candidate neither branch starts a
// draw, and the next pageShowInfo() lowers the mask again.
void shopScript::cjClick() {
  reportEvent(kEventShopLottery);
  setActive(maskPanel, true);
  auto& prefs = platform::services().prefs();
  if (prefs.getInt(keys::kMoney, 0) < kDrawPrice) {
    showMoreTip();
    return;
  }
  removeSelect();
  remainIndexs = luanXu(drawCandidates(curPage, carIndexs, ownedCars()), platform::random());
  if (remainIndexs.size() > 1) {
    remainIndexs = luanXu(remainIndexs, platform::random());
    // The winner has its own random index, and the shuffled list only sets the flashing order. The
    // highlight need not stop on this slot; changeSelectImg() marks it afterwards.
    curSelectIndex = remainIndexs[platform::random().range(0, static_cast<int>(remainIndexs.size()))];
    beginCJ = true;
    cjTimer = 0.0f;
    delTime = 0.0f;
    cjxhIndex = 0;
  } else if (remainIndexs.size() == 1) {
    // With one candidate there is nothing to flash between, so the next update() goes straight to
    // the result.
    curSelectIndex = remainIndexs.front();
    cjStop = true;
  }
}

// Two clocks run here: cjTimer in seconds decides the pace and the end, delTime counts frames. A
// step falls on frames divisible by the period, so early in the draw on frames 4, 8, 12, and from
// 2.5 s on multiples of 16.
void shopScript::cjAnimation() {
  cjTimer += platform::frameTime();
  if (cjTimer >= kDrawFlashSeconds) {
    cjStop = true;
    beginCJ = false;
    return;
  }
  const int period = flashPeriodFrames(cjTimer);
  const int count = static_cast<int>(remainIndexs.size());
  if (count == 0) return;
  if (cjxhIndex == count) {
    cjxhIndex = 0;
    remainIndexs = luanXu(remainIndexs, platform::random());
  }
  delTime += 1.0f;
  if (static_cast<int>(delTime) % period != 0) return;
  if (GameObject* on = slotChild(remainIndexs[cjxhIndex], "select")) on->setActive(true);
  // At index 0 the marker to put out is on the last entry. This still holds after a reshuffle
  // because luanXu leaves the last entry in its place: with slots 12, 10, 17 the pass ends on 17,
  // and 17 is still last when the next pass begins. A shuffle that moved it would leave a stray
  // marker lit.
  const int before = cjxhIndex == 0 ? count - 1 : cjxhIndex - 1;
  if (GameObject* off = slotChild(remainIndexs[before], "select")) off->setActive(false);
  ++cjxhIndex;
}

// Expects curSelectIndex to be the slot chosen by cjClick(). cjStop is cleared first so that one
// draw is charged and stored once.
void shopScript::applyDrawResult() {
  cjStop = false;
  auto& prefs = platform::services().prefs();
  const int car = carIndexs[curSelectIndex - 1];
  {
    // The price and the car are stored together: never a car unpaid, never gold for nothing.
    platform::PreferenceScope draw(prefs);
    addToCounter(prefs, keys::kCarnum, 1);
    prefs.setString(keys::kCarRoomStr, appendCar(prefs.getString(keys::kCarRoomStr, ""), car));
    addToCounter(prefs, keys::kMoney, -kDrawPrice);
  }
  reportLotteryPurchase();
  // Keeps followPage() from moving the selection until the delayed callback below has unmasked the
  // won slot and placed the burst on it.
  showingWin = true;
  auto seq = scene().tweens().sequence(gameObject().ref());
  seq->appendCallback([this] { changeSelectImg(); });
  seq->appendInterval(kWinRefreshDelaySeconds);
  seq->appendCallback([this] {
    showingWin = false;
    refreshShow();
    refreshColdInfo();
    setActive(unlockImg, false);
    shopEffect1();
    pageShowInfo();
  });
}

// The effect is a child of the controller's object, not of the slot, and is only moved to the
// slot's position. If the slot is gone it stays where the template puts it.
void shopScript::shopEffect1() {
  GameObject* won = slot(curSelectIndex);
  GameObject* effect = scene().instantiate(kShopCJEffectTemplate, &gameObject());
  if (!effect) return;
  if (won) effect->setPosition(won->position());
  shopCJEffect = effect->ref();
  playSound(effect, kOverSound);
  invoke("desCJEffect", kShopEffectSeconds);
}

void shopScript::desCJEffect() {
  if (GameObject* effect = shopCJEffect.lock().get()) scene().destroy(*effect);
  shopCJEffect = {};
}

// The callback holds a reference to its own tip, so several tips on screen each remove themselves.
// The mask is lowered at once, not when the tip goes, so the shop can be used while the tip is
// showing.
void shopScript::showMoreTip() {
  if (GameObject* tip = scene().instantiate(kMoreGoldTipTemplate, &gameObject())) {
    const platform::ScreenSize screen = platform::screenSize();
    tip->setPosition({static_cast<float>(screen.width / 2), kMoreGoldTipY, 0.0f});
    auto seq = scene().tweens().sequence(tip->ref());
    seq->appendInterval(kShopEffectSeconds);
    seq->appendCallback([this, ref = tip->ref()] {
      if (GameObject* t = ref.lock().get()) scene().destroy(*t);
    });
  }
  setActive(maskPanel, false);
}

void shopScript::beginEffect() {
  if (GameObject* panel = showPanel.lock().get()) {
    panel->setLocalScale({0.0f, 0.0f, 1.0f});
    scene().tweens().play(
        Tween::scale(*panel, shortLayout.scale, kShowPanelPopSeconds).setEase(platform::Ease::OutBack));
  }
  // The pops are inserted at absolute times so that slots of one group grow together; appended,
  // they would play one after another.
  auto seq = scene().tweens().sequence(gameObject().ref());
  for (const PopGroup& group : kFirstPagePops)
    for (int index : group.slots)
      if (GameObject* s = slot(index)) seq->insert(group.at, Tween::scale(*s, 1.0f, group.seconds));
}

// The show panel is placed in screen pixels: on a screen 1920 high its centre lies 467 below the
// top, at 1453. The short screen's positions are local ones taken from shortLayout, which awake()
// has computed by now.
void shopScript::adaptScreen() {
  const platform::ScreenSize screen = platform::screenSize();
  const float height = static_cast<float>(screen.height);
  if (GameObject* panel = showPanel.lock().get())
    panel->setPosition({static_cast<float>(screen.width / 2), height - height * kShowPanelFromTop, 0.0f});
  if (shortScreen()) {
    platform::setUniformScale(ScrollView, shortLayout.scale);
    platform::setUniformScale(buttomPanel, shortLayout.scale);
    if (GameObject* view = ScrollView.lock().get()) {
      const platform::Vec3 p = view->localPosition();
      view->setLocalPosition({p.x, shortLayout.pagesY, p.z});
    }
    placeShortScreenProgress();
  }
}

// The parent of the fill image is what gets moved and scaled, so that the image goes along with
// it.
GameObject* shopScript::progressPanel() const {
  GameObject* bar = progressImg.lock().get();
  return bar ? bar->parent() : nullptr;
}

ShortScreenLayout shopScript::layOutShortScreen() {
  // The shrunk show panel hangs low enough to reach the pages, where the progress bar would
  // cover its car: the bar goes into the gap between the pages and their dots instead, and on
  // the shortest screens everything shrinks until the column fits.
  const platform::ScreenSize screen = platform::screenSize();
  // Converts the height to a screen 1080 wide: 1536 by 2048 becomes 1440 high, and the picture's
  // centre then lies at 1440 - 350.25 = 1089.75. Parts that are not found below leave their sizes
  // at 0 in the column.
  const float height = static_cast<float>(screen.height) * platform::kReferenceWidth /
                       static_cast<float>(std::max(1, screen.width));
  ShortScreenColumn column{.pictureY = height - height * kShowPanelFromTop};
  if (GameObject* panel = showPanel.lock().get())
    column.pictureHalf = 0.5f * platform::rectOf(*panel).size().y;
  // Slot 1 is in the top row, so its centre plus half its height is the page's upper edge,
  // measured from the parent's origin and multiplied by the parent's scale. With a centre at 200,
  // a height of 180 and scale 1 that is 290.
  if (GameObject* first = slot(1); first && first->parent())
    column.pageHalf = first->parent()->localScale().y *
                      (first->localPosition().y + 0.5f * platform::rectOf(*first).size().y);
  if (GameObject* progress = progressPanel())
    column.progressHalf = 0.5f * platform::rectOf(*progress).size().y;
  if (GameObject* dots = scene().findIncludingInactive(kToggleList))
    column.dotsTop = dots->localPosition().y + 0.5f * platform::rectOf(*dots).size().y;
  return shortScreenLayout(column);
}

void shopScript::placeShortScreenProgress() {
  GameObject* progress = progressPanel();
  if (!progress) return;
  const platform::Vec3 p = progress->localPosition();
  progress->setLocalPosition({p.x, shortLayout.progressY, p.z});
  platform::setUniformScale(platform::refTo(progress), shortLayout.scale);
}

// At scale 0.8 a width of 1080 becomes 1350, which is drawn 1080 wide again once adaptScreen()
// shrinks the view. The viewport child is widened too, and the heights stay as they are.
void shopScript::widenShortScreenView() {
  if (!shortScreen()) return;
  // Shrunk to 0.8, a view one reference screen wide would lay its pages 0.8 screens apart and
  // show the edges of the next ones; widened by the same share, a page is a whole screen away.
  GameObject* view = ScrollView.lock().get();
  if (!view) return;
  for (GameObject* o : {view, view->findChild(kViewport)}) {
    if (!o) continue;
    auto& rect = platform::rectOf(*o);
    const platform::Vec2 size = rect.size();
    rect.setSize({size.x / shortLayout.scale, size.y});
  }
}

// Each light turns and fades together for 1 s, then waits 0.1 s times its index before starting
// over. The cycles therefore last from 1.0 s for the first light to 1.5 s for the sixth, so the
// lights drift apart instead of keeping a fixed delay.
void shopScript::lightEffect() {
  for (size_t k = 0; k < lights.size(); ++k) {
    GameObject* light = lights[k].lock().get();
    if (!light) continue;
    auto seq = scene().tweens().sequence(light->ref());
    seq->append(Tween::rotate(*light, {0.0f, 0.0f, -90.0f}, 1.0f));
    seq->join(Tween::fade(*light, 0.0f, 1.0f));
    if (k > 0) seq->appendInterval(0.1f * static_cast<float>(k));
    seq->setLoops(-1, platform::LoopType::Restart);
  }
}

namespace {

void addBadge(platform::Scene& scene, GameObject& parentObject, const char* sprite) {
  GameObject* badge = scene.instantiate(kSignTemplate, &parentObject);
  if (!badge) return;
  badge->setPosition(parentObject.position());
  if (auto* image = badge->getComponent<platform::Image>()) image->setSprite(platform::loadSprite(sprite));
}

}  // namespace

void shopScript::addSignSign(GameObject& parentObject) { addBadge(scene(), parentObject, kSignBadgeSprite); }
void shopScript::addRankSign(GameObject& parentObject) { addBadge(scene(), parentObject, kRankBadgeSprite); }

void shopScript::backClick() {
  playSound(&gameObject(), kButtonSound);
  platform::Engine::current().loadScene(kMainMenuScene);
}

// An active maskPanel is the sign that a draw holds the screen: cjClick() raises it and
// changeSelectImg() lowers it. turnPage() uses the same test.
void shopScript::backKey() {
  if (!platform::isActive(maskPanel)) backClick();
}

void shopScript::turnPage(int step) {
  GameObject* view = ScrollView.lock().get();
  if (auto* pages = view ? view->getComponent<PageView>() : nullptr; pages && !platform::isActive(maskPanel))
    pages->turnPage(step);
}

// --- carItem ---

void carItem::awake() {
  auto* button = gameObject().getComponent<platform::Button>();
  if (!button) button = &gameObject().addComponent<platform::Button>();
  button->onClick([this] { onClick(); });
}

// The slot number comes from the object's name: the digits after the first "r", so "car12" gives
// 12. A name without digits there, or with something after them, is ignored.
void carItem::onClick() {
  const std::string& name = gameObject().name();
  const size_t r = name.find('r');
  if (r == std::string::npos) return;
  int index = 0;
  const char* first = name.data() + r + 1;
  const char* last = name.data() + name.size();
  if (const auto [end, error] = std::from_chars(first, last, index); error != std::errc{} || end != last)
    return;
  GameObject* ancestor = &gameObject();
  // The controller is looked for exactly five parents up, so a slot moved to another depth in the
  // scene would no longer react to presses.
  for (int up = 0; up < 5 && ancestor; ++up) ancestor = ancestor->parent();
  if (!ancestor) return;
  if (auto* shop = ancestor->getComponent<shopScript>()) {
    shop->curSelectIndex = index;
    shop->changeSelectImg();
  }
}

void registerShopComponents() {
  platform::registerSimpleComponentType<shopScript>("shopScript");
  platform::registerSimpleComponentType<carItem>("carItem");
}

}  // namespace teeter
