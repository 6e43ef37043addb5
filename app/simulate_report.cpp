// The run's files and table (see simulate_report.h).
#include "app/simulate_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace simulate {
namespace {

/// The p-th percentile (0..1) of sorted values, linear between ranks; 0 for none.
double Percentile(const std::vector<double>& sorted, double p) {
    // With no values, size() - 1 would wrap around to a huge unsigned number, so the empty case
    // has to leave first.
    if (sorted.empty()) return 0;
    // The rank is fractional: for five values and p = 0.1 it is 0.4, which gives the first value
    // plus 40 % of the step to the second.
    const double at = p * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    // At p = 1, or with a single value, lo is already the last index; the clamp keeps hi inside
    // the vector and the interpolation adds nothing.
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

// Up to two decimals, without padding: 12.50 becomes "12.5" and 100.00 becomes "100". The format
// always writes a point, so stripping zeros stops there and cannot eat the zeros of the whole
// part.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

// Gives one row per set from 1 to `sets`, in order; a set that no game reached keeps its row, with
// zeros. The means and the money cover the games that reached the set, the moves and seconds just
// those that completed it.
std::vector<SetSummary> Summarise(const std::vector<GameFigures>& games, int sets) {
    std::vector<SetSummary> out;
    for (int i = 0; i < sets; ++i) {
        SetSummary s;
        s.set = i + 1;
        std::vector<double> moves, seconds, money;
        for (const GameFigures& g : games) {
            // A game's list ends with the last set it has figures for, so a shorter list means
            // this game does not count for set i + 1.
            if (static_cast<int>(g.sets.size()) <= i) continue;
            const SetFigures& f = g.sets[static_cast<size_t>(i)];
            ++s.reached;
            // The mean fields hold running sums until the division after the loop.
            s.stacksMean += f.stacks;
            s.mergesMean += f.merges;
            s.boostersMean += f.boosters;
            s.shufflesMean += f.shuffles;
            s.stuckMean += f.stuck;
            s.earnedMean += f.earned;
            s.spentMean += f.spent;
            money.push_back(f.moneyAfter);
            // This has to stay below the sums: a game that got stuck in the set still counts
            // towards reached, the means and the money, but its cut-off move count and time would
            // skew the percentiles.
            if (!f.completed) continue;
            ++s.completed;
            moves.push_back(f.moves);
            seconds.push_back(f.seconds);
        }
        if (s.reached > 0)
            for (double* m : {&s.stacksMean, &s.mergesMean, &s.boostersMean, &s.shufflesMean, &s.stuckMean,
                              &s.earnedMean, &s.spentMean})
                *m /= s.reached;
        // Percentile expects ascending values. Each list is sorted on its own, so afterwards equal
        // positions no longer belong to the same game.
        std::sort(moves.begin(), moves.end());
        std::sort(seconds.begin(), seconds.end());
        std::sort(money.begin(), money.end());
        s.movesP10 = Percentile(moves, 0.1);
        s.movesMedian = Percentile(moves, 0.5);
        s.movesP90 = Percentile(moves, 0.9);
        s.secondsMedian = Percentile(seconds, 0.5);
        s.moneyAfterMedian = Percentile(money, 0.5);
        out.push_back(s);
    }
    return out;
}

std::string JsonLines(const std::vector<GameFigures>& games) {
    std::string out;
    for (const GameFigures& g : games) out += ToJson(g).dump() + "\n";
    return out;
}

std::string Csv(const std::vector<SetSummary>& sum) {
    std::string out =
        "set,reached,completed,moves_p10,moves_median,moves_p90,stacks_mean,merges_mean,boosters_mean,"
        "shuffles_mean,stuck_mean,earned_mean,spent_mean,money_after_median,seconds_median\n";
    for (const SetSummary& s : sum) {
        // The order must match the header's fifteen columns. The counts become doubles so that the
        // list has one type, and Num prints them as whole numbers again.
        for (double v : {double(s.set), double(s.reached), double(s.completed), s.movesP10, s.movesMedian, s.movesP90,
                         s.stacksMean, s.mergesMean, s.boostersMean, s.shufflesMean, s.stuckMean, s.earnedMean,
                         s.spentMean, s.moneyAfterMedian, s.secondsMedian})
            out += Num(v) + ",";
        // Each value was followed by a comma; the last one turns into the line end.
        out.back() = '\n';
    }
    return out;
}

// Finds the largest value of each panel, rounds it up to a scale, then draws each panel's axes
// before its data, because later SVG elements paint over earlier ones. With no sets the axes and
// the joker price line still appear.
std::string Svg(const std::vector<SetSummary>& sum, double jokerPrice, const std::string& title) {
    // Two panels side by side, 420 x 300 each: moves per set, money per set.
    const double W = 420, H = 300, L = 50, R = 15, T = 40, B = 45;
    const size_t n = sum.size();
    // Starting at 1 keeps the logarithm and the division by the scale defined when all figures are
    // 0. The joker price takes part so that its line stays inside the panel.
    double maxMoves = 1, maxMoney = std::max(1.0, jokerPrice);
    for (const SetSummary& s : sum) {
        maxMoves = std::max(maxMoves, s.movesP90);
        maxMoney = std::max(maxMoney, s.moneyAfterMedian);
    }
    // Four grid steps of a round size (1, 2, 2.5 or 5 times a power of ten).
    const auto nice = [](double max) {
        // Leaves 10 % headroom and splits it into four steps. For a maximum of 80, raw is 22 and p
        // is 10; 1 and 2 times p are too small, 2.5 gives 25, so the axis ends at 100.
        const double raw = max * 1.1 / 4;
        const double p = std::pow(10.0, std::floor(std::log10(raw)));
        for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
            if (m * p >= raw) return 4 * m * p;
        return 40 * p;
    };
    maxMoves = nice(maxMoves);
    maxMoney = nice(maxMoney);
    const auto X = [&](double ox, size_t i) {
        // The first and last set sit on the plot's edges: three sets in the left panel land at 50,
        // 227.5 and 405. A lone set is centred, as n - 1 would be a zero divisor.
        return ox + L + (n <= 1 ? (W - L - R) / 2 : (W - L - R) * static_cast<double>(i) / static_cast<double>(n - 1));
    };
    // SVG's y grows downwards, hence 1 - v / max: 0 lands at 255 (the x axis) and max at 40.
    const auto Y = [&](double v, double max) { return T + (H - T - B) * (1 - v / max); };
    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << 2 * W << "\" height=\"" << H + 22
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    const auto axes = [&](double ox, double max, const char* heading, const char* unit) {
        o << "<text x=\"" << ox + W / 2 << "\" y=\"18\" text-anchor=\"middle\" font-size=\"14\">" << heading
          << "</text>\n";
        o << "<line x1=\"" << ox + L << "\" y1=\"" << H - B << "\" x2=\"" << ox + W - R << "\" y2=\"" << H - B
          << "\" stroke=\"black\"/>\n<line x1=\"" << ox + L << "\" y1=\"" << T << "\" x2=\"" << ox + L << "\" y2=\""
          << H - B << "\" stroke=\"black\"/>\n";
        for (int k = 0; k <= 4; ++k) {
            const double v = max * k / 4;
            o << "<text x=\"" << ox + L - 5 << "\" y=\"" << Y(v, max) + 4 << "\" text-anchor=\"end\">" << Num(v)
              << "</text>\n<line x1=\"" << ox + L << "\" y1=\"" << Y(v, max) << "\" x2=\"" << ox + W - R << "\" y2=\""
              << Y(v, max) << "\" stroke=\"#ddd\"/>\n";
        }
        for (size_t i = 0; i < n; ++i)
            o << "<text x=\"" << X(ox, i) << "\" y=\"" << H - B + 16 << "\" text-anchor=\"middle\">" << sum[i].set
              << "</text>\n";
        o << "<text x=\"" << ox + W / 2 << "\" y=\"" << H - 8 << "\" text-anchor=\"middle\">target set</text>\n"
          << "<text transform=\"translate(" << ox + 14 << " " << (T + H - B) / 2
          << ") rotate(-90)\" text-anchor=\"middle\">" << unit << "</text>\n";
    };
    axes(0, maxMoves, "moves per target set (median, 10th-90th percentile)", "moves");
    if (n > 0) {
        o << "<polygon fill=\"#9ecae1\" fill-opacity=\"0.6\" points=\"";
        for (size_t i = 0; i < n; ++i) o << X(0, i) << "," << Y(sum[i].movesP90, maxMoves) << " ";
        // The band's outline runs along the 90th percentile to the right and back along the 10th,
        // so it closes without crossing itself. The test comes before the decrement, which lets
        // the unsigned index reach 0 and stop.
        for (size_t i = n; i-- > 0;) o << X(0, i) << "," << Y(sum[i].movesP10, maxMoves) << " ";
        o << "\"/>\n<polyline fill=\"none\" stroke=\"#08519c\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < n; ++i) o << X(0, i) << "," << Y(sum[i].movesMedian, maxMoves) << " ";
        o << "\"/>\n";
        // The dots also keep a single set visible, since a line through one point draws nothing.
        for (size_t i = 0; i < n; ++i)
            o << "<circle cx=\"" << X(0, i) << "\" cy=\"" << Y(sum[i].movesMedian, maxMoves)
              << "\" r=\"3\" fill=\"#08519c\"/>\n";
    }
    axes(W, maxMoney, "money held at the end of each set (median)", "money");
    o << "<line x1=\"" << W + L << "\" y1=\"" << Y(jokerPrice, maxMoney) << "\" x2=\"" << 2 * W - R << "\" y2=\""
      << Y(jokerPrice, maxMoney) << "\" stroke=\"#cb181d\" stroke-dasharray=\"6 4\" stroke-width=\"2\"/>\n"
      << "<text x=\"" << 2 * W - R - 4 << "\" y=\"" << Y(jokerPrice, maxMoney) - 6
      << "\" text-anchor=\"end\" fill=\"#cb181d\">joker price " << Num(jokerPrice) << "</text>\n";
    if (n > 0) {
        o << "<polyline fill=\"none\" stroke=\"#238b45\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < n; ++i) o << X(W, i) << "," << Y(sum[i].moneyAfterMedian, maxMoney) << " ";
        o << "\"/>\n";
        for (size_t i = 0; i < n; ++i)
            o << "<circle cx=\"" << X(W, i) << "\" cy=\"" << Y(sum[i].moneyAfterMedian, maxMoney)
              << "\" r=\"3\" fill=\"#238b45\"/>\n";
    }
    // W is the middle of the double-width picture; the title sits in the 22 units added below the
    // panels.
    o << "<text x=\"" << W << "\" y=\"" << H + 14 << "\" text-anchor=\"middle\" fill=\"#555\">" << title
      << "</text>\n</svg>\n";
    return o.str();
}

void PrintTable(std::ostream& out, const std::vector<SetSummary>& sum, const std::vector<GameFigures>& games) {
    int gaveUp = 0;
    for (const GameFigures& g : games) gaveUp += g.gaveUp;
    char line[256];
    std::snprintf(line, sizeof line, "%4s %8s %9s %6s %6s %6s %7s %7s %8s %8s %6s %8s %8s %8s\n", "set", "reached",
                  "completed", "p10", "moves", "p90", "stacks", "merges", "boosters", "shuffles", "stuck", "earned",
                  "spent", "money");
    out << line;
    for (const SetSummary& s : sum) {
        // The widths repeat the header's, the percent sign filling the ninth column of
        // "completed". That figure is a share of the games that reached the set, not of the whole
        // run: 30 of 40 prints 75.0%.
        std::snprintf(line, sizeof line, "%4d %8d %8.1f%% %6.1f %6.1f %6.1f %7.1f %7.1f %8.2f %8.2f %6.2f %8.1f %8.1f %8.1f\n",
                      s.set, s.reached, s.reached ? 100.0 * s.completed / s.reached : 0.0, s.movesP10, s.movesMedian,
                      s.movesP90, s.stacksMean, s.mergesMean, s.boostersMean, s.shufflesMean, s.stuckMean, s.earnedMean,
                      s.spentMean, s.moneyAfterMedian);
        out << line;
    }
    out << games.size() << " games, " << gaveUp << " gave up at the move cap\n";
}

}  // namespace simulate
