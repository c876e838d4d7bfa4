#pragma once

// tallowen-eval's exit statuses besides 0.
inline constexpr int kWriteFailed = 1;  // an output could not be written, or the plot drawn
inline constexpr int kBadInput = 2;     // the command line or an input is wrong
