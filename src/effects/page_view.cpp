/*
 * Keeps a scroll view's position, its page toggles and the parent's PageHolder on one page. A drag
 * end, a toggle press or turnPage picks a page, announces it through SetPageIndex and GetIndex,
 * and hands it to startSnap, whose target update then approaches frame by frame. The toggles are
 * wired in awake, but posList is filled in start, and since page requests are checked against it,
 * those arriving earlier are ignored.
 */
#include "effects/page_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/load_check.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace teeter {

using platform::GameObject;

std::vector<float> pagePositions(int pageCount) {
  std::vector<float> positions;
  if (pageCount == 1) positions.push_back(0.0f);
  // Four pages give 0, 1/3, 2/3 and 1. A single page is handled above because n - 1 would be a
  // zero divisor.
  for (int i = 0; pageCount > 1 && i < pageCount; ++i)
    positions.push_back(static_cast<float>(i) / static_cast<float>(pageCount - 1));
  return positions;
}

float flungPosition(float startPosition, float endPosition, float sensitivity) {
  // A drag from 0.25 to 0.5 at sensitivity 0.5 lands at 0.625; at sensitivity 0 it lands where it
  // ended.
  return std::clamp(endPosition + (endPosition - startPosition) * sensitivity, 0.0f, 1.0f);
}

int nearestPage(const std::vector<float>& positions, float position) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(positions.size()); ++i)
    if (std::abs(positions[i] - position) < std::abs(positions[best] - position)) best = i;
  return best;
}

