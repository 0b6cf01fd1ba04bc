/*
 * Decodes the embedded pictures into SDL surfaces and resamples them for other sizes. The
 * constructor prepares the first background, the sprites and two icons at once, then leaves
 * backgrounds 1 to 9 to a worker thread. Whoever asks for one of those waits for the whole worker
 * first, which is what keeps the shared array free of simultaneous access. Missing files and
 * unusable sprites or icons throw during construction, while a later background that fails to
 * decode is replaced by the first.
 */
#include "platform/pictures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace forest {

namespace {

// The title bar takes the 48-pixel image, the pointer the 32-pixel one (a cursor's usual size).
constexpr int WindowIconSize = 48;
constexpr int PointerIconSize = 32;

// Reads the low byte first: 0x34 then 0x12 gives 0x1234. There is no bounds check, so callers must
// know that both bytes exist.
std::uint16_t u16(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t u32(std::span<const unsigned char> b, std::size_t at) {
    return static_cast<std::uint32_t>(u16(b, at)) |
           (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

// The result is a view of the embedded bytes, not a copy. An absent name gives an empty span,
// which callers treat as a missing file.
std::span<const unsigned char> fileBytes(std::span<const EmbeddedFile> files,
                                         std::string_view name) {
    for (const EmbeddedFile& f : files) {
        if (f.name == name) return f.bytes;
    }
    return {};
}

// One output pixel of a resampled line: the source pixels it takes, with their weights.
struct Taps {
    int first = 0;
    std::vector<float> weights;
};

// Builds the weights for one axis. Shrinking 4 pixels to 2 gives ratio 2 and width 2: output 0 has
// its centre at 0.5 and takes pixels 0 to 2 with weights 0.75, 0.75 and 0.25, each then divided by
// their sum of 1.75. Both sizes must be above zero.
std::vector<Taps> tentTaps(int from, int to) {
    std::vector<Taps> out(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    const double width = std::max(1.0, ratio);  // wider when shrinking
    for (int i = 0; i < to; ++i) {
        const double centre = (i + 0.5) * ratio - 0.5;
        // The tiny offset leaves out pixels exactly one width away, whose weight would be 0. At
        // equal sizes each output pixel therefore has a single tap, the source pixel itself.
        const int lo = std::max(0, static_cast<int>(std::ceil(centre - width + 1e-9)));
        const int hi = std::min(from - 1, static_cast<int>(std::floor(centre + width - 1e-9)));
        Taps& t = out[static_cast<std::size_t>(i)];
        t.first = lo;
        double sum = 0;
        for (int k = lo; k <= hi; ++k) {
            const double w = std::max(0.0, 1.0 - std::abs(k - centre) / width);
            t.weights.push_back(static_cast<float>(w));
            sum += w;
        }
        if (sum <= 0) {  // past an edge: the nearest pixel
            t.first = std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1);
            t.weights.assign(1, 1.0F);
            continue;
        }
        // Taps cut off at an edge would otherwise sum to less than the rest and darken the border.
        for (float& w : t.weights) w = static_cast<float>(w / sum);
    }
    return out;
}

std::runtime_error failure(std::string_view file, std::string_view what) {
    return std::runtime_error("picture " + std::string(file) + ": " + std::string(what));
}

}  // namespace

// Gives null for empty input or a failed decode; in the second case IMG_GetError() holds the
// reason.
SurfacePtr decodePicture(std::span<const unsigned char> bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, even when loading fails.
    return SurfacePtr(IMG_Load_RW(rw, 1));
}

// Reads each source byte as one palette index and writes a 32-bit pixel that is either fully
// opaque or fully transparent. A surface without a palette gives null, which the constructor
// reports as an error.
SurfacePtr spriteFromIndexed(const SDL_Surface* indexed) {
    if (indexed == nullptr || indexed->format->palette == nullptr) return nullptr;
    Uint32 key = 0;
    // SDL_GetColorKey takes a non-const surface but only reads it.
    const bool keyed = SDL_GetColorKey(const_cast<SDL_Surface*>(indexed), &key) == 0;
    SurfacePtr out(
        SDL_CreateRGBSurfaceWithFormat(0, indexed->w, indexed->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const SDL_Palette* pal = indexed->format->palette;
    for (int y = 0; y < indexed->h; ++y) {
        const auto* src = static_cast<const Uint8*>(indexed->pixels) + y * indexed->pitch;
        auto* dst = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < indexed->w; ++x) {
            const Uint8 i = src[x];
            // For a palette surface the colour key is an index, so it is compared before any
            // colour is looked up. Two entries of the same colour can thus differ in transparency.
            if (keyed && i == key) {
                dst[x] = 0;
                continue;
            }
            // An index beyond the palette becomes opaque black instead of reading past the colour
            // table.
            const SDL_Color c = i < pal->ncolors ? pal->colors[i] : SDL_Color{0, 0, 0, 255};
            // The palette's own alpha is ignored: red 255, green 128, blue 0 becomes 0xFFFF8000.
            dst[x] = 0xFF000000U | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
        }
    }
    SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
    return out;
}

// Copies whole pixels as 32-bit words, hence the demand for 4 bytes per pixel. No new colours
// appear, and alpha is carried over unchanged.
SurfacePtr scaleNearest(const SDL_Surface* src, int w, int h) {
    if (src == nullptr || w <= 0 || h <= 0 || src->format->BytesPerPixel != 4) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format));
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        // Sample at the centre of each target pixel.
        const int sy = static_cast<int>((2LL * y + 1) * src->h / (2LL * h));
        const auto* srow = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                           sy * src->pitch);
        auto* drow = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            // Going from 2 pixels to 3, x = 0, 1, 2 gives 2/6, 6/6 and 10/6, so source pixels 0,
            // 1, 1. The quotient stays below the source width, and the 64-bit product cannot
            // overflow for int sizes.
            drow[x] = srow[(2LL * x + 1) * src->w / (2LL * w)];
        }
    }
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(src), &mode);
    SDL_SetSurfaceBlendMode(out.get(), mode);
    return out;
}

