// Cells of the protocol's tables: rates as percentages, set flush right.

#include "TableCells.h"

#include <cmath>
#include <cstdio>

std::string percentCell(double fraction) {
    if (std::isnan(fraction)) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", fraction * 100.0);
    return text;
}

nlohmann::ordered_json rateJson(double fraction) {
    return std::isnan(fraction) ? nlohmann::ordered_json(nullptr)
                                : nlohmann::ordered_json(fraction);
}
