#include "platform/SoftwareGpu.h"

#include "platform/WindowSurface.h"

#include <SDL.h>

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <thread>

namespace mirel::platform::softwareGpu {

namespace {

/// Read by the software GPU alone, when it starts.
constexpr const char* THREADS_VARIABLE = "LP_NUM_THREADS";

bool setThreads = false;

// The window system's GL functions, found by name, so that no header of the window system is needed.
constexpr int GLX_SCREEN = 0x800C;
using CurrentDisplay = void* (*)();
using CurrentContext = void* (*)();
using QueryContext = int (*)(void* display, void* context, int attribute, int* value);
using QueryExtensions = const char* (*)(void* display, int screen);

template <class Function>
Function function(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

bool hasExtension(std::string_view extensions, std::string_view name) {
    for (std::size_t at = extensions.find(name); at != std::string_view::npos;
         at = extensions.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || extensions[at - 1] == ' ') && (end == extensions.size() || extensions[end] == ' '))
            return true;
    }
    return false;
}

gpu::PixelRect around(const gpu::PixelRect& a, const gpu::PixelRect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
            std::max(a.y + a.height, b.y + b.height) - top};
}

std::int64_t pixelsOf(const gpu::PixelRect& area) {
    return std::int64_t(area.width) * area.height;
}

std::int64_t overlapOf(const gpu::PixelRect& a, const gpu::PixelRect& b) {
    const int width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const int height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? std::int64_t(width) * height : 0;
}

/// The window system's library of Mesa, which finds the driver, and the file that holds its drivers.
constexpr const char* MESA_VENDOR = "libGLX_mesa.so.0";
constexpr const char* MESA_DRIVER = "swrast_dri.so";
/// Where the user points Mesa at other drivers: its first folder is the one it looks in first.
constexpr const char* DRIVERS_VARIABLE = "LIBGL_DRIVERS_PATH";

/// The folder that Mesa looks for its driver in: the user's, as Mesa reads it, or else the one beside
/// Mesa's library, where it was built to look. Empty where Mesa is not there.
std::string driverFolder(void* vendor) {
    if (const char* paths = std::getenv(DRIVERS_VARIABLE); paths && *paths && geteuid() == getuid())
        return std::string(paths, std::strcspn(paths, ":"));
    char folder[PATH_MAX] = {};
    if (!vendor || dlinfo(vendor, RTLD_DI_ORIGIN, folder) != 0)
        return {};
    return std::string(folder) + "/dri";
}

/// Whether the loader writes into the object's unwritable segments as it loads it, whose pages are then the
/// process's own rather than the file's.
bool relocatesItsCode(const dl_phdr_info& object) {
    for (const ElfW(Phdr)& segment : std::span(object.dlpi_phdr, object.dlpi_phnum)) {
        if (segment.p_type != PT_DYNAMIC)
            continue;
        for (auto* entry = reinterpret_cast<const ElfW(Dyn)*>(object.dlpi_addr + segment.p_vaddr);
             entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
    }
    return false;
}

int giveBackFilePages(dl_phdr_info* object, std::size_t, void* givenBack) {
    // A library is named by its file's path, the program by none; the kernel's object is named otherwise.
    const bool fromAFile = object->dlpi_name && (object->dlpi_name[0] == '/' || object->dlpi_name[0] == '\0');
    if (!fromAFile || relocatesItsCode(*object))
        return 0;
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    for (const ElfW(Phdr)& segment : std::span(object->dlpi_phdr, object->dlpi_phnum)) {
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W))
            continue;
        // Whole pages of the file alone: where a segment ends within a page, the loader may have zeroed the
        // rest of it.
        const std::uintptr_t start = (object->dlpi_addr + segment.p_vaddr + page - 1) / page * page;
        const std::uintptr_t end = (object->dlpi_addr + segment.p_vaddr + segment.p_filesz) / page * page;
        if (end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
            *static_cast<std::size_t*>(givenBack) += end - start;
    }
    return 0;
}

} // namespace

std::size_t giveBackLibraryPages() {
    std::size_t givenBack = 0;
    dl_iterate_phdr(giveBackFilePages, &givenBack);
    return givenBack;
}