namespace {

// Enlarging an opaque picture: two taps each way, in 8-bit fixed point. A whole background
// enlarged to fill a large screen takes a few tens of ms this way.
void enlargeOpaque(const SDL_Surface* src, SDL_Surface* out, int bpp) {
    const int w = out->w, h = out->h;
    struct Tap {
        int lo, hi, frac;  // frac of 256 for hi
    };
    // Going from 2 pixels to 4, the centres are 0 (clamped from -0.25), 0.25, 0.75 and 1.25. The
    // last has lo and hi both at pixel 1, so its fraction of 64 mixes that pixel with itself and
    // the edge colour is kept.
    const auto taps = [](int from, int to) {
        std::vector<Tap> t(static_cast<std::size_t>(to));
        const double ratio = static_cast<double>(from) / to;
        for (int i = 0; i < to; ++i) {
            const double centre = std::max(0.0, (i + 0.5) * ratio - 0.5);
            const int lo = std::min(static_cast<int>(centre), from - 1);
            t[static_cast<std::size_t>(i)] = {lo, std::min(lo + 1, from - 1),
                                              static_cast<int>(std::lround((centre - lo) * 256))};
        }
        return t;
    };
    const auto xs = taps(src->w, w);
    const auto ys = taps(src->h, h);
    const auto rowValues = static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp);
    // Each source row enlarged across once, kept while output rows need it.
    std::vector<std::uint16_t> upper(rowValues), lower(rowValues);
    // No source row is -1, so the first output row fills both buffers.
    int upperRow = -1, lowerRow = -1;
    // Results stay scaled by 256 to keep precision for the vertical pass; the largest, 255 * 256 =
    // 65280, still fits 16 bits.
    const auto across = [&](int y, std::vector<std::uint16_t>& into) {
        const Uint8* row = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        for (int x = 0; x < w; ++x) {
            const Tap& t = xs[static_cast<std::size_t>(x)];
            const Uint8* a = row + t.lo * bpp;
            const Uint8* b = row + t.hi * bpp;
            std::uint16_t* d = &into[static_cast<std::size_t>(x) * static_cast<std::size_t>(bpp)];
            for (int c = 0; c < bpp; ++c)
                d[c] = static_cast<std::uint16_t>(a[c] * (256 - t.frac) + b[c] * t.frac);
        }
    };
    for (int y = 0; y < h; ++y) {
        const Tap& t = ys[static_cast<std::size_t>(y)];
        // Output rows move down the source by at most one row at a time when enlarging, so the old
        // lower row usually becomes the new upper one. Swapping the buffers and their row numbers
        // together saves computing it again.
        if (upperRow != t.lo) {
            if (lowerRow == t.lo) {
                std::swap(upper, lower);
                std::swap(upperRow, lowerRow);
            } else {
                across(t.lo, upper);
                upperRow = t.lo;
            }
        }
        if (lowerRow != t.hi) {
            across(t.hi, lower);
            lowerRow = t.hi;
        }
        Uint8* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (std::size_t k = 0; k < rowValues; ++k) {
            // The weights of both passes multiply to 65536, so the shift by 16 removes the scale
            // and adding 32768 rounds to nearest. Full white gives 65280 * 256, which comes back
            // as exactly 255.
            const unsigned v = upper[k] * static_cast<unsigned>(256 - t.frac) +
                               lower[k] * static_cast<unsigned>(t.frac);
            row[k] = static_cast<Uint8>((v + 32768) >> 16);
        }
    }
}

}  // namespace

