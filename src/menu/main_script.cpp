/*
 * Runs the main menu: it binds the scene's objects and handlers, shows the stored score, purse and
 * best score, plays the entrance and leads to the other scenes. awake() prepares the profile and
 * the bindings; start() then fills in the numbers, lays out the screen and starts the animations.
 * The layout has to come before the entrance, which shrinks to nothing the very objects the layout
 * measures. Preferences are the shared state: refreshInfo() draws from them, while the test
 * panel's handlers write to them without redrawing.
 */
#include "menu/main_script.h"

#include <string>

#include "effects/digit_row.h"
#include "effects/screen_rules.h"
#include "foundation/feedback.h"
#include "foundation/profile.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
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
#include "versus/duo_words.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::setActive;
using platform::Tween;
using platform::Vec3;

namespace {

constexpr const char* kController = "mainScript";

constexpr platform::ObjectBinding<mainScript> kObjects[] = {
    {.member = &mainScript::mainCarImg, .name = "mainCarImg"},
    {.member = &mainScript::startBtn, .name = "startBtn"},
    {.member = &mainScript::challengeBtn, .name = "challengeBtn"},
    {.member = &mainScript::btnPanel, .name = "btnPanel"},
    {.member = &mainScript::carShopBtn, .name = "carShopBtn"},
    {.member = &mainScript::guangquan, .name = "guangquan"},
    {.member = &mainScript::ranScorekBtn, .name = "ranScorekBtn"},
    {.member = &mainScript::guangquanRank, .name = "guangquanRank"},
    {.member = &mainScript::duoBtn, .name = "duoBtn"},
    {.member = &mainScript::duoPanel, .name = "duoPanel"},
    {.member = &mainScript::settingPanel, .name = "settingPanel"},
    {.member = &mainScript::mainColdPanel, .name = "mainColdPanel"},
    {.member = &mainScript::totalImage, .name = "totalImage"},
    {.member = &mainScript::carPanel, .name = "carPanel"},
    {.member = &mainScript::rankPanel, .name = "rankPanel"},
    {.member = &mainScript::blankImage, .name = "blankImage"},
    {.member = &mainScript::inputNamePanel, .name = "inputNamePanel"},
    {.member = &mainScript::testPanel, .name = "testPanel"},
    {.member = &mainScript::upperPanel, .name = "upperPanel"},
};

// The back key arrives through this table as well, under the platform's own handler name.
// refreshInfo is listed too, so a redraw can be asked for by name.
constexpr platform::HandlerBinding<mainScript> kHandlers[] = {
    {.name = "settingClick", .method = &mainScript::settingClick},
    {.name = "effectClick", .method = &mainScript::effectClick},
    {.name = "languageClick", .method = &mainScript::languageClick},
    {.name = "changeSoundState", .method = &mainScript::changeSoundState},
    {.name = "gotoGame", .method = &mainScript::gotoGame},
    {.name = "challengeClick", .method = &mainScript::challengeClick},
    {.name = "clickShop", .method = &mainScript::clickShop},
    {.name = "enterRank", .method = &mainScript::enterRank},
    {.name = "duoClick", .method = &mainScript::duoClick},
    {.name = "clearClick", .method = &mainScript::clearClick},
    {.name = "inputScoreClick", .method = &mainScript::inputScoreClick},
    {.name = "clearRankReward", .method = &mainScript::clearRankReward},
    {.name = "refreshInfo", .method = &mainScript::refreshInfo},
    {.name = platform::kBackHandler, .method = &mainScript::backKey},
};

// A row of four digit places named `prefix` followed by 1 to 4.
void bindRow(platform::Scene& scene, std::array<ObjectRef, 4>& row, const std::string& prefix) {
  // Index 0 to 3 becomes suffix 1 to 4, so the prefix "score" binds score1 to score4.
  for (size_t i = 0; i < row.size(); ++i)
    row[i] = platform::refTo(
        platform::resolveBinding(scene, prefix + std::to_string(i + 1), false, true, kController));
}

void showRow(const std::array<ObjectRef, 4>& row, int value) {
  std::array<GameObject*, 4> slots{};
  // A digit object that is gone leaves a null slot, and the other places keep their positions in
  // the row.
  for (size_t i = 0; i < row.size(); ++i) slots[i] = row[i].lock().get();
  showDigitRow(slots, value, DigitSheet::Small);
}

// A null object is accepted, so the result of childOf() can be passed straight in. Without an
// Image component the sprite is not even loaded.
void showSprite(GameObject* object, const std::string& path) {
  if (!object) return;
  if (auto* image = object->getComponent<platform::Image>()) image->setSprite(platform::loadSprite(path));
}

// Null covers both a lost parent and a missing child, so callers need a single check.
GameObject* childOf(const ObjectRef& ref, std::string_view name) {
  GameObject* o = ref.lock().get();
  return o ? o->findChild(name) : nullptr;
}

// Room kept between the name plate and the versus button, reference pixels.
constexpr float kTopPanelMargin = 16.0f;

void loadScene(const char* name) { platform::Engine::current().loadScene(name); }

}  // namespace

