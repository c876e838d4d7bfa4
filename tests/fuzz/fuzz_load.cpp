// Feeds arbitrary bytes to MainClassData::load as a profile file and checks the record that
// results, byte by byte, against what the file layout says those bytes give. Each input also
// passes the paths that load must treat as absent, not a profile or unreadable, which must
// change nothing.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MainClassData.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRecordSize = 100;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_load: %s\n", what);
    std::abort();
}

// One private folder for the whole run, on a memory file system where there is one, since
// every input is saved (with fsync) to read the record back.
struct Workspace {
    fs::path root;
    fs::path input;
    fs::path saved;
    fs::path missing;
    fs::path folder;
    fs::path socket;
    fs::path noAccess;  // unreadable by mode; root reads it all the same

    Workspace() {
        const fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "tallowen-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            fail("cannot create the work folder");
        }
        root = pattern;
        input = root / "input.bin";
        saved = root / "saved.bin";
        missing = root / "missing.bin";
        folder = root / "folder.bin";
        socket = root / "socket.bin";
        noAccess = root / "no-access.bin";
        fs::create_directory(folder);
        bindSocket();
        std::ofstream(noAccess, std::ios::binary) << std::string(kRecordSize, '\x5A');
        fs::permissions(noAccess, fs::perms::none);
    }

    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A socket exists by name but is no regular file, so no profile.
    void bindSocket() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || socket.string().size() >= sizeof address.sun_path) {
            fail("cannot create the socket case");
        }
        std::memcpy(address.sun_path, socket.c_str(), socket.string().size());
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            fail("cannot bind the socket case");
        }
        ::close(fd);
    }
};

Workspace& workspace() {
    static Workspace instance;
    return instance;
}

void writeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        fail("cannot write the input file");
    }
}

std::vector<std::uint8_t> savedRecord(MainClassData& engine) {
    if (!engine.save(workspace().saved)) {
        fail("save failed");
    }
    std::ifstream in(workspace().saved, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::int32_t littleEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= std::uint32_t{bytes[offset + i]} << (8 * i);
    }
    return static_cast<std::int32_t>(value);
}

// What a fresh engine holds after reading these bytes: the all-zero record with the first
// bytes of the file laid over it, less bytes 9 to 11, which are never kept.
std::vector<std::uint8_t> expectedRecord(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> expected(kRecordSize, 0);
    for (std::size_t i = 0; i < size && i < kRecordSize; ++i) {
        expected[i] = data[i];
    }
    expected[9] = expected[10] = expected[11] = 0;
    return expected;
}

void checkAccessors(const MainClassData& engine, const std::vector<std::uint8_t>& expected) {
    if (engine.isPinSet() != expected[0]) {
        fail("isPinSet differs from byte 0");
    }
    if (engine.getStyleLevel() != littleEndianAt(expected, 92)) {
        fail("the S level differs from bytes 92..95");
    }
    if (engine.getNumericLevel() != littleEndianAt(expected, 96)) {
        fail("the N level differs from bytes 96..99");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Workspace& work = workspace();
    writeFile(work.input, data, size);
    const std::vector<std::uint8_t> expected = expectedRecord(data, size);

    MainClassData engine;
    if (!engine.load(work.input)) {
        fail("load did not find an existing file");
    }
    checkAccessors(engine, expected);
    if (savedRecord(engine) != expected) {
        fail("the record differs from the bytes of the file");
    }

    // Absent, a folder, a socket, or a regular file that cannot be read: the record stays as
    // it is.
    struct PathCase {
        const fs::path& path;
        bool found;
    };
    std::vector<PathCase> cases = {
        {work.missing, false}, {work.folder, false}, {work.socket, false}};
    if (::geteuid() != 0) {
        cases.push_back({work.noAccess, true});
    }
    for (const PathCase& c : cases) {
        if (engine.load(c.path) != c.found) {
            fail("load misjudged whether a path case exists");
        }
    }
    checkAccessors(engine, expected);
    if (savedRecord(engine) != expected) {
        fail("a path case changed the record");
    }
    return 0;
}
