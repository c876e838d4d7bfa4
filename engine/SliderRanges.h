#pragma once

#include <cstdint>

// The top of the main window's two level sliders (both start at 0). The engine stores levels
// beyond them as they are; the evaluation says when a level it suggests lies beyond one.
inline constexpr std::int32_t kStyleSliderMax = 100;
inline constexpr std::int32_t kNumericSliderMax = 50;
