/*
 * Decides whether a player's name is acceptable and runs the objects where one is typed. The rules
 * are plain functions: judgeName tests for emptiness, then characters, then banned words, and the
 * other yes-or-no checks go through its verdict. NameEntry ties those rules to the menu's field,
 * the stored preference and the refusal picture; its awake has to run first, because it fills the
 * object references the other methods read. nameTest and nameTipScript are separate components
 * that look up their objects in start and share labelOf to reach a label.
 */
#include "menu/name_entry.h"

#include "foundation/profile_keys.h"
#include "foundation/table_bytes.h"
#include "foundation/tables.h"
#include "platform/bindings.h"
#include "platform/component_registry.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/scene_fields.h"
#include "platform/services.h"
#include "platform/texts.h"

namespace teeter {

using platform::GameObject;

// --- Rules ---

namespace {

// Whether a code point may stand in a name: a CJK unified ideograph U+4E00 to U+9FA5, an ASCII
// letter or an ASCII digit.
constexpr bool isNameCharacter(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= 0x4E00 && c <= 0x9FA5);
}

// The code point that starts at byte `i` of well-formed UTF-8; moves `i` past it.
char32_t nextCodePoint(std::string_view utf8, size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The shifted mask strips the length marker from the lead byte. For the bytes E7 8E A9 the
  // length is 3 and the mask 0x0F, which leaves 7; the two following bytes add six bits each,
  // giving 0x1CE and then 0x73A9.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
  i += length;
  return c;
}

}  // namespace

// One pass over the code points, without a regular-expression matcher: the standard library's
// recurses once per character, and a stored name of some ten thousand characters ran the
// stack out.
bool fitsNameExpression(std::string_view name) {
  // nextCodePoint takes the sequence length from the lead byte without checking the end of the
  // text, so it may only be given text that has been through this decoding.
  const std::string text = decodeUtf8Lossy(name);
  if (text.empty()) return false;
  // The loop has no step of its own because nextCodePoint moves `i` on by one to four bytes.
  for (size_t i = 0; i < text.size();)
    if (!isNameCharacter(nextCodePoint(text, i))) return false;
  return true;
}

const banid* sensitiveWordIn(std::string_view name) {
  for (int id = kFirstBannedWordId; id <= kLastBannedWordId; ++id) {
    const banid* record = banidReader::Lookup(id);
    if (record && !record->sensitivewords.empty() &&
        name.find(record->sensitivewords) != std::string_view::npos)
      return record;
  }
  return nullptr;
}

// The order decides the answer. An empty name also fails fitsNameExpression, so it has to be
// caught first or it would be reported as a special character; a name with both a bad character
// and a banned word reports the character, and the long table scan is then skipped.
NameVerdict judgeName(std::string_view name) {
  if (name.empty()) return NameVerdict::Empty;
  if (!fitsNameExpression(name)) return NameVerdict::SpecialCharacter;
  if (sensitiveWordIn(name)) return NameVerdict::SensitiveWord;
  return NameVerdict::Valid;
}

bool judgeInputSuccess(std::string_view name) { return judgeName(name) == NameVerdict::Valid; }

std::string defaultPlayerName() { return platform::localText("name.default"); }

// Only emptiness is handled here; a non-empty text passes through unjudged, so a caller that needs
// a valid name checks it beforehand.
std::string nameToStore(std::string_view fieldText) {
  return fieldText.empty() ? defaultPlayerName() : std::string(fieldText);
}

// --- The main menu's name field ---

namespace {

constexpr const char* kController = "mainScript";

constexpr platform::ObjectBinding<NameEntry> kObjects[] = {
    {.member = &NameEntry::inputNameObject, .name = "inputName"},
    {.member = &NameEntry::weiJinImg, .name = "weiJinImg"},
};

// checkForVersus passes "hideWeiJinImg" to the controller's timer as a string, so the name there
// and the one here must stay the same.
constexpr platform::HandlerBinding<NameEntry> kHandlers[] = {
    {.name = "inputEndListener", .method = &NameEntry::inputEndListener},
    {.name = "hideWeiJinImg", .method = &NameEntry::hideWeiJinImg},
};

}  // namespace

