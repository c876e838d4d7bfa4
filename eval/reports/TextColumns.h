#pragma once

#include <string>

// The pieces of the table's columns: rates in per cent, factors, intervals, padding.

std::string formatted(const char* format, double value);
// "12.34 %", or "-" for NaN, set as the table's other rates are.
std::string percent(double fraction);
// "[12.34, 56.78]" in per cent, or "-" where either end is unknown.
std::string percentRange(double lo, double hi);
// k for the table: "inf" where only infinity accepts, "-" where there is none.
std::string factorText(double k);
std::string padded(std::string text, std::size_t width);
std::string rightAligned(const std::string& text, std::size_t width);
