/*
 * Runs the matchmaking wait for two controllers that share one base. Awake binds the scene objects
 * and fits the panel; start reads the player's score, shuffles the candidate cars, draws the
 * waiting time and launches the entrance. Each update passes the timer, frame count and candidate
 * index to advanceCandidateCycle, stores what comes back and shows a candidate when one is due.
 * Once the timer has run out, handOver loads the versus scene, and the preferences carry the
 * opponent there. The derived awake and start call the base versions first, because they build on
 * its bindings and on myscorer.
 */
#include "menu/match_script.h"

#include <charconv>
#include <string>

#include "effects/digit_row.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/texts.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;
using platform::Tween;

namespace {

// The entrance's slides and pops, in seconds.
constexpr float kEnterSeconds = 0.5f;
// The ring's turn each frame, in degrees about the axis facing the viewer.
constexpr float kQuanDegreesPerFrame = -6.0f;

// The strings are looked up in the scene, so a respelled name has to change there too. The panel
// is the one entry marked as not required, and adaptScreen copes with its absence.
constexpr platform::ObjectBinding<MatchScreen> kScreenObjects[] = {
    {.member = &MatchScreen::matchPanel, .name = "matchPanel", .required = false},
    {.member = &MatchScreen::quan, .name = "quan"},
    {.member = &MatchScreen::vsImage, .name = "vsImage"},
    {.member = &MatchScreen::myScore, .name = "myScore"},
    {.member = &MatchScreen::oppentScore, .name = "oppentScore"},
    {.member = &MatchScreen::myImg, .name = "myImg"},
    {.member = &MatchScreen::oppentImg, .name = "oppentImg"},
};

constexpr platform::ObjectBinding<newMatchScript> kNewObjects[] = {
    {.member = &newMatchScript::oppentNameText, .name = "oppentNameText"},
    {.member = &newMatchScript::oppentScoreText, .name = "oppentScoreText"},
    {.member = &newMatchScript::niText, .name = "niText"},
    {.member = &newMatchScript::myScoreText1, .name = "myScoreText1"},
    {.member = &newMatchScript::myRank, .name = "myRank"},
    {.member = &newMatchScript::oppentRank, .name = "oppentRank"},
};

// Gives nullptr both when the object is gone and when it carries no Text, so callers need a single
// check.
platform::Text* textOf(const platform::ObjectRef& label) {
  GameObject* o = label.lock().get();
  return o ? o->getComponent<platform::Text>() : nullptr;
}

void showText(const platform::ObjectRef& label, std::string text) {
  if (platform::Text* t = textOf(label)) t->setText(std::move(text));
}

// The icon number is one above what judgeRank returns. When the object, its Image or the sprite is
// missing, the icon keeps the picture it had.
void showRankIcon(const platform::ObjectRef& icon, int ladderScore) {
  if (GameObject* o = icon.lock().get())
    if (auto* image = o->getComponent<platform::Image>())
      if (platform::SpriteRef sprite = platform::loadSprite(rankIconSprite(judgeRank(ladderScore) + 1)))
        image->setSprite(std::move(sprite));
}

float worldX(const platform::ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o ? o->position().x : 0.0f;
}

}  // namespace

// --- Both screens ---

void MatchScreen::awake() {
  platform::bindObjects(scene(), *this, kScreenObjects, controllerName());
  adaptScreen();
  // Read after adaptScreen, since scaling the panel can move both sides.
  myArearX = worldX(myScore);
  oppenTransX = worldX(oppentScore);
}

void MatchScreen::start() {
  myscorer = platform::services().prefs().getInt(keys::kScore, 0);
  a = candidateCars();
  // Shuffled once per visit; the cycle then walks this list by index, so a wrap shows the same
  // cars in the same order.
  remainidxers = luanXu(a, platform::random());
  showCar(myImg, platform::services().prefs().getInt(keys::kMainCar, 0));
}