DriverAhead::DriverAhead() {
    _loading = std::thread([this] {
        // As the window system's GL library and Mesa open them, so that their opening finds these.
        _vendor = dlopen(MESA_VENDOR, RTLD_LAZY);
        if (const std::string folder = driverFolder(_vendor); !folder.empty())
            _driver = dlopen((folder + "/" + MESA_DRIVER).c_str(), RTLD_NOW | RTLD_GLOBAL);
        // The loader has read the libraries' tables, 27 MB of them, 13 the driver's compiler's, and their
        // constructors have run: what the start runs again comes back.
        giveBackLibraryPages();
    });
}

DriverAhead::~DriverAhead() {
    _loading.join();
    if (_driver)
        dlclose(_driver);
    if (_vendor)
        dlclose(_vendor);
}

std::vector<gpu::PixelRect> fewerAreas(std::vector<gpu::PixelRect> areas) {
    std::erase_if(areas, [](const gpu::PixelRect& area) { return area.width <= 0 || area.height <= 0; });
    // The cheapest pair first; a few dozen areas at most.
    while (areas.size() > 1) {
        std::int64_t least = PIXELS_FOR_A_COPY + 1;
        std::size_t first = 0;
        std::size_t second = 0;
        for (std::size_t i = 0; i < areas.size(); ++i)
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const std::int64_t added = pixelsOf(around(areas[i], areas[j])) - pixelsOf(areas[i]) -
                                           pixelsOf(areas[j]) + overlapOf(areas[i], areas[j]);
                if (added < least) {
                    least = added;
                    first = i;
                    second = j;
                }
            }
        if (least > PIXELS_FOR_A_COPY)
            break;
        areas[first] = around(areas[first], areas[second]);
        areas.erase(areas.begin() + std::ptrdiff_t(second));
    }
    return areas;
}

int paintingThreads(int width, int height, int cores) {
    const long pixels = long(std::max(1, width)) * std::max(1, height);
    if (pixels <= PIXELS_ON_THE_GAMES_THREAD)
        return 0;
    return std::clamp(int((pixels + PIXELS_A_THREAD - 1) / PIXELS_A_THREAD), 1,
                      std::min(MAX_THREADS, std::max(1, cores)));
}

void fitThreads(int width, int height) {
    if (std::getenv(THREADS_VARIABLE))
        return;
    const int threads = paintingThreads(width, height, int(std::thread::hardware_concurrency()));
    setThreads = setenv(THREADS_VARIABLE, std::to_string(threads).c_str(), 0) == 0;
}

void keepThreadsOnlyFor(bool softwareGpu) {
    if (std::exchange(setThreads, false) && !softwareGpu)
        unsetenv(THREADS_VARIABLE);
}

bool paintsOnTheGamesThread() {
    const char* threads = std::getenv(THREADS_VARIABLE);
    return threads && std::string_view(threads) == "0";
}

std::unique_ptr<PartialPresent> PartialPresent::ofCurrentContext() {
    const auto display = function<CurrentDisplay>("glXGetCurrentDisplay");
    const auto context = function<CurrentContext>("glXGetCurrentContext");
    const auto query = function<QueryContext>("glXQueryContext");
    const auto extensions = function<QueryExtensions>("glXQueryExtensionsString");
    const auto drawable = function<CurrentDrawable>("glXGetCurrentDrawable");
    const auto copy = function<CopySubBuffer>("glXCopySubBufferMESA");
    if (!display || !context || !query || !extensions || !drawable || !copy || !display() || !context())
        return nullptr;
    int screen = 0;
    query(display(), context(), GLX_SCREEN, &screen);
    const char* names = extensions(display(), screen);
    if (!names || !hasExtension(names, "GLX_MESA_copy_sub_buffer"))
        return nullptr;
    return std::unique_ptr<PartialPresent>(new PartialPresent(display(), drawable, copy));
}

bool PartialPresent::show(const std::vector<gpu::PixelRect>& areas, int height) const {
    const unsigned long drawable = _drawable();
    return copiedToWindow([&] {
        // The window system counts rows from the bottom.
        for (const gpu::PixelRect& area : fewerAreas(areas))
            _copy(_display, drawable, area.x, height - area.y - area.height, area.width, area.height);
    });
}

} // namespace mirel::platform::softwareGpu
