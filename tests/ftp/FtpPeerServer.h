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

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// Gives the served tree to the user the peers' sessions run as (nobody).
inline void GiveToNobody(const std::string& root, uid_t user = 65534)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        ::lchown(entry.path().c_str(), user, user);
    ::chown(root.c_str(), user, user);
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// ProFTPD serving `root` to "tester" (password "secret"), a virtual user of
// its own file (AuthUserFile): no system account, no PAM. Its files go to
// `work`. The process id, or -1 with `why` set.
inline pid_t StartProFtpd(const std::string& root, const std::string& work, int& port, std::string& why)
{
    if (::geteuid() != 0) {
        why = "ProFTPD switches to its virtual user only when started as root";
        return -1;
    }
    const std::string folder = UnpackedPeer("proftpd", {"proftpd-core"}, "usr/sbin/proftpd", why);
    if (folder.empty())
        return -1;
    GiveToNobody(root);
    // ProFTPD looks up the home folder as the user.
    ::chmod(std::filesystem::path(root).parent_path().c_str(), 0711);
    port = FreePort();
    // The hash of "secret" (crypt SHA-512, salt "quillet").
    WriteText(work + "/users", "tester:$6$quillet$odo0RPOOgGHkZz04BCpl1gsR8yeZHr7ltb0GCo4QIDZirulT6Yx81YS2EQoPsp7vEj3"
                               "1IQVgrooe0B56AfiR40:65534:65534::" + root + ":/bin/sh\n");
    ::chmod((work + "/users").c_str(), 0600);
    WriteText(work + "/proftpd.conf", "ServerType standalone\n"
                                      "DefaultAddress 127.0.0.1\n"
                                      "Port " + std::to_string(port) + "\n"
                                      "UseIPv6 off\n"
                                      "User nobody\nGroup nogroup\n"
                                      "PidFile " + work + "/proftpd.pid\n"
                                      "ScoreboardFile " + work + "/proftpd.scoreboard\n"
                                      "DelayTable none\nWtmpLog off\nUseReverseDNS off\nTransferLog none\n"
                                      "SystemLog " + work + "/proftpd.log\n"
                                      "AuthOrder mod_auth_file.c\n"
                                      "AuthUserFile " + work + "/users\n"
                                      "RequireValidShell off\n"
                                      "AllowOverwrite on\n"
                                      "DefaultRoot ~\n"
                                      "<Limit ALL>\nAllowAll\n</Limit>\n");
    const pid_t pid = SpawnServer({folder + "/usr/sbin/proftpd", "-n", "-q", "-c", work + "/proftpd.conf"}, port);
    if (pid <= 0)
        why = "proftpd did not start (see " + work + "/proftpd.log)";
    return pid;
}

// Pure-FTPd serving `root` to the virtual user "tester" (password "secret");
// its user database goes to `work`. `extra` are more of its switches.
inline pid_t StartPureFtpd(const std::string& root, const std::string& work, int& port, std::string& why,
                           const std::vector<std::string>& extra = {})
{
    if (::geteuid() != 0) {
        why = "Pure-FTPd runs its sessions as a virtual user only when started as root";
        return -1;
    }
    const std::string folder = UnpackedPeer("pure-ftpd", {"pure-ftpd", "pure-ftpd-common"}, "usr/sbin/pure-ftpd", why);
    if (folder.empty())
        return -1;
    GiveToNobody(root);
    if (RunQuiet("printf 'secret\\nsecret\\n' | '" + folder + "/usr/bin/pure-pw' useradd tester -u 65534 -g 65534 -d '" +
                 root + "' -f '" + work + "/pureftpd.passwd' -m -F '" + work + "/pureftpd.pdb'") != 0) {
        why = "pure-pw failed";
        return -1;
    }
    port = FreePort();
    std::vector<std::string> args = {folder + "/usr/sbin/pure-ftpd", "-S", "127.0.0.1," + std::to_string(port), "-l",
                                     "puredb:" + work + "/pureftpd.pdb", "-E", "-A", "-H"};
    args.insert(args.end(), extra.begin(), extra.end());
    const pid_t pid = SpawnServer(args, port);
    if (pid <= 0)
        why = "pure-ftpd did not start";
    return pid;
}

// vsftpd serving `root` to anonymous users (any password), who may write,
// rename and delete; its files go to `work`. Its sessions run as the system's
// "daemon" user (uid 1, whose home folder exists), which gets the tree below
// `root`; `root` itself stays the superuser's and read-only, as vsftpd wants
// of the top of a session. `extra` are more lines of its configuration.
inline pid_t StartVsftpd(const std::string& root, const std::string& work, int& port, std::string& why,
                         const std::string& extra = std::string())
{
    if (::geteuid() != 0) {
        why = "vsftpd changes to its session user only when started as root";
        return -1;
    }
    const std::string folder = UnpackedPeer("vsftpd", {"vsftpd"}, "usr/sbin/vsftpd", why);
    if (folder.empty())
        return -1;
    GiveToNobody(root, 1);
    ::chown(root.c_str(), 0, 0);
    ::chmod(root.c_str(), 0555);
    std::filesystem::create_directories(work + "/vsftpd-empty");
    ::chmod((work + "/vsftpd-empty").c_str(), 0755);
    port = FreePort();
    WriteText(work + "/vsftpd.conf", "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\n"
                                     "listen_port=" + std::to_string(port) + "\n"
                                     "background=NO\nanonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n"
                                     "anon_root=" + root + "\n"
                                     "write_enable=YES\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                                     "anon_other_write_enable=YES\nanon_umask=022\nftp_username=daemon\n"
                                     "secure_chroot_dir=" + work + "/vsftpd-empty\n"
                                     "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                                     "xferlog_enable=NO\nvsftpd_log_file=" + work + "/vsftpd.log\n" + extra);
    const pid_t pid = SpawnServer({folder + "/usr/sbin/vsftpd", work + "/vsftpd.conf"}, port);
    if (pid <= 0)
        why = "vsftpd did not start";
    return pid;
}

}  // namespace qtest