void MatchScreen::update() {
  if (timer > 0.0f) {
    if (GameObject* ring = quan.lock().get()) ring->rotate({0.0f, 0.0f, kQuanDegreesPerFrame});
    const CycleFrame frame =
        advanceCandidateCycle({.timer = timer, .delTime = delTime, .idxer = idxer}, platform::frameTime());
    // The rules function works on a copy of the state, so the cycle advances only because these
    // three values are written back.
    timer = frame.next.timer;
    delTime = frame.next.delTime;
    idxer = frame.next.idxer;
    if (frame.shown) showCandidate(*frame.shown);
    // The frame that takes the timer to zero or below still ends here; handOver runs on the next
    // update.
    return;
  }
  handOver();
}

void MatchScreen::enterAnim() {
  // On a screen 1080 pixels wide this is 540, so the player's side starts 540 to the left of its
  // place and the opponent's car 540 to the right.
  const float half = static_cast<float>(platform::screenSize().width / 2);
  auto seq = scene().tweens().sequence(gameObject().ref());
  for (const auto& [side, shift] : {std::pair{&myScore, -half}, std::pair{&oppentImg, half}}) {
    GameObject* o = side->lock().get();
    if (!o) continue;
    // The current place is the slide's target, so it must be read before the object is moved away,
    // and the panel must already have its final scale.
    const platform::Vec3 at = o->position();
    o->setPosition({at.x + shift, at.y, at.z});
    seq->insert(0.0f, Tween::moveX(*o, at.x, kEnterSeconds));
  }
  for (const platform::ObjectRef* grows : {&quan, &vsImage}) {
    GameObject* o = grows->lock().get();
    if (!o) continue;
    o->setLocalScale({0.0f, 0.0f, 0.0f});
    // Both tweens and slides are inserted at time 0 and so run together. The end scale is a fixed
    // 1, whatever scale the object had in the scene.
    seq->insert(0.0f, Tween::scale(*o, 1.0f, kEnterSeconds));
  }
}

void MatchScreen::adaptScreen() {
  GameObject* panel = matchPanel.lock().get();
  if (!panel) return;
  // The panel stands for the safe area, with the title against its top and the search plate
  // against its bottom. On a screen wider than 9:16 it shrinks so that the whole layout fits,
  // and grows as much again inside so that it still reaches both edges.
  const platform::ScreenSize screen = platform::screenSize();
  const float scale = matchPanelScale(screen.width, screen.height);
  panel->setLocalScale({scale, scale, 1.0f});
  const platform::Rect safe = platform::referenceSafeArea();
  // Dividing by the scale cancels the shrinking: at scale 0.75 a safe width of 1080 gives a panel
  // 1440 wide, which covers 1080 again on screen.
  platform::resizeWithAnchors(*panel, {safe.width / scale, safe.height / scale});
}

void MatchScreen::showCar(const platform::ObjectRef& image, int car) {
  GameObject* o = image.lock().get();
  auto* picture = o ? o->getComponent<platform::Image>() : nullptr;
  if (!picture) return;
  platform::SpriteRef sprite = platform::loadSprite(carSprite(car));
  // Without a sprite the previous car stays on show.
  if (!sprite) return;
  picture->setSprite(std::move(sprite));
  // Has to follow setSprite, because the native size is that of the sprite now set.
  picture->setNativeSize();
}

void MatchScreen::showOppentCar(int index) {
  // The list is empty until start has run, so the bound is its real size and not the candidate
  // count.
  if (index >= 0 && index < static_cast<int>(remainidxers.size()))
    showCar(oppentImg, remainidxers[static_cast<size_t>(index)]);
}

// --- newMatchScript ---

void newMatchScript::awake() {
  MatchScreen::awake();
  platform::bindObjects(scene(), *this, kNewObjects, controllerName());
}

void newMatchScript::start() {
  auto& prefs = platform::services().prefs();
  // Must come before the score label and rank icon below, which use the myscorer it reads.
  MatchScreen::start();
  showText(niText, prefs.getString(keys::kName, ""));
  showText(myScoreText1, std::to_string(myscorer));
  showRankIcon(myRank, myscorer);
  // Adjectives and nouns are shuffled separately, so a candidate's two words usually come from
  // different indices.
  name1 = candidateNameIndices();
  name2 = candidateNameIndices();
  remianName1 = luanXu(name1, platform::random());
  remianName2 = luanXu(name2, platform::random());
  timer = static_cast<float>(drawMatchSeconds(platform::random()));
  activeTime = timer - 1.0f;
  cloudAnim();
  // The objects jump to their starting places within this call, before the first update turns the
  // ring or shows a candidate.
  enterAnim();
}

