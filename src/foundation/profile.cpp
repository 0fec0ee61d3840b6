#include "foundation/profile.h"

#include <charconv>

#include "foundation/profile_keys.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/graphics.h"

namespace teeter {
namespace {

std::vector<std::string_view> splitBar(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const size_t bar = text.find('|');
    fields.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return fields;
}

std::optional<int> parseInt(std::string_view field) {
  int value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || ec != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<int> parseCarList(std::string_view text) {
  std::vector<int> cars;
  if (text.empty()) return cars;
  for (std::string_view field : splitBar(text)) {
    if (auto car = parseInt(field))
      cars.push_back(*car);
    else
      platform::logWarning("car list: skipped unreadable field \"" + std::string(field) + "\"");
  }
  return cars;
}

std::string buildCarList(const std::vector<int>& cars) {
  std::string text;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (i) text += '|';
    text += std::to_string(cars[i]);
  }
  return text;
}

std::string appendCar(std::string_view text, int car) {
  return text.empty() ? std::to_string(car) : std::string(text) + "|" + std::to_string(car);
}

std::string firstCarList() { return buildCarList({21, 22, 23, 24, 25, 26, 27}); }

RankRewards parseRankReward(std::string_view text) {
  RankRewards rewards{};
  const auto fields = splitBar(text);
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string_view f = i < fields.size() ? fields[i] : std::string_view{};
    const bool readable = f.size() == 2 && (f[0] == '0' || f[0] == '1') && (f[1] == '0' || f[1] == '1');
    if (!readable) {
      platform::logWarning("rank rewards: unreadable field " + std::to_string(i + 1) + " \"" +
                           std::string(f) + "\"");
      continue;
    }
    rewards[i] = {f[0] == '1', f[1] == '1'};
  }
  return rewards;
}

std::string buildRankReward(const RankRewards& rewards) {
  std::string text;
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (i) text += '|';
    text += rewards[i].car ? '1' : '0';
    text += rewards[i].gold ? '1' : '0';
  }
  return text;
}

std::string buildSignDate(const platform::LocalTime& t) {
  return std::to_string(t.year) + "|" + std::to_string(t.month) + "|" + std::to_string(t.day) + "|" +
         std::to_string(t.hour) + "|" + std::to_string(t.minute) + "|" + std::to_string(t.second);
}

std::optional<platform::LocalTime> parseSignDate(std::string_view text) {
  const auto fields = splitBar(text);
  if (fields.size() != 6) return std::nullopt;
  int v[6];
  for (size_t i = 0; i < 6; ++i) {
    auto n = parseInt(fields[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return platform::LocalTime{v[0], v[1], v[2], v[3], v[4], v[5]};
}

bool sameSignDay(std::string_view a, std::string_view b) {
  const auto fa = splitBar(a), fb = splitBar(b);
  if (fa.size() < 3 || fb.size() < 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    auto x = parseInt(fa[i]), y = parseInt(fb[i]);
    if (!x || !y) {
      platform::logWarning("sign date: unreadable \"" + std::string(a) + "\" or \"" + std::string(b) + "\"");
      return false;
    }
    if (*x != *y) return false;
  }
  return true;
}

bool playSound(platform::GameObject* object, std::string_view clipPath) {
  if (!object || platform::services().prefs().getInt(keys::kEffectState, 0) != 1) return false;
  auto* source = object->getComponent<platform::AudioSource>();
  if (!source) source = &object->addComponent<platform::AudioSource>();
  source->setClip(platform::loadClip(clipPath));
  source->play();
  return true;
}

bool playSoundOn(platform::Scene& scene, std::string_view objectName, std::string_view clipPath) {
  return playSound(scene.find(objectName), clipPath);
}

bool vibrate(platform::HapticPattern pattern) {
  if (platform::services().prefs().getInt(keys::kSoundState, 0) != 1) return false;
  platform::services().haptics().vibrate(pattern);
  return true;
}

namespace {

void setButtonSprite(platform::Scene* scene, const char* button, const char* sprite) {
  if (!scene) return;
  if (platform::GameObject* o = scene->find(button))
    if (auto* image = o->getComponent<platform::Image>()) image->setSprite(platform::loadSprite(sprite));
}

}  // namespace

void showSwitch(platform::Scene* scene, const SwitchSpec& spec) {
  auto& prefs = platform::services().prefs();
  switch (prefs.getInt(spec.key, 0)) {
    case 0:
      prefs.setInt(spec.key, 1);
      setButtonSprite(scene, spec.button, spec.onSprite);
      break;
    case 1:
      setButtonSprite(scene, spec.button, spec.onSprite);
      break;
    case 2:
      setButtonSprite(scene, spec.button, spec.offSprite);
      break;
    default:
      break;
  }
}

void toggleSwitch(platform::Scene* scene, const SwitchSpec& spec) {
  auto& prefs = platform::services().prefs();
  const int value = prefs.getInt(spec.key, 0);
  if (value == 2) {
    prefs.setInt(spec.key, 1);
    setButtonSprite(scene, spec.button, spec.onSprite);
  } else if (value == 1) {
    prefs.setInt(spec.key, 2);
    setButtonSprite(scene, spec.button, spec.offSprite);
  }
}

void writeTuningValues(platform::Preferences& prefs) {
  prefs.setFloat(keys::kMass, kTuningMass);
  prefs.setFloat(keys::kLinearDrag, kTuningLinearDrag);
  prefs.setFloat(keys::kAngularDrag, kTuningAngularDrag);
  prefs.setFloat(keys::kGravityScale, kTuningGravityScale);
  prefs.setInt(keys::kUseAutoMass, kTuningUseAutoMass);
}

void initProfileOnMainMenuCreated(platform::Preferences& prefs, const platform::LocalTime& now) {
  writeTuningValues(prefs);

  const std::string today = buildSignDate(now);
  const std::string stored = prefs.getString(keys::kSignDate, "");
  if (stored.empty()) {
    prefs.setInt(keys::kSignDay, 1);
    prefs.setInt(keys::kEnterMainS, 1);
  } else if (!sameSignDay(stored, today)) {
    prefs.setInt(keys::kSignDay, prefs.getInt(keys::kSignDay, 0) + 1);
    prefs.setInt(keys::kEnterMainS, 1);
  }
  prefs.setString(keys::kSignDate, today);

  if (prefs.getString(keys::kCarRoomStr, "").empty()) {
    prefs.setString(keys::kCarRoomStr, firstCarList());
    prefs.setInt(keys::kCarnum, kFirstCarCount);
  }
  if (prefs.getString(keys::kRankReward, "").empty()) prefs.setString(keys::kRankReward, kFirstRankReward);
}

std::optional<int> initProfileBeforeMainMenuFrame(platform::Preferences& prefs, platform::Random& random,
                                                  platform::Scene* scene) {
  std::optional<int> mainCar;
  const std::vector<int> cars = parseCarList(prefs.getString(keys::kCarRoomStr, ""));
  if (!cars.empty()) {
    mainCar = cars[static_cast<size_t>(random.range(0, static_cast<int>(cars.size())))];
    prefs.setInt(keys::kMainCar, *mainCar);
  }
  if (prefs.getInt(keys::kScore, -1) == -1) prefs.setInt(keys::kScore, kFirstScore);
  if (prefs.getFloat(keys::kHeighestRecord, 0.0f) == 0.0f) prefs.setFloat(keys::kHeighestRecord, 0.0f);
  showSwitch(scene, kVibrationSwitch);
  showSwitch(scene, kSoundEffectsSwitch);
  return mainCar;
}

}  // namespace teeter
