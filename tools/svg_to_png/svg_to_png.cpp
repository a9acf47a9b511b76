// Rasterises an SVG into a square PNG of the given size: the desktop icon is drawn once as a
// vector and installed at the sizes desktops look for.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: svg_to_png IN.svg OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "svg_to_png: size must be 1..4096, not '%s'\n", argv[3]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (!in) {
        std::fprintf(stderr, "svg_to_png: cannot open %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (!picture) {
        std::fprintf(stderr, "svg_to_png: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int rc = IMG_SavePNG(picture, argv[2]) == 0 ? 0 : 1;
    if (rc) std::fprintf(stderr, "svg_to_png: cannot write %s: %s\n", argv[2], IMG_GetError());
    SDL_FreeSurface(picture);
    return rc;
}
