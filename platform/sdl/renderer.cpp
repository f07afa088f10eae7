#include "platform/sdl/renderer.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace sdl {

namespace {

// Whether an OpenGL renderer draws on the processor after all (Mesa's
// llvmpipe and softpipe, as under Xvfb or without a graphics driver). Such a
// renderer spends many times the processor time of SDL's own software
// renderer on every full-screen present.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (std::string_view(info.name).find("opengl") == std::string_view::npos) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    std::string_view rasteriser(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (rasteriser.find(software) != std::string_view::npos) return true;
    return false;
}

// Whether the machine has a graphics device at all (a direct-rendering node
// or NVIDIA's own). Without one OpenGL can only rasterise on the processor,
// and is not even tried.
bool GraphicsDevicePresent() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    return std::filesystem::exists("/dev/nvidia0", error);
}

}  // namespace

SDL_Renderer* ChooseRenderer(SDL_Window* window) {
    bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer* renderer = nullptr;
    if (chosen || GraphicsDevicePresent()) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr && !chosen && RasterisesInSoftware(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    return renderer;
}

SDL_Texture* MakeScreenTexture(SDL_Renderer* renderer, int width, int height) {
    // 0x00RRGGBB, the surface's own layout.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return texture;
}

}  // namespace sdl
