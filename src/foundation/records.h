// Records of the game's data tables: plain value holders, fields in the order they are stored.
//
// `banid`, `rank` and `shop` are read from the binary tables "Tables/banid", "Tables/rank" and
// "Tables/shop" (see tables.h). `Item`, `Route111`, `Behavior` and `StoreData` belong to the same
// data set but have no table file and no reader yet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace teeter {

// A word that a player name must not contain.
struct banid {
  int32_t ID = 0;
  std::string sensitivetype;   // category of the word, for the designers only
  std::string sensitivewords;  // the word itself; a name containing it anywhere is refused
};

// One tier of the versus ladder.
struct rank {
  int32_t ID = 0;        // tier, 1 to 9
  int32_t point = 0;     // lowest ladder score of the tier
  int32_t arewards = 0;  // gold paid by the tier's gold reward
  int32_t brewards = 0;  // car number shown as the tier's car reward
};

// One car slot of the shop.
struct shop {
  int32_t ID = 0;      // slot, 1 to 36
  int32_t shopid = 0;  // designers' catalogue number, not used by the game
  int32_t carid = 0;   // car number shown in the slot
  int32_t rank = 0;    // ladder score shown in the unlock text of a rank car
  int32_t sign = 0;    // not used by the game
};

struct Item {
  int32_t ID = 0;
  std::string instuction;
  std::string name;
  std::string description;
  std::string artres;
  int32_t price = 0;
  int32_t type = 0;
  int32_t time = 0;
  int32_t traveltimemin = 0;
  int32_t traveltimemax = 0;
  int32_t freq = 0;
  int32_t gift = 0;
  std::vector<std::string> photo;
};

struct Route111 {
  int32_t ID = 0;
  std::string instuction;
  std::string name;
  std::string height;
  std::string action1;
  std::string action2;
  std::string action3;
  std::vector<std::string> arrive;
};

struct Behavior {
  int32_t ID = 0;
  std::string instuction;
  std::string behavior;
  int32_t mintime = 0;
  int32_t maxtime = 0;
  std::vector<std::string> arrive;
};

struct StoreData {
  int32_t ID = 0;
  std::string instuction;
  std::string description;
  std::vector<std::string> item;
};

}  // namespace teeter