void newMatchScript::update() {
  // Stands outside the timer check, so the clouds keep returning after the time is up.
  clouds.reenter(scene());
  MatchScreen::update();
}

void newMatchScript::cloudAnim() { clouds.cloudAnim(scene()); }

void newMatchScript::showCandidate(int index) {
  const size_t i = static_cast<size_t>(index);
  // Both name lists are checked before anything is drawn, so car, name and score change together
  // or not at all.
  if (i >= remianName1.size() || i >= remianName2.size()) return;
  showOppentCar(index);
  showText(oppentNameText, candidateName(remianName1[i], remianName2[i], platform::language()));
  // The offset follows the shuffled adjective index, not the position in the cycle. With a player
  // score of 30, adjective 0 shows 10 and adjective 8 shows 50.
  const int score = candidateScore(myscorer, remianName1[i]);
  showText(oppentScoreText, std::to_string(score));
  showRankIcon(oppentRank, score);
}

void newMatchScript::handOver() {
  auto& prefs = platform::services().prefs();
  // The opponent's name and score are handed over together.
  platform::PreferenceScope opponent(prefs);
  // Name and score are taken from the labels, so the match gets exactly what the player saw last.
  // A missing label leaves its stored value untouched.
  if (platform::Text* name = textOf(oppentNameText)) prefs.setString(keys::kOppentName, name->text());
  if (platform::Text* score = textOf(oppentScoreText)) {
    const std::string& text = score->text();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "-15" is stored, while an empty text or "12a" leaves the
    // earlier stored score in place.
    if (error == std::errc{} && end == text.data() + text.size()) prefs.setInt(keys::kOppentScore, value);
  }
  platform::Engine::current().loadScene(kVersusScene);
}

// --- matchScript ---

void matchScript::awake() {
  MatchScreen::awake();
  for (size_t i = 0; i < myScoreImgs.size(); ++i) {
    const std::string place = std::to_string(i + 1);
    // Slot 0 binds "mscore1" and slot 3 "mscore4"; the opponent's row follows the same numbering.
    myScoreImgs[i] =
        platform::refTo(platform::resolveBinding(scene(), "mscore" + place, false, true, controllerName()));
    oppentScoreImgs[i] =
        platform::refTo(platform::resolveBinding(scene(), "oscore" + place, false, true, controllerName()));
  }
}

void matchScript::start() {
  MatchScreen::start();
  timer = static_cast<float>(drawMatchSeconds(platform::random()));
  activeTime = timer - 1.0f;
  oppentScorer = olderOpponentScore(myscorer, platform::random());
  // Stored already here, which is why this controller's handOver only has to load the scene.
  platform::services().prefs().setInt(keys::kOppentScore, oppentScorer);
  auto slots = [](const std::array<platform::ObjectRef, 4>& refs) {
    // Slots whose object is missing stay nullptr in the row, so the digits keep their positions.
    std::array<GameObject*, 4> row{};
    for (size_t i = 0; i < refs.size(); ++i) row[i] = refs[i].lock().get();
    return row;
  };
  showDigitRow(slots(myScoreImgs), myscorer, DigitSheet::Small);
  showDigitRow(slots(oppentScoreImgs), oppentScorer, DigitSheet::Small);
  cloudAnim();
  enterAnim();
}

// Only the car changes; the opponent's score was fixed at start and stays as drawn.
void matchScript::showCandidate(int index) { showOppentCar(index); }

void matchScript::handOver() { platform::Engine::current().loadScene(kVersusScene); }

// The earlier screen's clouds cross the whole screen by turns, started once for good.
void matchScript::cloudAnim() {
  driftClouds(scene(), gameObject(), kOlderMatchClouds, static_cast<float>(platform::screenSize().width));
}

}  // namespace teeter
