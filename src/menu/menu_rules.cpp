/*
 * Computes the main menu's halo tests, count text, layout and typed score from plain arguments;
 * the functions stand alone and keep no state between calls.
 */
#include "menu/menu_rules.h"

#include <algorithm>
#include <charconv>

namespace teeter {

bool shopHaloShown(int carnum, int money) { return carnum <= kShopHaloMaxCars && money >= kShopHaloMinGold; }

bool rankHaloShown(std::string_view rankReward, int tier) {
  size_t start = 0;
  for (int field = 0; field < tier && start <= rankReward.size(); ++field) {
    const size_t bar = rankReward.find('|', start);
    const std::string_view text =
        rankReward.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
    // A field such as "10" or "01" lights the halo, since either of its first two characters may
    // be the "0"; an empty field is passed over.
    if ((!text.empty() && text[0] == '0') || (text.size() > 1 && text[1] == '0')) return true;
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return false;
}

std::string carCountText(int carnum) { return std::to_string(carnum) + "/27"; }

MenuLayout menuLayout(int screenWidth, int screenHeight) {
  const float x = static_cast<float>(screenWidth / 2);
  const float h = static_cast<float>(screenHeight);
  MenuLayout layout{.startBtn = {x, h * 616.0f / 1920.0f, 0.0f},
                    .challengeBtn = {x, h * 370.0f / 1920.0f, 0.0f}};
  if (isWideScreen(screenWidth, screenHeight)) {
    layout.btnPanelScale = kWideButtonScale;
    // On 1440 by 1920 pixels the drop is 150 * 1440 / 1080 = 200, so y goes from 370 to 170.
    layout.challengeBtn.y -= kWideChallengeDrop * static_cast<float>(screenWidth) / 1080.0f;
  }
  return layout;
}

float topPanelScale(float screenHeight, float contentHeight, float buttonTop, float margin) {
  const float room = screenHeight - buttonTop - margin;
  if (contentHeight <= 0.0f || room >= contentHeight) return 1.0f;
  // 900 pixels of room for 1000 of content give 0.9; negative room gives 0.
  return std::max(room, 0.0f) / contentHeight;
}

std::optional<int> parseTypedScore(std::string_view text) {
  // from_chars takes a minus sign but no plus, so a plus is cut off first; "+-5" keeps its plus
  // and is refused.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace teeter