// Keeps the source's format and blend mode, and gives null for pixels that are not 3 or 4 bytes
// wide. Opaque enlargements take the integer route; shrinking on either axis, or having alpha,
// takes the tent filter.
SurfacePtr scaleSmooth(const SDL_Surface* src, int w, int h) {
    if (src == nullptr || w <= 0 || h <= 0) return nullptr;
    const int bpp = src->format->BytesPerPixel;
    if (bpp != 3 && bpp != 4) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, bpp * 8, src->format->format));
    if (!out) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(src), &mode);
    SDL_SetSurfaceBlendMode(out.get(), mode);
    // Byte of alpha within a pixel, if any (formats are native-endian packed words).
    const int alpha = src->format->Amask != 0 ? src->format->Ashift / 8 : -1;
    if (alpha < 0 && w >= src->w && h >= src->h) {
        enlargeOpaque(src, out.get(), bpp);
        return out;
    }
    const auto xs = tentTaps(src->w, w);
    const auto ys = tentTaps(src->h, h);
    // Across first, into floats with colour premultiplied by alpha, then down.
    const auto rowFloats = static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp);
    // Starts at zero because the loops below add into it. It holds every source row at the new
    // width, so the vertical pass can reach any row it needs.
    std::vector<float> across(rowFloats * static_cast<std::size_t>(src->h));
    for (int y = 0; y < src->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        float* dst = &across[rowFloats * static_cast<std::size_t>(y)];
        for (int x = 0; x < w; ++x) {
            const Taps& t = xs[static_cast<std::size_t>(x)];
            float* px = dst + static_cast<std::ptrdiff_t>(x) * bpp;
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const Uint8* s = row + (t.first + static_cast<int>(k)) * bpp;
                // Weighting colour by alpha keeps the hidden colour of transparent pixels out of
                // the edges. Opaque red 255 mixed equally with a transparent pixel sums to colour
                // 127.5 and alpha 127.5; dividing by 0.5 at the end restores red 255 at half
                // alpha.
                const float a = alpha >= 0 ? s[alpha] / 255.0F : 1.0F;
                for (int c = 0; c < bpp; ++c)
                    px[c] += t.weights[k] * (c == alpha ? s[c] : s[c] * a);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        const Taps& t = ys[static_cast<std::size_t>(y)];
        Uint8* row = static_cast<Uint8*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < w; ++x) {
            std::array<float, 4> px{};
            for (std::size_t k = 0; k < t.weights.size(); ++k) {
                const float* s = &across[rowFloats * static_cast<std::size_t>(t.first + k) +
                                         static_cast<std::size_t>(x) * bpp];
                for (int c = 0; c < bpp; ++c)
                    px[static_cast<std::size_t>(c)] += t.weights[k] * s[c];
            }
            const float a = alpha >= 0 ? px[static_cast<std::size_t>(alpha)] / 255.0F : 1.0F;
            Uint8* d = row + x * bpp;
            for (int c = 0; c < bpp; ++c) {
                float v = px[static_cast<std::size_t>(c)];
                // Undoes the premultiplication for colour channels only. A fully transparent
                // result has no colour to recover and gets 0, which avoids dividing by zero.
                if (c != alpha) v = a > 0 ? v / a : 0;
                d[c] = static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return out;
}

// Walks the icon's directory and returns the first square, uncompressed 32-bit bitmap of exactly
// this size, as a new surface. Entries that do not suit are skipped, and null means that none was
// found or the data is not an icon.
SurfacePtr decodeIconEntry(std::span<const unsigned char> ico, int size) {
    constexpr std::size_t HeaderSize = 6, EntrySize = 16, InfoSize = 40;
    if (ico.size() < HeaderSize || u16(ico, 0) != 0 || u16(ico, 2) != 1) return nullptr;
    const std::size_t count = u16(ico, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t e = HeaderSize + i * EntrySize;
        // A directory cut short ends the search, since no later entry could be complete either.
        if (e + EntrySize > ico.size()) return nullptr;
        // Width and height have one byte each, so the format writes 256 as 0.
        const int w = ico[e] == 0 ? 256 : ico[e];
        const int h = ico[e + 1] == 0 ? 256 : ico[e + 1];
        const std::uint32_t length = u32(ico, e + 8);
        const std::uint32_t offset = u32(ico, e + 12);
        // The sum is taken in 64 bits so that a large offset and length cannot wrap round and pass
        // the check. Only after it may the subspan be taken.
        if (w != size || h != size || offset + std::uint64_t{length} > ico.size()) continue;
        const auto image = ico.subspan(offset, length);
        // For size 48 a row is 192 bytes, so an entry needs at least 40 + 192 * 48 = 9256. That
        // length test must stay first in the condition below: it guarantees that the header bytes
        // read after it exist. Offset 14 holds the bits per pixel and offset 16 the compression, 0
        // for none.
        const auto rowBytes = static_cast<std::size_t>(size) * 4;
        // PNG entries have no bitmap header; the directory's own depth field is often 0,
        // so the bitmap header is the one to trust.
        if (length < InfoSize + rowBytes * static_cast<std::size_t>(size) || image[0] == 0x89 ||
            u16(image, 14) != 32 || u32(image, 16) != 0) {
            continue;
        }
        // The alpha channel is the whole truth of a 32-bit image; its AND mask only
        // repeats it for old systems (SDL_image lets the mask override partial alpha).
        SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!out) return nullptr;
        for (int y = 0; y < size; ++y) {
            // Rows are stored bottom-up, each pixel B, G, R, A: ARGB8888 in memory order.
            const auto* src =
                image.data() + InfoSize + rowBytes * static_cast<std::size_t>(size - 1 - y);
            std::memcpy(static_cast<Uint8*>(out->pixels) + y * out->pitch, src, rowBytes);
        }
        SDL_SetSurfaceBlendMode(out.get(), SDL_BLENDMODE_BLEND);
        return out;
    }
    return nullptr;
}

Pictures::Pictures(std::span<const EmbeddedFile> files) {
    // Returns null on failure instead of throwing, because it also runs on the worker, where an
    // escaping exception would end the program. The span is captured by value since the worker can
    // outlast the constructor, so the bytes behind it must live on.
    auto boardPicture = [files](const PictureFile& p) {
        SurfacePtr decoded = decodePicture(fileBytes(files, p.file));
        return decoded ? SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), BackgroundFormat, 0))
                       : SurfacePtr();
    };
    // Slot 0 stays null and is not used. The worker dereferences slots 1 to 9 without a check, so
    // the picture table must list all nine.
    std::array<const PictureFile*, 10> later{};
    for (const PictureFile& p : pictureFiles()) {
        // Relies on the ten background ids being consecutive; an id outside that range is loaded
        // as a sprite.
        const int k = static_cast<int>(p.id) - static_cast<int>(PictureId::Background0);
        if (k > 0 && k < 10) {
            // Absence is checked here, while the constructor can still report it; the worker has
            // no way to throw to the caller.
            if (fileBytes(files, p.file).empty()) throw failure(p.file, "missing");
            later[static_cast<std::size_t>(k)] = &p;
            continue;
        }
        if (k == 0) {
            backgrounds_[0] = boardPicture(p);
            if (!backgrounds_[0]) throw failure(p.file, IMG_GetError());
            continue;
        }
        SurfacePtr decoded = decodePicture(fileBytes(files, p.file));
        if (!decoded)
            throw failure(p.file, fileBytes(files, p.file).empty() ? "missing" : IMG_GetError());
        sprites_[static_cast<std::size_t>(p.id)] = spriteFromIndexed(decoded.get());
        if (!sprites_[static_cast<std::size_t>(p.id)])
            throw failure(p.file, "not a palette picture");
    }
    const auto ico = fileBytes(files, IconFile);
    // Kept as a view so that pointerIcon() can decode other sizes later; the embedded data must
    // outlive this object.
    ico_ = ico;
    windowIcon_ = decodeIconEntry(ico, WindowIconSize);
    pointerIcon_ = decodeIconEntry(ico, PointerIconSize);
    // Every check comes before the thread starts. If the constructor threw with the worker
    // running, the destructor would not run to join it, and destroying a joinable std::thread ends
    // the program.
    if (!windowIcon_ || !pointerIcon_) throw failure(IconFile, "no 32-bit 48 and 32 pixel images");
    // The worker alone writes backgrounds 1 to 9 until it is joined.
    decoder_ = std::thread([this, later, boardPicture] {
        // A failed decode leaves its slot null, which background() covers. The writes go through
        // this object, so it must stay in place until the join.
        for (std::size_t k = 1; k < 10; ++k) backgrounds_[k] = boardPicture(*later[k]);
    });
}

