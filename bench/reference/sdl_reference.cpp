// The floor of the real screen: the least an SDL2 program can do to show
// what the saver shows. A borderless window over the whole display, drawn
// through the window's framebuffer (no GL); each pass moves a square sprite
// diagonally, bouncing off the edges, blits it, updates the one rectangle
// that covers where it was and where it is, and waits the delay. Any key or
// mouse button ends it.
//
// Usage: tovik-sdl-reference SPRITE_WIDTH SPRITE_HEIGHT DELAY_MS
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovik-sdl-reference SPRITE_WIDTH SPRITE_HEIGHT DELAY_MS\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const auto delay = static_cast<Uint32>(std::atoi(argv[3]));
    // The window's framebuffer in the X server's shared memory, as the saver
    // draws without a graphics card: not a GL texture drawn by llvmpipe.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tovik-sdl-reference: %s\n", SDL_GetError());
        return 2;
    }
    SDL_DisplayMode mode;
    SDL_GetDesktopDisplayMode(0, &mode);
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, mode.w, mode.h, SDL_WINDOW_BORDERLESS);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!screen) {
        std::fprintf(stderr, "tovik-sdl-reference: %s\n", SDL_GetError());
        return 2;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_FillRect(screen, nullptr, 0);
    SDL_UpdateWindowSurface(window);
    SDL_Surface* sprite =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, screen->format->format);
    SDL_FillRect(sprite, nullptr, SDL_MapRGB(sprite->format, 0xC0, 0x80, 0x40));

    int x = (mode.w - width) / 2, y = (mode.h - height) / 2, dx = 4, dy = 4;
    for (bool running = true; running;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                event.type == SDL_QUIT)
                running = false;
        }
        const SDL_Rect before{x, y, width, height};
        x += dx;
        y += dy;
        if (x < 0 || x + width > mode.w) dx = -dx, x += 2 * dx;
        if (y < 0 || y + height > mode.h) dy = -dy, y += 2 * dy;
        SDL_Rect at{x, y, width, height};
        SDL_BlitSurface(sprite, nullptr, screen, &at);
        SDL_Rect changed;
        SDL_UnionRect(&before, &at, &changed);
        SDL_UpdateWindowSurfaceRects(window, &changed, 1);
        SDL_Delay(delay);
    }
    SDL_FreeSurface(sprite);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
