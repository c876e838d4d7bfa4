#pragma once

#include <filesystem>

// The per-user folder that holds the program's Temp folder and profile:
// $XDG_DATA_HOME/Tallowen, by default ~/.local/share/Tallowen.
std::filesystem::path profileFolder();
