// What `coinstack simulate` writes: the games as JSON lines, a CSV summary per
// target set, an SVG chart, and the summary table on standard output.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/simulate_bot.h"

namespace simulate {

/// Per target set over all games of a run.
struct SetSummary {
    int set = 0;       // 1-based
    int reached = 0;   // games that started it
    int completed = 0;
    double movesP10 = 0, movesMedian = 0, movesP90 = 0;  // over the games that completed it
    double stacksMean = 0, mergesMean = 0, boostersMean = 0, shufflesMean = 0, stuckMean = 0;
    double earnedMean = 0, spentMean = 0, secondsMedian = 0;
    double moneyAfterMedian = 0;  // money held at the set's end (running earned − spent), median
};

std::vector<SetSummary> Summarise(const std::vector<GameFigures>& games, int sets);

/// One JSON object a line, games in order.
std::string JsonLines(const std::vector<GameFigures>& games);
std::string Csv(const std::vector<SetSummary>& sum);
/// Median moves per set with the 10th–90th percentile band; money held at each
/// set's end against the joker price.
std::string Svg(const std::vector<SetSummary>& sum, double jokerPrice, const std::string& title);
void PrintTable(std::ostream& out, const std::vector<SetSummary>& sum, const std::vector<GameFigures>& games);

}  // namespace simulate
