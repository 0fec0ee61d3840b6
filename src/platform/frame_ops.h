// A frame as the list of what it draws, in order, so that the next frame can redraw only the
// parts of the picture where the two lists differ (a window keeps its last picture in a texture).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

// One drawing call of a frame: triangles of a texture, or a copy of a whole texture (a label).
struct DrawOp {
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Vertex> vertices;  // empty for a copy
  SDL_FRect copyTo{0, 0, 0, 0};
  Uint8 alpha = 255;            // of the copy
  SDL_Rect bounds{0, 0, 0, 0};  // the picture pixels it may touch, top-left origin
  uint64_t digest = 0;          // equal digests draw equal pixels
};

DrawOp geometryOp(SDL_Texture* texture, std::vector<SDL_Vertex> vertices);
DrawOp copyOp(SDL_Texture* texture, SDL_FRect to, Uint8 alpha);
void replay(SDL_Renderer* renderer, const DrawOp& op);

// The areas of `whole` (the picture) to draw again when the frame `before` becomes `now`: the
// bounds of every call that one of them draws and the other does not, merged where they meet.
// All of `whole` when they cover most of it anyway.
std::vector<SDL_Rect> changedAreas(const std::vector<DrawOp>& before, const std::vector<DrawOp>& now,
                                   SDL_Rect whole);

}  // namespace platform
