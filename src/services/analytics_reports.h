// What the screens report to the analytics service, and with which values.
//
// Every report is fire-and-forget: a client that fails, even by throwing, costs at most a line
// in the diagnostic log and never the rest of the caller's step.
#pragma once

#include <string_view>

#include "platform/analytics.h"

namespace teeter {

// Custom events, each sent with the parameters {"enter": 1}.
inline constexpr std::string_view kEventBattleMode = "battleMode";
inline constexpr std::string_view kEventSingleMode = "singleMode";
inline constexpr std::string_view kEventBattleModeWinAdv = "battleModeWinAdv";
inline constexpr std::string_view kEventBattleModeLoseAdv = "battleModeLoseAdv";
inline constexpr std::string_view kEventBattleModeReturn = "battleModeReturn";
inline constexpr std::string_view kEventSingleModeAdv1 = "singleModeAdv1";
inline constexpr std::string_view kEventSingleModeReturn1 = "singleModeReturn1";
inline constexpr std::string_view kEventSingleModeAdv2 = "singleModeAdv2";
inline constexpr std::string_view kEventSingleModeReturn2 = "singleModeReturn2";
inline constexpr std::string_view kEventShopAdv = "shopAdv";
inline constexpr std::string_view kEventShopLottery = "shopLottery";

// The match of two people on one device: entered from the main menu, and each result with its
// rounds and the winning side (1 the left-hand player, 2 the right-hand one).
inline constexpr std::string_view kEventDuoModeEnter = "duoModeEnter";
inline constexpr std::string_view kEventDuoModeResult = "duoModeResult";
inline constexpr std::string_view kDuoRoundsParameter = "rounds";
inline constexpr std::string_view kDuoWinnerParameter = "winner";

inline constexpr std::string_view kEventParameterKey = "enter";
inline constexpr int kEventParameterValue = 1;

// Reasons of the gold rewards.
inline constexpr std::string_view kReasonAdvertReward =
    "广告奖励";  // a completed video; the challenge's free first visit
inline constexpr std::string_view kReasonPickupReward = "单人随机奖励";  // a challenge gold pickup
inline constexpr std::string_view kReasonSettlementReward =
    "结算奖励";                                                      // the end of a match or a challenge run
inline constexpr std::string_view kReasonSignInReward = "签到奖励";  // a daily sign-in that grants gold

// Fixed amounts of gold. The challenge's settlement pays the rounds reached and the sign-in
// the gold of its day, so those have no constant here.
inline constexpr int kAdvertRewardGold = 80;
inline constexpr int kPickupRewardGold = 1;
inline constexpr int kVersusWinGold = 20;
inline constexpr int kVersusLossGold = 1;
inline constexpr int kVersusFirstTimeGold = 80;

// The shop's lottery draw, the one purchase with gold.
inline constexpr std::string_view kLotteryItemId = "lottery";
inline constexpr int kLotteryCount = 1;
inline constexpr int kLotteryPriceGold = 200;

// Settings that start the service.
inline constexpr std::string_view kAppKeySetting = "analytics.appKey";
inline constexpr std::string_view kChannelIdSetting = "analytics.channelId";

// Starts the service with the build's key and channel and signs in the device as an anonymous
// account. Returns the account handle (empty if the client failed).
platform::AccountHandle startAnalytics();

void reportEvent(std::string_view eventId);
// A result of two people on one device: `winner` 1 or 2.
void reportDuoResult(int rounds, int winner);
// `amount` in gold.
void reportGoldReward(double amount, std::string_view reason);
void reportLotteryPurchase();

}  // namespace teeter
