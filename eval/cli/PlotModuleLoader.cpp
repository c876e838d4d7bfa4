#include "PlotModuleLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace {

constexpr const char* kModuleName = "tallowen-eval-plot.so";

// The folder of the running program, from the kernel's own link to it.
std::string programFolder() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(path.data(), static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

std::variant<DrawPlot, std::string> loadPlotModule() {
    // Beside the program first, so that a build tree uses its own module.
    const std::string folder = programFolder();
    const std::string beside = folder + kModuleName;
    const std::string installed = folder + TALLOWEN_PLOT_MODULE_DIR + "/" + kModuleName;
    const std::string& path = ::access(beside.c_str(), F_OK) == 0 ? beside : installed;
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return "cannot load the plot module: " + std::string(::dlerror());
    }
    // The module stays loaded until the program ends.
    const auto version =
        reinterpret_cast<PlotModuleVersion>(::dlsym(module, kPlotModuleVersionSymbol));
    const auto draw = reinterpret_cast<DrawPlot>(::dlsym(module, kDrawPlotSymbol));
    if (version == nullptr || draw == nullptr || std::strcmp(version(), TALLOWEN_VERSION) != 0) {
        return path + ": not the plot module of tallowen-eval " TALLOWEN_VERSION;
    }
    return draw;
}
