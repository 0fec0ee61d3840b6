// Every sound and template path the game code names resolves in the resource store.
#include <gtest/gtest.h>

#include <string>

#include "foundation/resource_paths.h"
#include "platform/resources.h"
#include "platform/scene_file.h"
#include "platform/sprite.h"

namespace {

using namespace teeter;

TEST(ResourcePaths, EverySoundResolves) {
  // The paths carry no extension, and the list holds the ones the lookup may add, so a sound can
  // be stored as either WAV or Ogg.
  for (const char* path : {kMyTurnSound, kDropSound, kRotateSound, kOverSound, kButtonSound, kColdSound})
    EXPECT_TRUE(platform::findResourceFile(path, {".wav", ".ogg"})) << path;
}

TEST(ResourcePaths, TheWindowIconResolves) {
  EXPECT_TRUE(platform::findResourceFile(kWindowIcon, {".png"})) << kWindowIcon;
}

TEST(ResourcePaths, EveryTemplateResolves) {
  for (const char* path :
       {kFontEffectTemplate, kCoinTemplate, kColdTemplate, kCarEffectTemplate, kExpressionLeftTemplate,
        kExpressionRightTemplate, kShopCJEffectTemplate, kMoreGoldTipTemplate, kSignTemplate})
    EXPECT_NE(platform::loadTemplate(path), nullptr) << path;
  // Cars are numbered from 1 and the count itself is included, so raising kCarCount without adding
  // the template fails here with the path.
  for (int car = 1; car <= kCarCount; ++car)
    EXPECT_NE(platform::loadTemplate(carTemplate(car)), nullptr) << carTemplate(car);
  for (int design = 1; design <= kTableDesignCount; ++design)
    EXPECT_NE(platform::loadTemplate(tableTemplate(design)), nullptr) << tableTemplate(design);
  // The loops build paths with the helpers under test, so these literals pin the spelling itself:
  // number 21 is appended without padding.
  EXPECT_EQ(carTemplate(21), "Prefabs/car21");
  EXPECT_EQ(tableTemplate(8), "Prefabs/table/gear8");
  // Without this check a template added beyond kCarCount would go unnoticed, since the loop above
  // stops at the count.
  EXPECT_EQ(platform::loadTemplate(carTemplate(kCarCount + 1)), nullptr) << "no car beyond the last";
}

TEST(ResourcePaths, EveryCarSpriteResolves) {
  for (const char* badge : {kSignBadgeSprite, kRankBadgeSprite})
    EXPECT_NE(platform::loadSprite(badge), nullptr) << badge;
  for (int car = 1; car <= kCarCount; ++car)
    EXPECT_NE(platform::loadSprite(carSprite(car)), nullptr) << carSprite(car);
  EXPECT_EQ(carSprite(27), "Sprites/car27");
}

}  // namespace
