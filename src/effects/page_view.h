// A paged horizontal scroll view: the content's children are pages one view wide, a drag that
// ends between pages snaps to the nearest one, and a row of page toggles (dots) shows the page
// and jumps to one when pressed.
//
// The component sits on the scroll view's object, beside its ScrollRect, and tells the page to
// the PageHolder (the screen's controller) on its parent object. Scene fields: "content" (path
// of the scroll content below this object), "toggleList" (name of the toggles' parent, one
// toggle per page in page order, each named "toggle" and its page number from 1), "smooting"
// and "sensitivity".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {
class ScrollRect;
class Toggle;
}  // namespace platform

namespace teeter {

// What a controller beside a page view carries: the page the view shows, written by it.
class PageHolder {
 public:
  virtual ~PageHolder() = default;
  int curPage = 0;
};

// --- Rules of the paging, plain functions ---

// Normalized position of each of `pageCount` pages one view wide (0 leftmost, 1 rightmost):
// i / (n - 1). A single page sits at 0; no pages, no positions.
std::vector<float> pagePositions(int pageCount);
// Where a drag lands: the position it ended at plus the distance dragged times `sensitivity`,
// clamped to [0, 1].
float flungPosition(float startPosition, float endPosition, float sensitivity);
// The page whose position is nearest to `position`; a later page wins only when strictly
// nearer, so a tie goes to the lower page. 0 for an empty list.
int nearestPage(const std::vector<float>& positions, float position);
// The 1-based page number a toggle's name carries after its first "e" ("toggle3" gives 3);
// nullopt when none follows.
std::optional<int> togglePageNumber(std::string_view toggleName);

class PageView : public platform::Component {
 public:
  void awake() override;
  void start() override;
  void update() override;

  // Jumps, without motion, to page `index` (0-based); an index outside the pages is ignored.
  void pageTo(int index);
  void SetPageIndex(int index);
  // Turns `step` pages (-1 the one before, 1 the one after) as a page toggle's press does; past
  // the first or the last page nothing moves.
  void turnPage(int step);
  // Turns on toggle `index` and tells the holder on the parent object the page.
  void GetIndex(int index);
  void onToggleClick(platform::Toggle& toggle, bool value);
  void onBeginDrag();
  void onEndDrag();

  platform::ScrollRect* rect = nullptr;
  platform::ObjectRef content;
  platform::ObjectRef toggleList;
  std::vector<float> posList;
  int currentPageIndex = -1;
  std::vector<std::function<void(int)>> OnPageChanged;
  float targethorizontal = 0.0f;
  bool isDrag = false;
  bool stopMove = true;
  float smooting = 4.0f;     // the snap ends after 1 / smooting seconds
  float sensitivity = 0.0f;  // fling gain on the distance dragged
  float startTime = 0.0f;    // seconds since the snap began
  float startDragHorizontal = 0.0f;

  // Scene fields.
  void setContentPath(std::string path) { contentPath_ = std::move(path); }
  void setToggleListName(std::string name) { toggleListName_ = std::move(name); }
  void setSmooting(float value) { smooting = value; }
  void setSensitivity(float value) { sensitivity = value; }

 private:
  // Sizes the content to the pages and places each page one view wide, left to right.
  void layOutPages();
  void startSnap(int page);

  std::string contentPath_ = "content";
  std::string toggleListName_;
};

// Registers "PageView".
void registerPageView();

}  // namespace teeter
