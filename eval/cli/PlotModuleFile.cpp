// The plot module checked as a file before it is loaded: its size against its own headers,
// and its version from its note.

#include "PlotModuleFile.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "FileDescriptor.h"
#include "PlotModuleNote.h"

namespace {

using Header = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);
using NoteHeader = ElfW(Nhdr);

bool readAt(int fd, void* into, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, into, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

std::uint64_t paddedToFour(std::uint64_t size) {
    return (size + 3) / 4 * 4;
}

// The version in the notes of one PT_NOTE segment, or nothing when none is the module's.
std::optional<std::string> versionIn(const std::string& notes) {
    std::size_t at = 0;
    while (at + sizeof(NoteHeader) <= notes.size()) {
        NoteHeader note{};
        std::memcpy(&note, notes.data() + at, sizeof note);
        const std::size_t name = at + sizeof note;
        const std::size_t description = name + paddedToFour(note.n_namesz);
        const std::size_t end = description + paddedToFour(note.n_descsz);
        if (end > notes.size() || end <= at) {
            return std::nullopt;
        }
        if (note.n_type == kPlotModuleNoteType && note.n_namesz == sizeof kPlotModuleNoteOwner &&
            std::memcmp(notes.data() + name, kPlotModuleNoteOwner, note.n_namesz) == 0 &&
            note.n_descsz > 0) {
            // The version ends at its NUL.
            return std::string(notes.c_str() + description,
                               ::strnlen(notes.data() + description, note.n_descsz));
        }
        at = end;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string> plotModulePlaces(const std::optional<std::string>& programFolder,
                                          const std::string& fromProgram,
                                          const std::string& installFolder) {
    constexpr const char* kModuleName = "/tallowen-eval-plot.so";
    std::vector<std::string> places;
    if (programFolder && programFolder->starts_with('/')) {
        places.push_back(*programFolder + kModuleName);
        places.push_back(*programFolder + "/" + fromProgram + kModuleName);
    } else if (installFolder.starts_with('/')) {
        places.push_back(installFolder + kModuleName);
    }
    return places;
}

std::optional<std::string> plotModuleFault(const std::string& path, const std::string& version) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) {
        return path + ": cannot read the plot module: " + std::strerror(errno);
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const std::string notOurs = path + ": not the plot module of tallowen-eval " + version;
    Header header{};
    if (!S_ISREG(status.st_mode) || !readAt(file.get(), &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != (__ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32) ||
        header.e_phentsize != sizeof(SegmentHeader)) {
        return notOurs + " (no shared object of this machine)";
    }
    const std::string cut = path + ": the plot module is damaged: " + std::to_string(size) +
                            " bytes, shorter than its headers say";
    if (header.e_phoff + std::uint64_t{header.e_phnum} * header.e_phentsize > size) {
        return cut;
    }
    std::optional<std::string> found;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        SegmentHeader segment{};
        if (!readAt(file.get(), &segment, sizeof segment, header.e_phoff + i * sizeof segment)) {
            return cut;
        }
        // A segment mapped beyond the end of the file faults when it is touched (SIGBUS).
        if (segment.p_offset + segment.p_filesz > size) {
            return cut;
        }
        if (segment.p_type == PT_NOTE && !found) {
            std::string notes(segment.p_filesz, '\0');
            if (!readAt(file.get(), notes.data(), notes.size(), segment.p_offset)) {
                return cut;
            }
            found = versionIn(notes);
        }
    }
    if (!found) {
        return notOurs + " (it carries no version)";
    }
    if (*found != version) {
        return path + ": the plot module of tallowen-eval " + *found + ", not of " + version;
    }
    return std::nullopt;
}
