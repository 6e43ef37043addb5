// audiocheck: checks of the sound the window wrote through SDL's disk audio
// driver (raw mono 16-bit samples, the game's device format), for tests/window/run.sh.
//
//   audiocheck loud      FILE MIN   the loudest 20 ms stretch has an RMS of at least MIN
//                                   (a share of full scale, 0..1)
//   audiocheck quiet     FILE MAX   no 20 ms stretch has an RMS above MAX
//   audiocheck unclipped FILE       no two samples in a row sit at full scale
//
// Exit 0 when the check holds, 1 (with the measured figure) when it does not, 2
// on bad usage or an unreadable file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSampleRate = 48000;
constexpr size_t kStretch = kSampleRate / 50;  // 20 ms
constexpr int kFullScale = 32767;

int Usage() {
    std::fprintf(stderr, "usage: audiocheck loud|quiet FILE SHARE | audiocheck unclipped FILE\n");
    return 2;
}

bool Load(const char* path, std::vector<std::int16_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "audiocheck: cannot read %s\n", path);
        return false;
    }
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    out.resize(bytes.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return true;
}

/// RMS of the loudest 20 ms stretch, as a share of full scale, and where it starts (seconds).
double LoudestStretch(const std::vector<std::int16_t>& s, double* at) {
    double best = 0;
    *at = 0;
    for (size_t from = 0; from < s.size(); from += kStretch) {
        const size_t to = std::min(s.size(), from + kStretch);
        double e = 0;
        for (size_t i = from; i < to; ++i) e += static_cast<double>(s[i]) * s[i];
        const double rms = std::sqrt(e / static_cast<double>(to - from)) / kFullScale;
        if (rms > best) best = rms, *at = static_cast<double>(from) / kSampleRate;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    std::vector<std::int16_t> s;
    if (!Load(argv[2], s)) return 2;
    const double seconds = static_cast<double>(s.size()) / kSampleRate;

    if ((cmd == "loud" || cmd == "quiet") && argc == 4) {
        char* end = nullptr;
        const double share = std::strtod(argv[3], &end);
        if (!end || *end) return Usage();
        double at = 0;
        const double rms = LoudestStretch(s, &at);
        if (cmd == "loud" ? rms >= share : rms <= share) return 0;
        std::printf("%s (%.1f s): the loudest 20 ms (at %.2f s) has RMS %.4f of full scale, expected %s %g\n",
                    argv[2], seconds, at, rms, cmd == "loud" ? ">=" : "<=", share);
        return 1;
    }
    if (cmd == "unclipped" && argc == 3) {
        int peak = 0;
        size_t run = 0, longest = 0;
        for (std::int16_t v : s) {
            const int a = std::abs(static_cast<int>(v));
            peak = std::max(peak, a);
            run = a >= kFullScale ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest < 2 && !s.empty()) return 0;
        std::printf("%s (%.1f s): %zu samples in a row at full scale (peak %d)\n", argv[2], seconds, longest, peak);
        return 1;
    }
    return Usage();
}
