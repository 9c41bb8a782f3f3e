/*
 * Gives each fuzzing process one scratch folder under /dev/shm or /tmp, named by process id, with
 * program/etc and data subfolders, and removes it at exit. inputFile writes every input there
 * under a fixed name per suffix, so each input replaces the last one. quietSandbox runs its set-up
 * once per process: it drops every message, points the program folder and XDG_DATA_HOME into the
 * scratch folder, and creates the data folders there.
 */
#include "FuzzSupport.h"

#include "domain/Folders.h"
#include "domain/Messages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
// A plain buffer: the clean-up at exit runs after the static strings are gone.
char scratchPath[256];

std::string scratchFolder() {
    // An empty buffer means this is the first call; later calls return the path already built.
    if (scratchPath[0] == '\0') {
        // /dev/shm is memory-backed on Linux and is preferred when it exists.
        const char* shm = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        std::snprintf(scratchPath, sizeof scratchPath, "%s/quorvane-fuzz-%d", shm, static_cast<int>(::getpid()));
        std::filesystem::create_directories(std::string(scratchPath) + "/program/etc");
        std::filesystem::create_directories(std::string(scratchPath) + "/data");
        std::atexit([] {
            std::error_code ignored;
            // The error_code overload makes a failed removal at exit report nothing instead of
            // throwing.
            std::filesystem::remove_all(scratchPath, ignored);
        });
    }
    return scratchPath;
}
} // namespace

std::string inputFile(const std::uint8_t* data, std::size_t size, const char* suffix) {
    const std::string name = scratchFolder() + "/input" + suffix;
    // If the file cannot be opened, the name is still returned, and the parser then meets whatever
    // file is or is not there.
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (f != nullptr) {
        if (size > 0) {
            std::fwrite(data, 1, size, f);
        }
        std::fclose(f);
    }
    return name;
}

void quietSandbox() {
    static const bool done = [] {
        setMessageSink([](MessageKind, const std::string&) {});
        setProgramFolder(scratchFolder() + "/program/");
        ::setenv("XDG_DATA_HOME", (scratchFolder() + "/data").c_str(), 1);
        createDataFolders();
        return true;
    }();
    (void)done;
}
