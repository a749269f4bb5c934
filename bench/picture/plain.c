/* The picture workloads in plain C on FreeImage, the yardstick of the
 * program's FreeImage layer (ours.cpp does the same through TFIBitmap).
 *   bench_picture_plain startup
 *   bench_picture_plain rescale IN OUT      load, Lanczos3 to 1920 px wide, JPEG q90
 *   bench_picture_plain thumbs OUTDIR IN... load, 160 px thumbnail, JPEG q90 each
 *   bench_picture_plain generate DIR        the fixtures: DIR/big.jpg (6000 x 4000)
 *                                           and DIR/small/NNN.jpg (200 of 1632 x 1224)
 */
#include <FreeImage.h>

#include <stdio.h>
#include <string.h>

static FIBITMAP* load(const char* name) {
    return FreeImage_Load(FreeImage_GetFileType(name, 0), name, 0);
}

/* A picture JPEG does not squeeze to nothing: gradients, edges and noise. */
static int generate(const char* name, int width, int height, unsigned seed) {
    FIBITMAP* dib = FreeImage_Allocate(width, height, 24, 0, 0, 0);
    int x, y, ok;
    if (!dib) return 0;
    for (y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            row[3 * x + FI_RGBA_RED] = (BYTE)((x * 255 / width) ^ ((seed >> 16) & 15));
            row[3 * x + FI_RGBA_GREEN] = (BYTE)(((x / 97 + y / 61) & 1) ? 200 : 40);
            row[3 * x + FI_RGBA_BLUE] = (BYTE)((y * 255 / height + (seed >> 24)) & 255);
        }
    }
    ok = FreeImage_Save(FIF_JPEG, dib, name, 90);
    FreeImage_Unload(dib);
    return ok;
}

int main(int argc, char** argv) {
    int i;
    if (argc >= 2 && strcmp(argv[1], "startup") == 0) {
        return FreeImage_GetVersion() ? 0 : 1;
    }
    if (argc == 4 && strcmp(argv[1], "rescale") == 0) {
        FIBITMAP* dib = load(argv[2]);
        FIBITMAP* scaled;
        int ok;
        if (!dib) return 1;
        scaled = FreeImage_Rescale(
            dib, 1920,
            (int)((double)FreeImage_GetHeight(dib) * 1920 / FreeImage_GetWidth(dib) + 0.5),
            FILTER_LANCZOS3);
        FreeImage_Unload(dib);
        if (!scaled) return 1;
        ok = FreeImage_Save(FIF_JPEG, scaled, argv[3], 90);
        FreeImage_Unload(scaled);
        return ok ? 0 : 1;
    }
    if (argc >= 4 && strcmp(argv[1], "thumbs") == 0) {
        char out[4096];
        for (i = 3; i < argc; ++i) {
            FIBITMAP* dib = load(argv[i]);
            FIBITMAP* thumb;
            if (!dib) return 1;
            thumb = FreeImage_MakeThumbnail(dib, 160, TRUE);
            FreeImage_Unload(dib);
            if (!thumb) return 1;
            snprintf(out, sizeof out, "%s/%d.jpg", argv[2], i);
            if (!FreeImage_Save(FIF_JPEG, thumb, out, 90)) return 1;
            FreeImage_Unload(thumb);
        }
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "generate") == 0) {
        char name[4096];
        snprintf(name, sizeof name, "%s/big.jpg", argv[2]);
        if (!generate(name, 6000, 4000, 1)) return 1;
        for (i = 0; i < 200; ++i) {
            snprintf(name, sizeof name, "%s/small/%03d.jpg", argv[2], i);
            if (!generate(name, 1632, 1224, 100u + (unsigned)i)) return 1;
        }
        return 0;
    }
    fprintf(stderr, "usage: bench_picture_plain startup | rescale IN OUT | thumbs OUTDIR IN... | "
                    "generate DIR\n");
    return 2;
}
