// The floor: the least an SDL2 program pays for what the game shows. It opens the window the
// game opens, with the same renderer flags, one TrueType font and one full-screen PNG, and
// presents its frames the way the game does offscreen (present, finish, then sleep to 60 fps
// when the driver does not wait). tools/floor_pair.py runs it beside the game.
//
//   floor --png FILE --font FILE [--size WxH] [--frames N]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "floor: %s: %s\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string png, font;
    int width = 1280, height = 720;
    long frames = 600;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--png")
            png = v;
        else if (a == "--font")
            font = v;
        else if (a == "--frames")
            frames = std::strtol(v.c_str(), nullptr, 10);  // 0..10^7, like the game's
        else if (a == "--size" && std::sscanf(v.c_str(), "%dx%d", &width, &height) == 2) {
        } else {
            std::fprintf(stderr, "floor: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (png.empty() || font.empty() || frames < 1 || frames > 10'000'000 || width < 320 || height < 200 ||
        width > 8192 || height > 8192) {
        std::fprintf(stderr, "usage: floor --png FILE --font FILE [--size WxH (320x200..8192x8192)] [--frames N]\n");
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("SDL video");
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) return fail("SDL_ttf");
    SDL_Window* window = SDL_CreateWindow("Timberfarm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return fail("window");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return fail("renderer");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // The game finishes each offscreen GL frame so the software driver keeps one command store.
    void (*glFinish)() = nullptr;
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0 && std::strncmp(info.name, "opengl", 6) == 0) {
        glFinish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
        vsync = false;  // offscreen presents never wait
    }

    SDL_Texture* picture = IMG_LoadTexture(renderer, png.c_str());
    if (!picture) return fail("picture");
    TTF_Font* face = TTF_OpenFont(font.c_str(), 32);
    if (!face) return fail("font");
    SDL_Surface* words = TTF_RenderUTF8_Blended(face, "Timberfarm 0123456789", SDL_Color{255, 255, 255, 255});
    if (!words) return fail("text");
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, words);
    const SDL_Rect textRect{24, 24, words->w, words->h};
    SDL_FreeSurface(words);

    using Clock = std::chrono::steady_clock;
    const auto budget = std::chrono::duration<double>(1.0 / 60.0);
    bool quit = false;
    for (long f = 0; f < frames && !quit; ++f) {
        const auto start = Clock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderCopy(renderer, text, nullptr, &textRect);
        SDL_RenderPresent(renderer);
        if (glFinish) glFinish();
        if (!vsync) {
            const auto spent = Clock::now() - start;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(picture);
    TTF_CloseFont(face);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
