#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The pieces of the table's columns: rates in per cent, factors, intervals, padding, and
// lines wrapped to the table's width.

// Every line of the table stays within this many columns.
constexpr std::size_t kTableWidth = 100;

std::string formatted(const char* format, double value);
// "12.34 %", or "-" for NaN, set as the table's other rates are.
std::string percent(double fraction);
// "[12.34, 56.78]" in per cent, or "-" where either end is unknown.
std::string percentRange(double lo, double hi);
// k for the table: "inf" where only infinity accepts, "-" where there is none.
std::string factorText(double k);
std::string padded(std::string text, std::size_t width);
std::string rightAligned(const std::string& text, std::size_t width);
// `lead`, then `pieces` each after `separator`, as lines within kTableWidth: a piece that
// does not fit starts a new line, `indent` spaces in. A piece is never split, so a line
// holds at least one; each line ends in a newline.
std::string wrapped(std::string lead, const std::vector<std::string>& pieces, std::size_t indent,
                    const std::string& separator = " ");
// The words of `text`, split at its spaces, to wrap as prose.
std::vector<std::string> wordsOf(const std::string& text);
