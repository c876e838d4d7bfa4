// The table's figures as fixed-width text.

#include "TextColumns.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string percent(double fraction) {
    return std::isnan(fraction) ? "     -  " : formatted("%6.2f %%", fraction * 100.0);
}

std::string percentRange(double lo, double hi) {
    if (std::isnan(lo) || std::isnan(hi)) {
        return "-";
    }
    std::string text = "[";
    text += formatted("%.2f", lo * 100.0);
    text += ", ";
    text += formatted("%.2f", hi * 100.0);
    text += "]";
    return text;
}

std::string factorText(double k) {
    if (std::isnan(k)) {
        return "-";
    }
    return std::isinf(k) ? "inf" : formatted("%.3f", k);
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string wrapped(std::string lead, const std::vector<std::string>& pieces, std::size_t indent,
                    const std::string& separator) {
    std::string text;
    std::string line = std::move(lead);
    for (const std::string& piece : pieces) {
        if (line.empty()) {
            line = piece;
        } else if (line.size() + separator.size() + piece.size() <= kTableWidth) {
            line += separator + piece;
        } else {
            text += line + "\n";
            line = std::string(indent, ' ') + piece;
        }
    }
    return text + line + "\n";
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}
