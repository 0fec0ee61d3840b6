// The player's name on the main menu: a text field whose text is stored as it is at the end of
// every edit, and checked before a versus match starts. A name is accepted when it is made of
// Chinese ideographs, Latin letters and digits only and holds none of the "banid" table's
// words; an empty field stands for the default name. A refused name stays stored and only
// blocks the versus start, flashing a refusal picture for two seconds.
//
// `nameTest` runs the same check on a field of its own and says in words why a name fails;
// `nameTipScript` writes a text into a label.
#pragma once

#include <string>
#include <string_view>

#include "foundation/records.h"
#include "platform/object.h"

namespace platform {
class InputField;
}

namespace teeter {

// The name shown and stored while the player has entered none: "玩家1", "Player1" in English.
std::string defaultPlayerName();
// The most characters the main menu's name field takes, and so the longest name a player stores.
inline constexpr int kNameCharacterLimit = 8;
// The "banid" IDs a name is checked against, in rising order.
inline constexpr int kFirstBannedWordId = 1;
inline constexpr int kLastBannedWordId = 4039;
// How long the refusal picture shows after a refused versus start, seconds.
inline constexpr float kRefusalSeconds = 2.0f;

// --- Rules ---

// Whether the whole text matches ^[\u4E00-\u9FA5A-Za-z0-9]+$: one or more characters, each a
// CJK unified ideograph U+4E00 to U+9FA5, an ASCII letter or an ASCII digit. Bytes that are not
// UTF-8 read as U+FFFD and fail. Linear in the length of the name, whatever it is.
bool fitsNameExpression(std::string_view name);

// The record of the first "banid" word, by rising ID from 1 to 4039, that `name` contains
// (exact bytes, letter case included), or nullptr. IDs the table lacks, and empty words, which
// every name would contain, are passed over.
const banid* sensitiveWordIn(std::string_view name);

enum class NameVerdict {
  Empty,
  SpecialCharacter,  // fails the expression
  SensitiveWord,
  Valid,
};
NameVerdict judgeName(std::string_view name);

// `judgeInputSuccess`: the verdict is Valid.
bool judgeInputSuccess(std::string_view name);

// What the versus start stores: the field's text, or the default name for an empty field.
std::string nameToStore(std::string_view fieldText);

// --- The main menu's name field ---

// The part of `mainScript` around the field "inputName" and the picture "weiJinImg".
class NameEntry {
 public:
  explicit NameEntry(platform::Component& controller);

  // When the menu is created: binds the field and the picture, hides the picture and
  // registers "inputEndListener" and "hideWeiJinImg" on the controller.
  void awake();
  // The last step before the first frame: the stored name, or the default one, in the field.
  void showStoredName();
  // After a language switch: a field that showed the default name `shownDefault` shows the new
  // language's; a name of the player's own stays.
  void languageChanged(const std::string& shownDefault);
  // True when the field's text is a valid name.
  bool judgeInputSuccess() const;
  // The end of an edit: the field's text is stored as it is, valid or not.
  void inputEndListener();
  // The first steps of the versus start. A refused name shows the picture (each refusal starts
  // its own 2 s timer, the first to run out hides it) and returns false, storing nothing;
  // otherwise the name is stored, the default one for an empty field, and it returns true.
  bool checkForVersus();
  void hideWeiJinImg();

  platform::InputField* inputName() const;

  platform::ObjectRef inputNameObject;  // "inputName", holding the field
  platform::ObjectRef weiJinImg;

 private:
  std::string fieldText() const;
  platform::Component& controller_;
};

// --- The check on a field of its own ---

class nameTest : public platform::Component {
 public:
  inline static const std::string kTipReset = "New Text";
  // The tips' keys in the tables of texts.
  inline static const std::string kTipEmpty = "name.tipEmpty";
  inline static const std::string kTipSpecialCharacter = "name.tipSpecialCharacter";
  inline static const std::string kTipSensitiveWord = "name.tipSensitiveWord";

  nameTest();
  // Finds "InputField" and "tipText".
  void start() override;
  // The confirm button: the tip says why the field's name fails, or stays "New Text".
  void sureClick();

  platform::ObjectRef InputField;
  platform::ObjectRef tipText;
};

// Writes texts into the label of the object `tip` names (set in the scene).
class nameTipScript : public platform::Component {
 public:
  void start() override;
  void changeText(const std::string& text);

  std::string tipName;  // the scene object whose label is the tip
  platform::ObjectRef tip;
};

void registerNameComponents();

}  // namespace teeter
