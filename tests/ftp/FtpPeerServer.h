// FTP servers users run (Pure-FTPd, ProFTPD), taken from their Debian packages
// unpacked into the build folder (never installed, never the system service)
// and run in the foreground on 127.0.0.1 and a port of the test's own.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qtest {

inline int RunQuiet(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

// The packages `packages` unpacked into build/peers/`name`, fetched once with
// apt-get download; `binary` (relative to that folder) tells that they are
// there. Empty, with `why` set, when they cannot be had.
inline std::string UnpackedPeer(const std::string& name, const std::vector<std::string>& packages,
                                const std::string& binary, std::string& why)
{
    namespace fs = std::filesystem;
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path folder = build / "peers" / name;
    if (fs::exists(folder / binary))
        return folder.string();
    const fs::path debs = build / "peers" / ("debs-" + name);
    fs::create_directories(debs);
    std::string list;
    for (const std::string& package : packages)
        list += " " + package;
    if (RunQuiet("cd '" + debs.string() + "' && apt-get download" + list) != 0) {
        why = "apt-get download" + list + " failed";
        return std::string();
    }
    for (const auto& entry : fs::directory_iterator(debs)) {
        if (entry.path().extension() == ".deb" &&
            RunQuiet("dpkg -x '" + entry.path().string() + "' '" + folder.string() + "'") != 0) {
            why = "dpkg -x failed";
            return std::string();
        }
    }
    if (!fs::exists(folder / binary)) {
        why = "the packages hold no " + binary;
        return std::string();
    }
    return folder.string();
}

inline int FreePort()
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

inline bool Accepts(int port)
{
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// Starts `args` with its output thrown away and waits (generously) until it
// accepts connections on `port`; its process id, or -1.
inline pid_t SpawnServer(std::vector<std::string> args, int port)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!spawned)
        return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Accepts(port) && std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (Accepts(port))
        return pid;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

inline void StopServer(pid_t& pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

}  // namespace qtest
