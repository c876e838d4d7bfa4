#pragma once

// The plot module's version, in an ELF note of its own, so that the program can read it from
// the file before loading it: a module of another version is refused before any of its code
// (its constructors among it) runs.

#include <cstddef>
#include <cstdint>

inline constexpr char kPlotModuleNoteOwner[] = "Tallowen";
inline constexpr std::uint32_t kPlotModuleNoteType = 1;  // NT_VERSION

// A note as the ELF format lays it out: the sizes and type, then the owner's name and the
// description (the version, with its NUL), each padded to 4 bytes.
template <std::size_t VersionSize>
struct PlotModuleNote {
    std::uint32_t nameSize = sizeof kPlotModuleNoteOwner;
    std::uint32_t descriptionSize = VersionSize;
    std::uint32_t type = kPlotModuleNoteType;
    char name[(sizeof kPlotModuleNoteOwner + 3) / 4 * 4] = {};
    char description[(VersionSize + 3) / 4 * 4] = {};
};

template <std::size_t VersionSize>
constexpr PlotModuleNote<VersionSize> plotModuleNote(const char (&version)[VersionSize]) {
    PlotModuleNote<VersionSize> note;
    for (std::size_t i = 0; i < sizeof kPlotModuleNoteOwner; ++i) {
        note.name[i] = kPlotModuleNoteOwner[i];
    }
    for (std::size_t i = 0; i < VersionSize; ++i) {
        note.description[i] = version[i];
    }
    return note;
}

// Placed in the module by this line; the linker puts the section in the file's PT_NOTE.
#define TALLOWEN_PLOT_MODULE_NOTE(version)                  \
    __attribute__((section(".note.tallowen.version"), used, \
                   aligned(4))) constexpr auto kTallowenPlotModuleNote = plotModuleNote(version)
