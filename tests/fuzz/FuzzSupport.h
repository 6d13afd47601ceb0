// Helpers shared by the fuzz targets.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/init.h>

// A property a target checks: a failure is told and ends the run as a crash does,
// so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                   \
    do {                                                                                        \
        if (!(condition)) {                                                                     \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

namespace fuzz {

inline std::string Bytes(const uint8_t* data, size_t size)
{
    return size ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

// A private folder for the targets whose readers take files: HOME, TMPDIR and the
// XDG folders point into it, so nothing of the user's is read or written. Made
// on first use, removed at exit.
inline const std::string& Sandbox()
{
    // Never destroyed: the exit handler below still needs it.
    static const std::string* const root = [] {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "quillet-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            std::abort();
        auto* folder = new std::string(tmpl);
        for (const char* sub : {"home/.config", "home/.local/share", "home/.cache", "run", "tmp"})
            fs::create_directories(*folder + "/" + sub);
        setenv("HOME", (*folder + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (*folder + "/home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (*folder + "/home/.local/share").c_str(), 1);
        setenv("XDG_CACHE_HOME", (*folder + "/home/.cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (*folder + "/run").c_str(), 1);
        setenv("TMPDIR", (*folder + "/tmp").c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Sandbox(), ec);
        });
        return folder;
    }();
    return *root;
}

// wx's base, for readers that ask it for standard folders and the like.
inline void StartWx()
{
    static wxInitializer initializer;
}

// Writes `bytes` to a file below the sandbox (folders made as needed); its path.
inline std::string WriteSandboxFile(const std::string& relative, const std::string& bytes)
{
    const std::filesystem::path path = std::filesystem::path(Sandbox()) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace fuzz
