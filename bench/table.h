// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// Rows of the results table: figure | Velmora | baseline | ratio.
// Every benchmark prints its own rows to stdout; bench/run.sh puts them
// under one header.

double median(std::vector<double> values);
double maximum(const std::vector<double> &values);

std::string fixed(double value, int decimals);

// Numbers: the ratio is Velmora ÷ baseline, left out when the baseline is 0.
void printRow(const std::string &figure, double velmora, double baseline, int decimals);
// A figure held against a goal rather than a baseline: the baseline cell
// shows the goal, the ratio is Velmora ÷ goal (above 1: the goal is missed).
// A lower bound (a wait the benchmark had to end) is shown as "≥ value".
void printGoalRow(const std::string &figure, double velmora, double goalAtMost, int decimals,
                  bool lowerBound = false);
// Text cells, for figures with no baseline or no single number.
void printRow(const std::string &figure, const std::string &velmora, const std::string &baseline = "—",
              const std::string &ratio = "—");
