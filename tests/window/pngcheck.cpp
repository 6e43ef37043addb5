// pngcheck: pixel checks of the window's screenshots, for tests/window/run.sh.
//
//   pngcheck size   FILE W H                  the picture is W × H pixels
//   pngcheck colors FILE X Y W H MIN          the region shows at least MIN clearly
//                                             different vivid colours (hue groups)
//   pngcheck ink    FILE X Y W H              the region carries marks on a plain
//                                             ground, as text does (not blank, not a block)
//   pngcheck differ FILE1 FILE2 X Y W H PCT   at least PCT % of the region's pixels changed
//   pngcheck same   FILE1 FILE2 X Y W H PCT   at most PCT % of the region's pixels changed
//                                             (PCT may have decimals: 0.1)
//   pngcheck coarser FILE1 FILE2 X Y W H PCT  FILE1 is drawn with coarser pixels: it has at
//                                             least PCT % fewer colour steps between
//                                             neighbouring pixels than FILE2
//
// A FILE is a PNG or an X window dump (XWD: what Xvfb -fbdir keeps of its
// screen, i.e. what the display shows). Regions are pixels, (X, Y) the top-left
// corner; they are clipped to the picture. Exit 0 when the check holds, 1 (with the measured figure) when it
// does not, 2 on bad usage or an unreadable file.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

struct Region {
    int x0, y0, x1, y1;  // half-open, clipped
    long Area() const { return static_cast<long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0); }
};

// An XWD file: a big-endian header, colour entries, then the pixels in the
// header's byte order. Only the true-colour layouts of 24 and 32 bits a pixel
// (an Xvfb screen of depth 24) are read. False when `bytes` is no XWD.
bool LoadXwd(const std::vector<unsigned char>& bytes, Image& out, std::string& why) {
    auto be = [&](size_t at) -> std::uint32_t {
        return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    };
    if (bytes.size() < 100 || be(4) != 7) return false;  // 7: the XWD file version
    const std::uint32_t headerSize = be(0), w = be(16), h = be(20), lsbFirst = be(28) == 0, bpp = be(44),
                        bpl = be(48), ncolors = be(76);
    const std::uint32_t masks[3] = {be(56), be(60), be(64)};  // red, green, blue
    const size_t start = static_cast<size_t>(headerSize) + static_cast<size_t>(ncolors) * 12;
    if ((bpp != 32 && bpp != 24) || w == 0 || h == 0 || w > 16384 || h > 16384 ||
        start + static_cast<size_t>(bpl) * h > bytes.size() || bpl < w * (bpp / 8)) {
        why = "an XWD layout this checker does not read";
        return true;
    }
    out.w = static_cast<int>(w), out.h = static_cast<int>(h);
    out.rgb.resize(static_cast<size_t>(w) * h * 3);
    const size_t step = bpp / 8;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            const unsigned char* p = &bytes[start + static_cast<size_t>(y) * bpl + x * step];
            std::uint32_t v = 0;
            for (size_t k = 0; k < step; ++k) v |= static_cast<std::uint32_t>(p[k]) << (lsbFirst ? 8 * k : 8 * (step - 1 - k));
            for (int c = 0; c < 3; ++c) {
                int shift = 0;
                while (shift < 32 && !((masks[c] >> shift) & 1)) ++shift;
                out.rgb[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<unsigned char>((v & masks[c]) >> shift);
            }
        }
    return true;
}

bool Load(const char* path, Image& out) {
    if (std::FILE* f = std::fopen(path, "rb")) {
        std::vector<unsigned char> bytes;
        unsigned char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
        std::fclose(f);
        std::string why;
        if (LoadXwd(bytes, out, why)) {
            if (why.empty()) return true;
            std::fprintf(stderr, "pngcheck: cannot read %s: %s\n", path, why.c_str());
            return false;
        }
    }
    int n = 0;
    unsigned char* data = stbi_load(path, &out.w, &out.h, &n, 3);
    if (!data) {
        std::fprintf(stderr, "pngcheck: cannot read %s: %s\n", path, stbi_failure_reason());
        return false;
    }
    out.rgb.assign(data, data + static_cast<size_t>(out.w) * out.h * 3);
    stbi_image_free(data);
    return true;
}

bool ParseInt(const char* s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (!end || *end || end == s) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseNumber(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && !*end && end != s;
}

bool ParseRegion(char** a, const Image& img, Region& r) {
    int x, y, w, h;
    if (!ParseInt(a[0], x) || !ParseInt(a[1], y) || !ParseInt(a[2], w) || !ParseInt(a[3], h)) return false;
    r = {std::clamp(x, 0, img.w), std::clamp(y, 0, img.h), std::clamp(x + w, 0, img.w), std::clamp(y + h, 0, img.h)};
    return true;
}

// Hue in degrees, saturation and value 0..1.
void Hsv(const unsigned char* p, float& hue, float& sat, float& val) {
    const float r = p[0] / 255.f, g = p[1] / 255.f, b = p[2] / 255.f;
    const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    val = mx;
    sat = mx > 0 ? d / mx : 0;
    if (d <= 0) {
        hue = 0;
        return;
    }
    if (mx == r) hue = 60 * std::fmod((g - b) / d + 6, 6.f);
    else if (mx == g) hue = 60 * ((b - r) / d + 2);
    else hue = 60 * ((r - g) / d + 4);
}

// ---- colors: vivid pixels binned by hue (10° bins); bins holding at least
// 0.3 % of the region are kept, and neighbouring kept bins are one colour.
int CountColours(const Image& img, const Region& r) {
    constexpr int kBins = 36;
    std::array<long, kBins> bins{};
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            float h, s, v;
            Hsv(img.At(x, y), h, s, v);
            if (s >= 0.45f && v >= 0.35f) ++bins[static_cast<int>(h / 10) % kBins];
        }
    const long need = std::max<long>(20, r.Area() * 3 / 1000);
    std::array<bool, kBins> kept{};
    for (int i = 0; i < kBins; ++i) kept[i] = bins[i] >= need;
    int groups = 0;
    for (int i = 0; i < kBins; ++i)
        if (kept[i] && !kept[(i + kBins - 1) % kBins]) ++groups;
    if (groups == 0 && std::all_of(kept.begin(), kept.end(), [](bool k) { return k; })) groups = 1;
    return groups;
}

