#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "TextColumns.h"  // rightAligned

// Cells of the protocol's tables and their JSON numbers.

// "12.34 %", "-" for NaN.
std::string percentCell(double fraction);
// A rate over no tests is null.
nlohmann::ordered_json rateJson(double fraction);
