// Which way the saver's window gets its pixels: a graphics card's renderer
// with a streaming texture, or, where drawing would happen on the processor
// anyway, no renderer and the window's own surface.
#ifndef TOVIK_PLATFORM_SDL_RENDERER_H
#define TOVIK_PLATFORM_SDL_RENDERER_H

#include <SDL.h>

namespace sdl {

// The renderer for the saver's window: a graphics card's where there is one,
// or null, and the window's own surface takes the pixels. A renderer the
// user chose (SDL_RENDER_DRIVER) is taken as it is.
SDL_Renderer* ChooseRenderer(SDL_Window* window);

// The texture the surface is uploaded into, `width` x `height` pixels, in
// the surface's own layout so that uploads are plain copies. Null, with
// SDL's error set, when it cannot be made.
SDL_Texture* MakeScreenTexture(SDL_Renderer* renderer, int width, int height);

}  // namespace sdl

#endif