// Returns a surface the caller owns: a copy of the ready icon, an exact entry, or a scaled one. A
// size of zero or less ends in null.
SurfacePtr Pictures::pointerIcon(int size) const {
    if (size == PointerIconSize) return SurfacePtr(SDL_DuplicateSurface(pointerIcon_.get()));
    if (SurfacePtr exact = decodeIconEntry(ico_, size)) return exact;
    // The sizes icons are usually made in, smallest first.
    constexpr std::array<int, 9> Sizes{16, 24, 32, 48, 64, 96, 128, 192, 256};
    SurfacePtr best;
    // Stops at the first entry larger than asked, so shrinking is preferred. With entries of 16,
    // 32 and 48, size 40 shrinks the 48, while size 100 finds nothing larger and enlarges the 48.
    for (const int s : Sizes) {
        if (SurfacePtr entry = decodeIconEntry(ico_, s)) {
            best = std::move(entry);
            if (s > size) break;
        }
    }
    return best ? scaleSmooth(best.get(), size, size) : nullptr;
}

Pictures::~Pictures() {
    // The worker must finish before the members it writes to are destroyed.
    awaitBackgrounds();
}

// After the first join the thread is no longer joinable, so later calls return at once. Two
// threads must not call this at the same time.
void Pictures::awaitBackgrounds() const {
    if (decoder_.joinable()) decoder_.join();
}

// The index is not checked and must be 0 to 9. Background 0 is ready from construction and returns
// without waiting; any other waits until all nine are done, not just the one asked for. The
// surface still belongs to this object.
const SDL_Surface* Pictures::background(int k) const {
    if (k != 0) awaitBackgrounds();
    const SDL_Surface* s = backgrounds_[static_cast<std::size_t>(k)].get();
    return s != nullptr ? s : backgrounds_[0].get();
}

}  // namespace forest