void mainScript::awake() {
  auto& prefs = platform::services().prefs();
  initProfileOnMainMenuCreated(prefs, platform::services().clock().now());
  if (GameObject* rankBtn = scene().find("rankBtn")) rankBtn->setActive(false);
  platform::bindObjects(scene(), *this, kObjects, kController);
  bindRow(scene(), scoreImgs, "score");
  bindRow(scene(), moneyImgs, "zst");
  bindRow(scene(), bestScoreImgs, "bscore");
  platform::bindHandlers(*this, *this, kHandlers);
  signIn.awake();
  nameEntry.awake();
  // Both halos start hidden. For guangquanRank this is the only place here that hides it, since
  // refreshInfo() only ever turns it on; guangquan is set both ways on each redraw.
  setActive(guangquan, false);
  setActive(guangquanRank, false);
  setActive(testPanel, false);
  if (GameObject* label = childOf(duoBtn, "Text"))
    if (auto* text = label->getComponent<platform::Text>()) text->setTextKey(kDuoMenuButtonKey);
}

void mainScript::start() {
  account = startAnalytics();
  auto& prefs = platform::services().prefs();
  // Without a car number the picture stays as the scene has it. With 3, for example, it becomes
  // "Sprites/car3", and the native size is taken afterwards because it depends on the sprite just
  // set.
  const std::optional<int> car = initProfileBeforeMainMenuFrame(prefs, platform::random(), &scene());
  if (GameObject* carImg = mainCarImg.lock().get(); carImg && car) {
    showSprite(carImg, "Sprites/car" + std::to_string(*car));
    if (auto* image = carImg->getComponent<platform::Image>()) image->setNativeSize();
  }
  refreshInfo();
  adaptScreen();
  cloudAnim();
  enterAnim();
  nameEntry.showStoredName();
}

void mainScript::update() { clouds.reenter(scene()); }

void mainScript::refreshInfo() {
  auto& prefs = platform::services().prefs();
  const int score = prefs.getInt(keys::kScore, 0);
  const int money = prefs.getInt(keys::kMoney, 0);
  const int carnum = prefs.getInt(keys::kCarnum, 0);
  showRow(scoreImgs, score);
  showRow(moneyImgs, money);
  showRow(bestScoreImgs, prefs.getInt(keys::kBestScore, 0));

  if (GameObject* shop = carShopBtn.lock().get()) {
    std::vector<platform::Text*> texts;
    shop->getComponentsInChildren(texts);
    // All texts found under the shop button get the same caption, not just the first.
    for (platform::Text* text : texts) text->setText(carCountText(carnum));
  }
  setActive(guangquan, shopHaloShown(carnum, money));

  // The first call reads the rank table, so a malformed table throws from here. A table without
  // bytes gives tier 0. Tiers run from 0 to 9, so the pictures asked for below are numbered 1 to
  // 10.
  const int tier = judgeRank(score);
  showSprite(childOf(startBtn, "Image"), rankIconSprite(tier + 1));
  showSprite(childOf(ranScorekBtn, "icon"), rankBadgeSprite(tier + 1));
  if (rankHaloShown(prefs.getString(keys::kRankReward, ""), tier)) setActive(guangquanRank, true);
}