// ---- ink: the region's most common colour is its ground; marks are pixels far
// from it. Text gives some marks, neither none nor a solid block of them.
double InkShare(const Image& img, const Region& r) {
    std::map<int, long> counts;  // colours quantised to 4 bits a channel
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = img.At(x, y);
            ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
        }
    int ground = 0;
    long best = -1;
    for (auto& [c, n] : counts)
        if (n > best) best = n, ground = c;
    const int gr = ((ground >> 8) & 15) * 16 + 8, gg = ((ground >> 4) & 15) * 16 + 8, gb = (ground & 15) * 16 + 8;
    long marks = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = img.At(x, y);
            if (std::abs(p[0] - gr) + std::abs(p[1] - gg) + std::abs(p[2] - gb) > 150) ++marks;
        }
    return r.Area() ? static_cast<double>(marks) / static_cast<double>(r.Area()) : 0;
}

double ChangedShare(const Image& a, const Image& b, const Region& r) {
    long changed = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char *p = a.At(x, y), *q = b.At(x, y);
            if (std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 48) ++changed;
        }
    return r.Area() ? static_cast<double>(changed) / static_cast<double>(r.Area()) : 0;
}

// ---- coarser: a picture drawn at a lower resolution and scaled up repeats
// pixels, so fewer neighbouring pixels (right, below) differ. Share of such
// pairs that differ visibly.
double StepShare(const Image& img, const Region& r) {
    auto step = [](const unsigned char* p, const unsigned char* q) {
        return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 6;
    };
    long steps = 0, pairs = 0;
    for (int y = r.y0; y + 1 < r.y1; ++y)
        for (int x = r.x0; x + 1 < r.x1; ++x) {
            const unsigned char* p = img.At(x, y);
            steps += step(p, img.At(x + 1, y)) + step(p, img.At(x, y + 1));
            pairs += 2;
        }
    return pairs ? static_cast<double>(steps) / static_cast<double>(pairs) : 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: pngcheck size FILE W H | colors FILE X Y W H MIN | ink FILE X Y W H |"
                 " differ|same|coarser FILE1 FILE2 X Y W H PCT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    Image img;
    if (!Load(argv[2], img)) return 2;
    Region r{};

    if (cmd == "size" && argc == 5) {
        int w, h;
        if (!ParseInt(argv[3], w) || !ParseInt(argv[4], h)) return Usage();
        if (img.w == w && img.h == h) return 0;
        std::printf("%s is %d x %d, expected %d x %d\n", argv[2], img.w, img.h, w, h);
        return 1;
    }
    if (cmd == "colors" && argc == 8) {
        int need;
        if (!ParseRegion(argv + 3, img, r) || !ParseInt(argv[7], need)) return Usage();
        const int n = CountColours(img, r);
        if (n >= need) return 0;
        std::printf("%s: %d vivid colour(s) in the region, expected at least %d\n", argv[2], n, need);
        return 1;
    }
    if (cmd == "ink" && argc == 7) {
        if (!ParseRegion(argv + 3, img, r)) return Usage();
        const double share = InkShare(img, r);
        if (r.Area() > 0 && share >= 0.02 && share <= 0.7) return 0;
        std::printf("%s: %.1f %% of the region differs from its ground (text gives 2..70 %%)\n", argv[2], share * 100);
        return 1;
    }
    if ((cmd == "differ" || cmd == "same" || cmd == "coarser") && argc == 9) {
        Image other;
        if (!Load(argv[3], other)) return 2;
        if (other.w != img.w || other.h != img.h) {
            std::printf("%s and %s differ in size\n", argv[2], argv[3]);
            return 1;
        }
        double pct;
        if (!ParseRegion(argv + 4, img, r) || !ParseNumber(argv[8], pct)) return Usage();
        if (r.Area() == 0) {
            std::printf("the region is empty\n");
            return 1;
        }
        if (cmd == "coarser") {
            const double mine = StepShare(img, r), theirs = StepShare(other, r);
            const double fewer = theirs > 0 ? (1 - mine / theirs) * 100 : 0;
            if (fewer >= pct) return 0;
            std::printf("%s: %.1f %% of neighbouring pixels step, %s: %.1f %% (%.1f %% fewer, expected at least %g %%)\n",
                        argv[2], mine * 100, argv[3], theirs * 100, fewer, pct);
            return 1;
        }
        const double share = ChangedShare(img, other, r);
        if (cmd == "differ" ? share * 100 >= pct : share * 100 <= pct) return 0;
        std::printf("%s -> %s: %.2f %% of the region changed, expected %s %g %%\n", argv[2], argv[3], share * 100,
                    cmd == "differ" ? "at least" : "at most", pct);
        return 1;
    }
    return Usage();
}
