/* What the benchmarks set the game's window against, a program of its own that links SDL alone,
 * as the smallest SDL game would, so that it pays for no library the game loads.
 *
 *   minimal_window                      a window of the game's size with a renderer, one
 *                                       cleared frame presented, and out (bench_showroom)
 *   minimal_window SECONDS WIDTH HEIGHT a WIDTH x HEIGHT window that clears and presents 60
 *                                       frames a second for SECONDS (bench_window_idle) */
#include <SDL.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  const int idle = argc == 4;
  const double seconds = idle ? atof(argv[1]) : 0.0;
  const int width = idle ? atoi(argv[2]) : 540, height = idle ? atoi(argv[3]) : 960;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, idle ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (renderer) {
    const Uint64 start = SDL_GetTicks64();
    Uint64 frames = 0;
    do {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
      SDL_SetRenderDrawColor(renderer, 135, 206, 250, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
      ++frames;
      /* A display without vertical sync presents at once: wait for the next sixtieth. */
      const Uint64 due = start + frames * 1000 / 60;
      const Uint64 now = SDL_GetTicks64();
      if (idle && due > now) SDL_Delay((Uint32)(due - now));
    } while (SDL_GetTicks64() - start < (Uint64)(seconds * 1000.0));
    SDL_DestroyRenderer(renderer);
  }
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
  return renderer ? 0 : 1;
}