void mainScript::adaptScreen() {
  const platform::ScreenSize screen = platform::screenSize();
  const MenuLayout layout = menuLayout(screen.width, screen.height);
  // The panel's scale first, so that the positions below are where the buttons end up.
  platform::setUniformScale(btnPanel, layout.btnPanelScale);
  if (GameObject* b = startBtn.lock().get()) b->setPosition(layout.startBtn);
  if (GameObject* b = challengeBtn.lock().get()) b->setPosition(layout.challengeBtn);

  GameObject* upper = upperPanel.lock().get();
  GameObject* lowest = inputNamePanel.lock().get();
  GameObject* versus = startBtn.lock().get();
  // The buttons are already placed by now; only the fitting of the upper panel needs all three
  // objects.
  if (!upper || !lowest || !versus) return;
  // The panel hangs from the top of the safe area, below a notch.
  const float top = static_cast<float>(screen.height - platform::safeInsets().top);
  // Back to full size before measuring. Otherwise a second run would measure content already
  // shrunk by the first and work out its scale from the wrong height.
  upper->setLocalScale({1.0f, 1.0f, 1.0f});
  upper->setPosition({static_cast<float>(screen.width / 2), top, 0.0f});
  // Screen y grows upwards here. With a height of 1920 and a top inset of 80, top is 1840; content
  // that ends at y 1500 is then 340 tall at full size. A button at y 1000 that is 200 high has its
  // upper edge at 1200, the limit the panel is fitted against.
  const float contentBottom = platform::rectOf(*lowest).screenRect().y;
  const platform::Rect button = platform::rectOf(*versus).screenRect();
  // The margin is in reference pixels while the other arguments are in screen pixels, hence the
  // canvas factor.
  const float scale = topPanelScale(top, top - contentBottom, button.y + button.height,
                                    kTopPanelMargin * platform::Canvas::scaleFactor());
  upper->setLocalScale({scale, scale, 1.0f});
}

void mainScript::cloudAnim() { clouds.cloudAnim(scene()); }

void mainScript::enterAnim() {
  const platform::ScreenSize screen = platform::screenSize();
  const float width = static_cast<float>(screen.width), height = static_cast<float>(screen.height);
  GameObject* setting = settingPanel.lock().get();
  GameObject* gold = mainColdPanel.lock().get();
  GameObject* cars = carPanel.lock().get();
  GameObject* ranks = rankPanel.lock().get();
  GameObject* duo = duoPanel.lock().get();
  // The resting places must be read before placeAt() moves the panels away, because they are the
  // targets of the slides below. The 0 used for a missing panel is never applied, as its placement
  // and its slide are both skipped.
  const float settingY = setting ? setting->position().y : 0.0f;
  const float goldY = gold ? gold->position().y : 0.0f;
  const float carsX = cars ? cars->position().x : 0.0f;
  const float ranksX = ranks ? ranks->position().x : 0.0f;
  const float duoX = duo ? duo->position().x : 0.0f;
  // Moves an object along the given axes only; nullopt keeps the current coordinate.
  auto placeAt = [](GameObject* o, std::optional<float> x, std::optional<float> y) {
    if (!o) return;
    const Vec3 p = o->position();
    o->setPosition({x.value_or(p.x), y.value_or(p.y), p.z});
  };
  placeAt(setting, std::nullopt, height + kSettingPanelAbove);
  placeAt(gold, std::nullopt, height + kGoldPanelAbove);
  placeAt(cars, width + kSidePanelsRight, std::nullopt);
  placeAt(ranks, width + kSidePanelsRight, std::nullopt);
  placeAt(duo, -kSidePanelLeft, std::nullopt);
  // These four grow back together in the second step. challengeBtn is shrunk separately because it
  // follows later with a tween of its own.
  const std::array<ObjectRef, 4> popping{totalImage, mainCarImg, startBtn, inputNamePanel};
  for (const ObjectRef& o : popping) platform::setUniformScale(o, 0.0f);
  platform::setUniformScale(challengeBtn, 0.0f);

  auto seq = scene().tweens().sequence(gameObject().ref());
  // Without a cover an equally long pause takes the fade's place, so the times computed from
  // kCoverFadeSeconds below still hold.
  if (GameObject* cover = blankImage.lock().get())
    seq->append(Tween::fade(*cover, 0.0f, kCoverFadeSeconds));
  else
    seq->appendInterval(kCoverFadeSeconds);
  seq->appendInterval(kEnterWaitSeconds);
  // Everything of the second step starts together, as one group of the timeline.
  const float group = kCoverFadeSeconds + kEnterWaitSeconds;
  // Inserted at a fixed time rather than appended, since appended steps would run one after
  // another.
  seq->insertCallback(group, [this] { signIn.showQD(); });
  if (setting) seq->insert(group, Tween::moveY(*setting, settingY, kPanelSlideSeconds));
  if (gold) seq->insert(group, Tween::moveY(*gold, goldY, kPanelSlideSeconds));
  if (cars) seq->insert(group, Tween::moveX(*cars, carsX, kPanelSlideSeconds));
  if (ranks) seq->insert(group, Tween::moveX(*ranks, ranksX, kPanelSlideSeconds));
  if (duo) seq->insert(group, Tween::moveX(*duo, duoX, kPanelSlideSeconds));
  for (const ObjectRef& ref : popping)
    if (GameObject* o = ref.lock().get()) seq->insert(group, Tween::scale(*o, 1.0f, kPopSeconds));
  // Starts once the other pops have ended and a further delay has passed. If the fade took 0.5 s,
  // the wait 0.2 s, a pop 0.3 s and the delay 0.1 s, that would be at 1.1 s.
  if (GameObject* b = challengeBtn.lock().get())
    seq->insert(group + kPopSeconds + kChallengeDelaySeconds, Tween::scale(*b, 1.0f, kPopSeconds));
}