NameEntry::NameEntry(platform::Component& controller) : controller_(controller) {}

void NameEntry::awake() {
  platform::bindObjects(controller_.scene(), *this, kObjects, kController);
  platform::bindHandlers(controller_, *this, kHandlers);
  platform::setActive(weiJinImg, false);
}

platform::InputField* NameEntry::inputName() const {
  GameObject* o = inputNameObject.lock().get();
  return o ? o->getComponent<platform::InputField>() : nullptr;
}

// A missing field reads the same as an empty one, so checkForVersus then stores the default name
// and lets the match start.
std::string NameEntry::fieldText() const {
  const platform::InputField* field = inputName();
  return field ? field->text() : std::string();
}

void NameEntry::showStoredName() {
  if (platform::InputField* field = inputName())
    field->setText(nameToStore(platform::services().prefs().getString(keys::kName, "")));
}

void NameEntry::languageChanged(const std::string& shownDefault) {
  // The match is by text alone, so a player who typed exactly the old default is switched too.
  // `shownDefault` must be fetched before the language changes, since defaultPlayerName answers in
  // the current language.
  if (platform::InputField* field = inputName(); field && field->text() == shownDefault)
    field->setText(defaultPlayerName());
}

// The qualifier is needed: inside the class the member of the same name hides the free function.
bool NameEntry::judgeInputSuccess() const { return teeter::judgeInputSuccess(fieldText()); }

void NameEntry::inputEndListener() { platform::services().prefs().setString(keys::kName, fieldText()); }

bool NameEntry::checkForVersus() {
  const std::string text = fieldText();
  // judgeInputSuccess is false for an empty text, so without the separate emptiness test an
  // untouched field would be refused instead of taking the default name.
  if (!text.empty() && !teeter::judgeInputSuccess(text)) {
    platform::setActive(weiJinImg, true);
    controller_.invoke("hideWeiJinImg", kRefusalSeconds);
    return false;
  }
  platform::services().prefs().setString(keys::kName, nameToStore(text));
  return true;
}

void NameEntry::hideWeiJinImg() { platform::setActive(weiJinImg, false); }

// --- The check on a field of its own ---

namespace {

platform::Text* labelOf(const platform::ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o ? o->getComponentInChildren<platform::Text>() : nullptr;
}

}  // namespace

nameTest::nameTest() {
  registerMethod("sureClick", [this] { sureClick(); });
}

void nameTest::start() {
  InputField = platform::refTo(scene().find("InputField"));
  tipText = platform::refTo(scene().find("tipText"));
}

void nameTest::sureClick() {
  platform::Text* tip = labelOf(tipText);
  GameObject* fieldObject = InputField.lock().get();
  const auto* field = fieldObject ? fieldObject->getComponent<platform::InputField>() : nullptr;
  if (!tip || !field) return;
  // Resetting first clears the message of an earlier failure; the Valid case relies on this and
  // writes nothing.
  tip->setText(kTipReset);
  switch (judgeName(field->text())) {
    case NameVerdict::Empty:
      tip->setTextKey(kTipEmpty);
      break;
    case NameVerdict::SpecialCharacter:
      tip->setTextKey(kTipSpecialCharacter);
      break;
    case NameVerdict::SensitiveWord:
      tip->setTextKey(kTipSensitiveWord);
      break;
    case NameVerdict::Valid:
      break;
  }
}

void nameTipScript::start() {
  // With no name set, `tip` stays unbound and changeText does nothing. The search includes
  // inactive objects, so a tip that starts hidden is found as well.
  if (!tipName.empty()) tip = platform::refTo(scene().findIncludingInactive(tipName));
}

void nameTipScript::changeText(const std::string& text) {
  if (platform::Text* label = labelOf(tip)) label->setText(text);
}

void registerNameComponents() {
  platform::registerSimpleComponentType<nameTest>("nameTest");
  // This type needs its own factory because the scene supplies a value: the scene field "tip" goes
  // into `tipName`, which start later resolves into the reference `tip`.
  platform::registerComponentType("nameTipScript", [](const platform::SceneFields& f) {
    auto script = std::make_unique<nameTipScript>();
    f.assign(script->tipName, "tip");
    return script;
  });
}

}  // namespace teeter