std::optional<int> togglePageNumber(std::string_view toggleName) {
  const size_t e = toggleName.find('e');
  if (e == std::string_view::npos) return std::nullopt;
  const std::string_view digits = toggleName.substr(e + 1);
  int number = 0;
  // The number must fill the whole rest of the name: "toggle" leaves no digits and "toggle3x"
  // leaves a tail, so both give nullopt.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

void PageView::awake() {
  GameObject* list = toggleListName_.empty() ? nullptr : scene().findIncludingInactive(toggleListName_);
  if (!list && !toggleListName_.empty())
    platform::reportLoadProblem(gameObject().name(), "PageView: no toggle list \"" + toggleListName_ + "\"");
  toggleList = platform::refTo(list);
  if (!list) return;
  auto* group = list->getComponent<platform::ToggleGroup>();
  for (size_t i = 0; i < list->childCount(); ++i) {
    auto* toggle = list->child(i)->getComponent<platform::Toggle>();
    if (!toggle) continue;
    if (group && !toggle->group()) toggle->setGroup(group);
    toggle->onValueChanged([this, toggle](bool value) { onToggleClick(*toggle, value); });
  }
}

void PageView::start() {
  rect = gameObject().getComponent<platform::ScrollRect>();
  GameObject* pages = gameObject().findChild(contentPath_);
  content = platform::refTo(pages);
  if (!rect || !pages) {
    // Returning here leaves posList empty, so later page requests fail their range checks and a
    // drag end only clears isDrag.
    platform::logWarning("PageView on \"" + gameObject().name() + "\": no scroll view or content");
    return;
  }
  if (!rect->content()) rect->setContent(pages);
  rect->onBeginDrag([this] { onBeginDrag(); });
  rect->onEndDrag([this] { onEndDrag(); });
  layOutPages();
  posList = pagePositions(static_cast<int>(pages->childCount()));
  // The view opens on the first page.
  rect->setHorizontalNormalizedPosition(0.0f);
}

void PageView::layOutPages() {
  GameObject* pages = content.lock().get();
  const platform::Vec2 view = platform::rectOf(gameObject()).size();
  auto& contentRect = platform::rectOf(*pages);
  const size_t n = pages->childCount();
  contentRect.setSize({static_cast<float>(n) * view.x, view.y});
  // Read after the resize, since pages are placed from the content's own left and bottom edges. In
  // a view 400 wide, page 1 stands 600 from the left edge.
  const platform::Rect r = contentRect.localRect();
  for (size_t i = 0; i < n; ++i) {
    GameObject* page = pages->child(i);
    const platform::Vec3 p = page->localPosition();
    page->setLocalPosition({r.x + (static_cast<float>(i) + 0.5f) * view.x, r.y + 0.5f * view.y, p.z});
  }
}

void PageView::update() {
  if (isDrag || stopMove || !rect) return;
  startTime += platform::frameTime();
  const float t = std::clamp(startTime * smooting, 0.0f, 1.0f);
  const float from = rect->horizontalNormalizedPosition();
  // Each step starts from the current position, not from where the snap began, so the motion
  // closes a growing share of what is left. At smooting 4 the share is half after 0.125 s and
  // reaches 1 at 0.25 s, which lands exactly on the target.
  rect->setHorizontalNormalizedPosition(from + (targethorizontal - from) * t);
  if (startTime * smooting >= 1.0f) stopMove = true;
}

void PageView::pageTo(int index) {
  if (index < 0 || index >= static_cast<int>(posList.size()) || !rect) return;
  rect->setHorizontalNormalizedPosition(posList[index]);
  SetPageIndex(index);
  GetIndex(index);
}

void PageView::SetPageIndex(int index) {
  if (index == currentPageIndex) return;
  // Stored before the listeners run, so a listener that asks for the same page again ends at the
  // check above. They are called from a copy, which lets one change OnPageChanged meanwhile.
  currentPageIndex = index;
  auto listeners = OnPageChanged;
  for (auto& listener : listeners) listener(index);
}

void PageView::GetIndex(int index) {
  // With fewer toggles than pages the toggle step is skipped, yet the holder below still learns
  // the page.
  if (GameObject* list = toggleList.lock().get();
      list && index >= 0 && static_cast<size_t>(index) < list->childCount())
    if (auto* toggle = list->child(index)->getComponent<platform::Toggle>()) toggle->setIsOn(true);
  if (GameObject* parent = gameObject().parent())
    if (auto* holder = parent->getComponent<PageHolder>()) holder->curPage = index;
}

void PageView::startSnap(int page) {
  // Unchecked index: callers must pass a page within posList.
  targethorizontal = posList[page];
  isDrag = false;
  startTime = 0.0f;
  stopMove = false;
}

void PageView::onToggleClick(platform::Toggle& toggle, bool value) {
  if (!value || isDrag) return;
  const std::optional<int> number = togglePageNumber(toggle.gameObject().name());
  if (!number || *number < 1 || *number > static_cast<int>(posList.size())) return;
  SetPageIndex(*number - 1);
  GetIndex(*number - 1);
  startSnap(*number - 1);
}

void PageView::turnPage(int step) {
  // No page has been set while currentPageIndex is -1, but the view already shows the first, so -1
  // counts as page 0 and a step of 1 leads to page 1.
  const int page = std::max(currentPageIndex, 0) + step;
  if (isDrag || page < 0 || page >= static_cast<int>(posList.size())) return;
  SetPageIndex(page);
  GetIndex(page);
  startSnap(page);
}

void PageView::onBeginDrag() {
  isDrag = true;
  if (rect) startDragHorizontal = rect->horizontalNormalizedPosition();
}

void PageView::onEndDrag() {
  if (posList.empty() || !rect) {
    // Cleared even without pages, because a set isDrag blocks update, toggle presses and turnPage.
    isDrag = false;
    return;
  }
  const float landing = flungPosition(startDragHorizontal, rect->horizontalNormalizedPosition(), sensitivity);
  const int page = nearestPage(posList, landing);
  // isDrag is still set during these two calls, so a toggle change raised by GetIndex is ignored
  // by onToggleClick; startSnap clears the flag last.
  SetPageIndex(page);
  GetIndex(page);
  startSnap(page);
}

void registerPageView() {
  platform::registerComponentType("PageView", [](const platform::SceneFields& f) {
    auto view = std::make_unique<PageView>();
    f.set(*view, &PageView::setContentPath, "content");
    f.set(*view, &PageView::setToggleListName, "toggleList");
    f.set(*view, &PageView::setSmooting, "smooting");
    f.set(*view, &PageView::setSensitivity, "sensitivity");
    return view;
  });
}

}  // namespace teeter
