/* Rasterises SVG files with SDL_image, the same nanosvg code the game loads sprites with, so the
 * contact sheet shows what a player will see rather than what a richer SVG renderer would draw.
 *
 *   svg_raster OUT_DIR MAX_SIDE FILE.svg...
 *
 * Each FILE.svg becomes OUT_DIR/<n>.png (n counts from 0 in argument order) at its native size, or
 * scaled down to fit in MAX_SIDE x MAX_SIDE keeping its aspect when it is larger; a line
 * "n WIDTH HEIGHT PERCENT FILE" on standard output gives the sprite's native size and the scale
 * of the picture. A file that fails to load is reported and skipped. */
#include <SDL.h>
#include <SDL_image.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s OUT_DIR MAX_SIDE FILE.svg...\n", argv[0]);
        return 2;
    }
    const char *outDir = argv[1];
    int maxSide = atoi(argv[2]);
    if (maxSide <= 0) {
        fprintf(stderr, "svg_raster: MAX_SIDE must be a positive number, got '%s'\n", argv[2]);
        return 2;
    }
    if (SDL_Init(0) != 0 || IMG_Init(IMG_INIT_PNG) == 0) {
        fprintf(stderr, "svg_raster: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    int failures = 0;
    for (int i = 3; i < argc; ++i) {
        SDL_Surface *native = IMG_Load(argv[i]);
        if (!native) {
            fprintf(stderr, "svg_raster: cannot load %s: %s\n", argv[i], IMG_GetError());
            ++failures;
            continue;
        }
        int w = native->w, h = native->h;
        SDL_FreeSurface(native);
        double scale = (double)maxSide / (w > h ? w : h);
        if (scale > 1.0) scale = 1.0;
        int tw = (int)(w * scale + 0.5), th = (int)(h * scale + 0.5);
        SDL_RWops *rw = SDL_RWFromFile(argv[i], "rb");
        SDL_Surface *thumb = rw ? IMG_LoadSizedSVG_RW(rw, tw > 0 ? tw : 1, th > 0 ? th : 1) : NULL;
        if (rw) SDL_RWclose(rw);
        if (!thumb) {
            fprintf(stderr, "svg_raster: cannot scale %s: %s\n", argv[i], IMG_GetError());
            ++failures;
            continue;
        }
        char out[4096];
        snprintf(out, sizeof out, "%s/%d.png", outDir, i - 3);
        if (IMG_SavePNG(thumb, out) != 0) {
            fprintf(stderr, "svg_raster: cannot write %s: %s\n", out, IMG_GetError());
            ++failures;
        } else {
            printf("%d %d %d %d %s\n", i - 3, w, h, (int)(scale * 100 + 0.5), argv[i]);
        }
        SDL_FreeSurface(thumb);
    }
    IMG_Quit();
    SDL_Quit();
    return failures ? 1 : 0;
}
