/*
 * Sends the screens' events, rewards and purchases to the analytics client, each inside
 * guardedCall so that a failing client does not interrupt the game. startAnalytics opens the
 * service and signs the device in; the report functions fetch the client anew on each call and
 * keep no state here.
 */
#include "services/analytics_reports.h"

#include <string>

#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/settings.h"

namespace teeter {

platform::AccountHandle startAnalytics() {
  // Lives outside the guarded lambda, so a failure before setAccount returns the empty handle,
  // while one in setAccountType still returns the account already obtained.
  platform::AccountHandle account;
  platform::guardedCall("startAnalytics", [&account] {
    const auto settings = platform::settings();
    const std::string appKey = settings->getText(kAppKeySetting);
    const std::string channelId = settings->getText(kChannelIdSetting);
    if (appKey.empty() || channelId.empty()) {
      // Missing settings are only warned about; start is still called with the empty text.
      platform::logWarning("analytics: the settings lack analytics.appKey or analytics.channelId");
    }
    platform::Analytics& client = platform::services().analytics();
    client.start(appKey, channelId);
    const std::string deviceId = client.deviceId();
    account = client.setAccount(deviceId);
    client.setAccountType(account, platform::AccountType::Anonymous);
  });
  return account;
}

void reportEvent(std::string_view eventId) {
  platform::guardedCall("reportEvent", [eventId] {
    platform::services().analytics().onEvent(eventId,
                                             {{std::string(kEventParameterKey), kEventParameterValue}});
  });
}

void reportDuoResult(int rounds, int winner) {
  platform::guardedCall("reportDuoResult", [rounds, winner] {
    platform::services().analytics().onEvent(
        kEventDuoModeResult,
        {{std::string(kDuoRoundsParameter), rounds}, {std::string(kDuoWinnerParameter), winner}});
  });
}

void reportGoldReward(double amount, std::string_view reason) {
  platform::guardedCall("reportGoldReward",
                        [amount, reason] { platform::services().analytics().onReward(amount, reason); });
}

// Reports the draw only; the player's gold is not touched here, so the caller has to deduct it.
void reportLotteryPurchase() {
  platform::guardedCall("reportLotteryPurchase", [] {
    platform::services().analytics().onPurchase(kLotteryItemId, kLotteryCount, kLotteryPriceGold);
  });
}

}  // namespace teeter
