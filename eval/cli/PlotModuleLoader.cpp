// The plot module found by an absolute path, checked as a file, and only then loaded.

#include "PlotModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>

#include "PlotModuleFile.h"

namespace {

// The folder of the running program, from the kernel's own link to it; nothing without
// /proc.
std::optional<std::string> programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        return std::nullopt;
    }
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/'));
}

}  // namespace

std::variant<DrawPlot, std::string> loadPlotModule() {
    const std::vector<std::string> places = plotModulePlaces(
        programFolder(), TALLOWEN_PLOT_MODULE_FROM_PROGRAM, TALLOWEN_PLOT_MODULE_DIR);
    std::string looked;
    for (const std::string& path : places) {
        if (::access(path.c_str(), F_OK) != 0) {
            looked += (looked.empty() ? "" : ", ") + path;
            continue;
        }
        if (const auto fault = plotModuleFault(path, TALLOWEN_VERSION)) {
            return *fault;
        }
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            return "cannot load the plot module: " + std::string(::dlerror());
        }
        // The module stays loaded until the program ends.
        if (const auto draw = reinterpret_cast<DrawPlot>(::dlsym(module, kDrawPlotSymbol))) {
            return draw;
        }
        return path + ": not the plot module of tallowen-eval " TALLOWEN_VERSION;
    }
    return "no plot module" + (looked.empty()
                                   ? std::string(" can be looked for by an absolute path")
                                   : " in " + looked);
}