// Closes one layer per press: the sign-in panel first, then the settings panel, and only with both
// closed does it ask to quit.
void mainScript::backKey() {
  if (signIn.isOpen()) {
    signIn.fold();
    return;
  }
  if (GameObject* panel = settingPanel.lock().get(); panel && panel->localScale().y != 0.0f) {
    // An empty target compares unequal to 0, so a press at a scale that has no target, or whose
    // target is not 0, does nothing. It is still consumed, so the game does not quit while the
    // panel is partly unfolded.
    if (settingPanelTarget(panel->localScale().y) == 0.0f) settingClick();
    return;
  }
  platform::Engine::current().requestQuit();
}

void mainScript::settingClick() {
  GameObject* panel = settingPanel.lock().get();
  if (!panel) return;
  // The direction comes from the panel's current vertical scale, not from a flag. When that scale
  // has no target the click is ignored and no second tween is started.
  if (const std::optional<float> to = settingPanelTarget(panel->localScale().y))
    scene().tweens().play(Tween::scaleY(*panel, *to, kSettingPanelSeconds));
}

void mainScript::effectClick() { toggleSwitch(&scene(), kSoundEffectsSwitch); }

void mainScript::languageClick() {
  // Taken before the switch, so that nameEntry receives the default name as it stood under the
  // language being left.
  const std::string shownDefault = defaultPlayerName();
  platform::switchLanguage(scene());
  nameEntry.languageChanged(shownDefault);
}

void mainScript::changeSoundState() { toggleSwitch(&scene(), kVibrationSwitch); }

void mainScript::gotoGame() {
  // A failed name check stops everything: no event is reported, no sound plays and the menu stays.
  // The single-player and duo buttons have no such check.
  if (!nameEntry.checkForVersus()) return;
  reportEvent(kEventBattleMode);
  playSoundOn(scene(), "startBtn", kButtonSound);
  loadScene(kMatchScene);
}

void mainScript::challengeClick() {
  reportEvent(kEventSingleMode);
  playSoundOn(scene(), "challengeBtn", kButtonSound);
  loadScene(kChallengeScene);
}

void mainScript::clickShop() {
  playSoundOn(scene(), "carShopBtn", kButtonSound);
  loadScene(kShopScene);
}

// The rank ladder's button sounds on the shop button, as the shop's does.
void mainScript::enterRank() {
  playSoundOn(scene(), "carShopBtn", kButtonSound);
  loadScene(kRankScene);
}

void mainScript::duoClick() {
  reportEvent(kEventDuoModeEnter);
  playSoundOn(scene(), "duoBtn", kButtonSound);
  loadScene(kDuoScene);
}

void mainScript::clearClick() {
  auto& prefs = platform::services().prefs();
  platform::PreferenceScope reset(prefs);
  // The car list and the car count are separate preferences that describe the same cars, so they
  // are reset together.
  prefs.setString(keys::kCarRoomStr, firstCarList());
  prefs.setInt(keys::kCarnum, kFirstCarCount);
  prefs.setInt(keys::kMoney, kTestPanelGold);
}

void mainScript::inputScoreClick() {
  GameObject* typed = childOf(testPanel, "InputField");
  const auto* field = typed ? typed->getComponent<platform::InputField>() : nullptr;
  if (!field) return;
  // Text that does not parse as a score leaves the stored one untouched, as does a missing input
  // field. The new score changes the tier at the next refreshInfo().
  if (const std::optional<int> score = parseTypedScore(field->text()))
    platform::services().prefs().setInt(keys::kScore, *score);
}

void mainScript::clearRankReward() {
  // rankHaloShown() reads this string together with the tier, so the reset takes effect on the
  // halo at the next redraw.
  platform::services().prefs().setString(keys::kRankReward, kFirstRankReward);
}

}  // namespace teeter
