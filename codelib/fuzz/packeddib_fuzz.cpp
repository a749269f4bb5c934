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
// compiler main() below runs the shared random-mutation driver
// (tests/fuzz/fuzzdriver.h) over the same seeds, briefly by ctest:
//   packeddib_fuzz SECONDS   (a crashing input is saved as packeddib_fuzz_crash.dib)
//   packeddib_fuzz FILE      (replays one input)
#include "codelib/fibitmap.h"

#ifdef KS_FUZZ_EXCHANGE
#include "codelib/fibitmapexchange.h"
#include "platform/win/dibbridge.h"
#include "platform/win/globalmemory.h"
#endif

#include "codelib/fiapi.h"

#include "fuzzdriver.h"

#include <QByteArray>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using codelib::TFIBitmap;

// Packed DIBs of every depth and image type the reader takes, bottom-up and
// top-down, with palettes and masks.
fuzz::Seeds seeds() {
    fuzz::Seeds out;
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
        TFIBitmap b;
        if (bpp == 16)
            b.SetSize(5, 3, 16, FI16_565_RED_MASK, FI16_565_GREEN_MASK, FI16_565_BLUE_MASK);
        else
            b.SetSize(5, 3, bpp);
        for (unsigned i = 0; i < b.Pitch() * b.Height(); ++i)
            b.Bits()[i] = static_cast<std::uint8_t>(i * 37);
        QByteArray dib = b.ToPackedDIB();
        out.push_back(dib.toStdString());
        // The same rows top-down.
        const std::int32_t height = -3;
        std::memcpy(dib.data() + 8, &height, 4);
        out.push_back(dib.toStdString());
    }
    for (auto [type, bpp] : {std::pair{FIT_UINT16, 16},
                             {FIT_FLOAT, 32},
                             {FIT_RGB16, 48},
                             {FIT_RGBA16, 64},
                             {FIT_RGBF, 96},
                             {FIT_RGBAF, 128}}) {
        TFIBitmap b(type, 3, 2, bpp);
        out.push_back(b.ToPackedDIB().toStdString());
    }
    return out;
}

void check(bool ok) {
    if (!ok) __builtin_trap();
}

long gRead = 0; // inputs read as pictures

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TFIBitmap b(FIT_BITMAP, 2, 2, 24);
    const QByteArray before = b.ToPackedDIB();
    const bool ok = b.FromPackedDIB(data, size);
    gRead += ok;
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
    return fuzz::seedCorpus(*argc, *argv, seeds(), ".dib");
}
#else
namespace {

void mutate(std::string& s, const fuzz::Seeds&, fuzz::Rng& rng) {
    namespace edit = fuzz::edit;
    static const std::vector<std::uint32_t> kValues = {
        0, 1, 3, 8, 0xFF, 0x102, 0x10B, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    for (int k = 1 + int(rng() % 3); k > 0; --k) {
        // Most damage goes to the header and the colour table, where the
        // sizes are.
        const size_t span = rng() % 4 ? std::min<size_t>(s.size(), 60) : s.size();
        const size_t at = span ? rng() % span : 0;
        switch (rng() % 5) {
        case 0:
            edit::setByte(s, at, rng);
            break;
        case 1:
            edit::put32(s, at, kValues, 300, rng);
            break;
        case 2:
            edit::erase(s, at, 64, rng);
            break;
        case 3:
            edit::repeat(s, at, 32, rng);
            break;
        case 4:
            s.resize(rng() % (s.size() + 1));
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    return fuzz::run(argc, argv,
                     {"packeddib_fuzz", "packeddib_fuzz_crash.dib", 4711,
                      [](const std::vector<std::filesystem::path>&) { return seeds(); }, mutate,
                      [] { return std::to_string(gRead) + " read as pictures"; }});
}
#endif
