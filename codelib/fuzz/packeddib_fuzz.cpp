// Fuzz target for the packed-DIB reader, the block other programs put on
// the clipboard and scripts hand over as memory handles: any bytes must
// end in a picture whose sizes agree with the block or in false with the
// bitmap as it was, never in a crash or a read past the block. A picture
// that is read is written again and read back the same. In the build with
// the visual layer (KS_FUZZ_EXCHANGE) the same bytes also go through
// FromHandle in a global-memory block and through the DIB bridge.
//
// Built with clang this is a libFuzzer target (-fsanitize=fuzzer) whose
// corpus is seeded with DIBs of every depth and type; with any other
// compiler main() below is a random-mutation driver over the same seeds,
// run briefly by ctest:
//   packeddib_fuzz SECONDS   (a crashing input is saved as packeddib_fuzz_crash.dib)
//   packeddib_fuzz FILE      (replays one input)
#include "codelib/fibitmap.h"

#ifdef KS_FUZZ_EXCHANGE
#include "codelib/fibitmapexchange.h"
#include "platform/win/dibbridge.h"
#include "platform/win/globalmemory.h"
#endif

#include "codelib/fiapi.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using codelib::TFIBitmap;

// Packed DIBs of every depth and image type the reader takes, bottom-up and
// top-down, with palettes and masks.
std::vector<QByteArray> seeds() {
    std::vector<QByteArray> out;
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        TFIBitmap b;
        if (bpp == 16)
            b.SetSize(5, 3, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
        else
            b.SetSize(5, 3, bpp);
        for (unsigned i = 0; i < b.Pitch() * b.Height(); ++i)
            b.Bits()[i] = static_cast<std::uint8_t>(i * 37);
        QByteArray dib = b.ToPackedDIB();
        out.push_back(dib);
        // The same rows top-down.
        const std::int32_t height = -3;
        std::memcpy(dib.data() + 8, &height, 4);
        out.push_back(dib);
    }
    for (auto [type, bpp] : {std::pair{FIT_UINT16, 16},
                             {FIT_FLOAT, 32},
                             {FIT_RGB16, 48},
                             {FIT_RGBA16, 64},
                             {FIT_RGBF, 96},
                             {FIT_RGBAF, 128}}) {
        TFIBitmap b(type, 3, 2, bpp);
        out.push_back(b.ToPackedDIB());
    }
    return out;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFIBitmap b(FIT_BITMAP, 2, 2, 24);
    const QByteArray before = b.ToPackedDIB();
    const bool ok = b.FromPackedDIB(data, size);
    if (!ok) {
        check(b.ToPackedDIB() == before); // as it was
    } else {
        check(b.IsValid() && b.Width() > 0 && b.Height() > 0);
        const QByteArray written = b.ToPackedDIB();
        check(static_cast<std::size_t>(written.size()) >= std::size_t{b.Pitch()} * b.Height());
        TFIBitmap again;
        check(again.FromPackedDIB(written.constData(), static_cast<std::size_t>(written.size())));
        check(again.ToPackedDIB() == written);
        if (b.ImageType() == FIT_BITMAP) b.ConvertTo24Bits(); // the pixels are usable
    }
#ifdef KS_FUZZ_EXCHANGE
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const rtl::Handle h = win::GlobalAllocBytes(bytes);
    TFIBitmap viaHandle;
    check(codelib::FromHandle(&viaHandle, h) == ok);
    win::GlobalFree(h);
    const QImage img = win::packedDibToImage(bytes, win::DibAlpha::Premultiplied);
    (void)img;
#endif
    return 0;
}

#ifdef KS_LIBFUZZER
// Seeds the first corpus folder when it is empty.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if ((*argv)[i][0] == '-') continue;
        const std::string dir = (*argv)[i];
        int n = 0;
        for (const QByteArray& s : seeds()) {
            std::ofstream out(dir + "/seed" + std::to_string(n++) + ".dib", std::ios::binary);
            out.write(s.constData(), s.size());
        }
        break;
    }
    return 0;
}
#else
#include <chrono>
#include <csignal>
#include <random>

namespace {
const QByteArray* g_current = nullptr;
void onCrash(int sig) {
    if (g_current) {
        if (FILE* f = std::fopen("packeddib_fuzz_crash.dib", "wb")) {
            std::fwrite(g_current->constData(), 1, static_cast<size_t>(g_current->size()), f);
            std::fclose(f);
        }
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: packeddib_fuzz SECONDS | FILE\n");
        return 2;
    }
    char* end = nullptr;
    const long seconds = std::strtol(argv[1], &end, 10);
    if (*end != '\0') { // one input
        std::ifstream in(argv[1], std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return 0;
    }
    for (int sig : {SIGSEGV, SIGABRT, SIGILL, SIGBUS, SIGFPE})
        std::signal(sig, onCrash);
    const std::vector<QByteArray> pool = seeds();
    std::mt19937_64 rng(4711);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long runs = 0, read = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        QByteArray s = pool[rng() % pool.size()];
        const int edits = 1 + int(rng() % 3);
        for (int k = 0; k < edits; ++k) {
            // Most damage goes to the header and the colour table, where the
            // sizes are.
            const qsizetype span = rng() % 4 ? std::min<qsizetype>(s.size(), 60) : s.size();
            const qsizetype at = span ? static_cast<qsizetype>(rng() % span) : 0;
            switch (rng() % 5) {
            case 0:
                if (at < s.size()) s[at] = static_cast<char>(rng());
                break;
            case 1: // a small or extreme 32-bit field
                if (at + 4 <= s.size()) {
                    static const std::uint32_t vals[] = {
                        0, 1, 3, 8, 0xFF, 0x102, 0x10B, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
                    const std::uint32_t v =
                        rng() % 2 ? vals[rng() % 10] : std::uint32_t(rng() % 300);
                    std::memcpy(s.data() + at, &v, 4);
                }
                break;
            case 2:
                if (at < s.size()) s.remove(at, static_cast<qsizetype>(1 + rng() % 64));
                break;
            case 3:
                if (at < s.size()) s.insert(at, s.mid(at, static_cast<qsizetype>(1 + rng() % 32)));
                break;
            case 4:
                s.truncate(static_cast<qsizetype>(rng() % (s.size() + 1)));
                break;
            }
        }
        g_current = &s;
        TFIBitmap probe;
        read += probe.FromPackedDIB(s.constData(), static_cast<std::size_t>(s.size()));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.constData()),
                               static_cast<size_t>(s.size()));
        g_current = nullptr;
        ++runs;
    }
    std::printf("packeddib_fuzz: %ld inputs, %ld read as pictures\n", runs, read);
    return 0;
}
#endif
