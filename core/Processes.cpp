#include "core/Processes.h"

#include "core/Paths.h"

#include <wx/utils.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/TextConvert.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

fs::path FsPath(const wxString& s) { return fs::path(Utf8(s)); }

bool IsControlByte(unsigned char c) { return c <= 8 || (c >= 14 && c <= 31); }

// Scans the file from `skip` on; -1 when it cannot be opened.
int ScanForControlBytes(const wxString& path, bool handleMarks)
{
    FILE* f = std::fopen(Utf8(path).c_str(), "rb");
    if (!f)
        return -1;
    unsigned char block[4096];
    bool first = true;
    int binary = 0;
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, f);
        if (n == 0)
            break;
        size_t start = 0;
        if (first && handleMarks) {
            if (n > 2 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF) {
                start = 3;
            } else if (n >= 2 && ((block[0] == 0xFE && block[1] == 0xFF) || (block[0] == 0xFF && block[1] == 0xFE))) {
                break;  // UTF-16: text without a scan
            }
        }
        first = false;
        for (size_t i = start; i < n; ++i) {
            if (IsControlByte(block[i])) {
                binary = 1;
                break;
            }
        }
        if (binary)
            break;
    }
    std::fclose(f);
    return binary;
}

}  // namespace

platform::ProcessResult RunProgram(const std::vector<wxString>& args, const platform::ProcessOptions& options)
{
    std::vector<std::string> argv;
    argv.reserve(args.size());
    for (const wxString& a : args)
        argv.push_back(Utf8(a));
    return platform::RunProcess(argv, options);
}

wxString RunProcessAndCaptureOutput(const std::vector<wxString>& args, int timeoutMs)
{
    platform::ProcessOptions options;
    options.timeoutMs = timeoutMs;
    options.mergeErrors = true;
    platform::ProcessResult result = RunProgram(args, options);
    if (!result.started)
        return wxString();
    std::string first = result.output.substr(0, 99);
    return Utf8BufferToCString(first.data(), first.size());
}

bool LaunchProcess(const wxString& fileOrUrl)
{
    return wxLaunchDefaultApplication(fileOrUrl);
}

bool IsTextFile(const wxString& path) { return ScanForControlBytes(path, true) != 1; }

bool IsBinaryFile(const wxString& path) { return ScanForControlBytes(path, false) == 1; }

std::vector<wxString> SplitCommandLine(const wxString& text)
{
    std::vector<wxString> args;
    size_t i = 0, n = text.length();
    while (i < n) {
        while (i < n && text[i] == ' ')
            ++i;
        if (i >= n)
            break;
        size_t end;
        if (text[i] == '"') {
            ++i;
            end = text.find('"', i);
        } else {
            end = text.find(' ', i);
        }
        if (end == wxString::npos)
            end = n;
        args.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return args;
}

// ---------------------------------------------------------------------------
// Folder copy

struct FolderCopyState {
    std::atomic<int> pending{0};
    std::mutex mutex;
    FolderCopyReport report;
    std::function<void(const FolderCopyReport&)> done;

    void Fail(const wxString& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        report.failures.push_back(line);
    }
    void Copied()
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++report.filesCopied;
    }
    // Called by each level when it has finished its own work.
    void LevelDone()
    {
        if (pending.fetch_sub(1) == 1 && done)
            done(report);
    }
};

namespace {

void StartLevel(const wxString& source, const wxString& destination, const std::shared_ptr<FolderCopyState>& state)
{
    auto* job = new FolderCopyJob(source, destination, false);
    job->state = state;
    if (state)
        state->pending.fetch_add(1);
    try {
        std::thread([job] {
            platform::LowerCurrentThreadPriority();
            CopyFolderThreadProc(job);
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: copy this level on the calling thread instead.
        CopyFolderThreadProc(job);
    }
}

}  // namespace

int CopyFolderThreadProc(FolderCopyJob* job)
{
    wxString source = job->source;
    wxString destination = job->destination;
    std::shared_ptr<FolderCopyState> state = job->state;
    delete job;

    std::error_code ec;
    fs::create_directory(FsPath(destination), ec);
    fs::directory_iterator it(FsPath(source), ec);
    if (ec) {
        if (state) {
            state->Fail(source + ": " + wxString::FromUTF8(ec.message().c_str()));
            state->LevelDone();
        }
        return 0;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::path& from = it->path();
        fs::path to = FsPath(destination) / from.filename();
        wxString fromText = wxString::FromUTF8(from.string().c_str());
        std::error_code entryEc;
        fs::file_status st = it->symlink_status(entryEc);
        if (fs::is_symlink(st)) {
            // Links are copied as links: following one could loop or leave the tree.
            fs::remove(to, entryEc);
            fs::copy_symlink(from, to, entryEc);
            if (entryEc && state)
                state->Fail(fromText + ": " + wxString::FromUTF8(entryEc.message().c_str()));
            else if (state)
                state->Copied();
        } else if (fs::is_directory(st)) {
            StartLevel(fromText, wxString::FromUTF8(to.string().c_str()), state);
        } else {
            fs::copy_file(from, to, fs::copy_options::overwrite_existing, entryEc);
            if (entryEc && state)
                state->Fail(fromText + ": " + wxString::FromUTF8(entryEc.message().c_str()));
            else if (state)
                state->Copied();
        }
    }
    if (ec && state)
        state->Fail(source + ": " + wxString::FromUTF8(ec.message().c_str()));
    if (state)
        state->LevelDone();
    return 1;
}

bool StartFolderCopy(const wxString& source, const wxString& destination,
                     std::function<void(const FolderCopyReport&)> done, wxString* error)
{
    auto fail = [error](const wxString& text) {
        if (error)
            *error = text;
        return false;
    };
    std::error_code ec;
    fs::path from = fs::canonical(FsPath(source), ec);
    if (ec || !fs::is_directory(from))
        return fail("\"" + source + "\" is not a folder");
    fs::path to = fs::weakly_canonical(FsPath(destination), ec);
    if (ec)
        return fail("\"" + destination + "\" cannot be used: " + wxString::FromUTF8(ec.message().c_str()));
    // The destination must not be the source or lie below it: the copy would copy
    // its own output forever.
    auto f = from.begin(), t = to.begin();
    for (; f != from.end() && t != to.end() && *f == *t; ++f, ++t) {
    }
    if (f == from.end())
        return fail("Cannot copy folder to subfolder.");
    auto state = std::make_shared<FolderCopyState>();
    state->done = std::move(done);
    StartLevel(wxString::FromUTF8(from.string().c_str()), wxString::FromUTF8(to.string().c_str()), state);
    return true;
}

wxString ResolveProgramPath(const wxString& program, const wxString& baseFolder)
{
    if (!program.Contains("/"))
        return program;
    return ResolveRelativePath(program, baseFolder);
}
