// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

// Reduces measurements to single figures and prints them on stdout as four-cell table rows. The
// numeric printRow and printGoalRow turn their values into text with fixed and ratio, then pass
// them to the text printRow, the one place that writes. The vector is taken by value here because
// sorting reorders it.
double median(std::vector<double> values)
{
    if (values.empty())
        throw std::invalid_argument("median of nothing");
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // Sorted 1, 2, 3, 4 gives mid 2 and (2 + 3) / 2 = 2.5; with three values it is the one at
    // index 1.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double maximum(const std::vector<double> &values)
{
    if (values.empty())
        throw std::invalid_argument("maximum of nothing");
    return *std::max_element(values.begin(), values.end());
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

namespace {

std::string ratio(double velmora, double baseline)
{
    if (baseline == 0)
        return "—";
    // Three significant digits: a ratio far below 1 stays readable.
    char text[32];
    // Large ratios turn to exponents: 1234.5 prints as 1.23e+03×.
    std::snprintf(text, sizeof text, "%.3g×", velmora / baseline);
    return text;
}

} // namespace

void printRow(const std::string &figure, double velmora, double baseline, int decimals)
{
    printRow(figure, fixed(velmora, decimals), fixed(baseline, decimals), ratio(velmora, baseline));
}

void printGoalRow(const std::string &figure, double velmora, double goalAtMost, int decimals, bool lowerBound)
{
    const std::string atLeast = lowerBound ? "≥ " : "";
    // The goal cell is rounded to a whole number whatever decimals says; the ratio uses the exact
    // goal.
    printRow(figure, atLeast + fixed(velmora, decimals), "goal ≤ " + fixed(goalAtMost, 0),
             atLeast + ratio(velmora, goalAtMost));
}

void printRow(const std::string &figure, const std::string &velmora, const std::string &baseline,
              const std::string &ratio)
{
    std::printf("| %s | %s | %s | %s |\n", figure.c_str(), velmora.c_str(), baseline.c_str(), ratio.c_str());
    std::fflush(stdout);
}
