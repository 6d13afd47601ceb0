/*
 * Gets the modification stamp of a tags file named by a local path, by a path into a zip archive
 * after a ".jar" component, or by an http or https URL. GetFileStamp splits the name with
 * GetJarArchivePath and then dispatches on what is left. URLs go to a libcurl HEAD request gated
 * by a process-wide counter of free slots, archive entries are found by walking the zip, and local
 * files go to the platform layer. ReadArchiveEntry uses the same walk to return an entry's bytes.
 */
#include "languages/FileTimeProbe.h"

#include "languages/CtagsFile.h"
#include "platform/FileNames.h"
#include "platform/FileScan.h"
#include "platform/FileSystem.h"

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <curl/curl.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Lets kHttpProbeLimit HEAD requests through at a time.
class HttpProbeLimit {
public:
    void Acquire() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_free.wait(hold, [this] { return m_count > 0; });
        --m_count;
    }
    // The waiter is woken after the lock is dropped, so it does not wake only to block on the
    // mutex.
    void Release() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            ++m_count;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_free;
    int m_count = kHttpProbeLimit;
};

HttpProbeLimit& ProbeLimit() {
    static HttpProbeLimit limit;
    return limit;
}

// Holds one slot for its lifetime, so every return path of a probe, including the early failures,
// gives the slot back.
class ProbeCount {
public:
    ProbeCount() { ProbeLimit().Acquire(); }
    ~ProbeCount() { ProbeLimit().Release(); }
};

// HEAD answers carry no body; any bytes that do arrive are reported as consumed, since returning
// less would make libcurl abort the transfer.
size_t IgnoreBody(char*, size_t size, size_t count, void*) { return size * count; }

// The Last-Modified time of a HEAD request, 0 on any failure.
int64_t ProbeHttp(const wxString& url) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) return 0;
    // Declared before the handle, so the slot is taken before the handle exists and given back
    // only after it is cleaned up.
    ProbeCount count;
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return 0;
    CURL* c = curl.get();
    const std::string address = url.ToStdString(wxConvUTF8);
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    // NOBODY makes this a HEAD request; FILETIME asks libcurl to read the Last-Modified header
    // into CURLINFO_FILETIME.
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(c, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kHttpProbeConnectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, kHttpProbeTotalTimeoutMs);
    // Keeps libcurl from using signals for its timeouts, as several threads may probe at once.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, IgnoreBody);
    // Never answered from a cache on the way.
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(
        curl_slist_append(curl_slist_append(nullptr, "Cache-Control: no-cache"), "Pragma: no-cache"),
        curl_slist_free_all);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    if (curl_easy_perform(c) != CURLE_OK) return 0;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status >= 300) return 0;
    long filetime = -1;
    // libcurl gives -1 when no usable Last-Modified came back; both that and 0 mean unknown.
    if (curl_easy_getinfo(c, CURLINFO_FILETIME, &filetime) != CURLE_OK || filetime <= 0) return 0;
    return static_cast<int64_t>(filetime);
}

wxString ArchiveEntryName(wxString inside) {
    inside.Replace("\\", "/");
    return inside;
}

// Walks the archive to the entry; null when it is not there.
std::unique_ptr<wxZipEntry> FindArchiveEntry(wxZipInputStream& zip, const wxString& inside) {
    const wxString wanted = ArchiveEntryName(inside);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry()))
        if (!entry->IsDir() && entry->GetInternalName() == wanted) return entry;
    return nullptr;
}

FileStamp ProbeArchiveEntry(const wxString& archive, const wxString& inside) {
    FileStamp stamp;
    wxLogNull quiet;
    std::FILE* opened = platform::OpenRegularFile(platform::PathBytes(archive));
    if (!opened) return stamp;
    wxFFileInputStream file(opened);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry = FindArchiveEntry(zip, inside);
    if (!entry || !entry->GetDateTime().IsValid()) return stamp;
    stamp.seconds = static_cast<int64_t>(entry->GetDateTime().GetTicks());
    // Archive times have a resolution of two seconds; the CRC tells rewrites apart.
    stamp.nanoseconds = static_cast<int64_t>(entry->GetCrc());
    stamp.size = static_cast<int64_t>(entry->GetSize());
    return stamp;
}

}  // namespace

bool IsHttpUrl(const NullableString& name) {
    if (name.IsNull()) return false;
    return name.RawValue().StartsWith("http://") || name.RawValue().StartsWith("https://");
}

NullableString GetJarArchivePath(NullableString& name) {
    if (name.IsNull()) return NullableString::FromString(wxString());
    const wxString value = name.GetValue();
    // E.g. "lib.JAR/x/y": at is 3, c is 7 and one slash follows, so the name becomes "lib.JAR" and
    // "x/y" is returned. "a.jarx" has no slash after ".jar", so it returns empty and the name is
    // kept.
    const int at = value.Lower().Find(".jar");
    if (at == wxNOT_FOUND) return NullableString::FromString(wxString());
    const size_t c = static_cast<size_t>(at) + 4;
    size_t count = 0;
    while (c + count < value.length() && (value[c + count] == '/' || value[c + count] == '\\')) ++count;
    if (count == 0) return NullableString::FromString(wxString());
    NullableString inside = NullableString::FromString(value.Mid(c + count));
    name = NullableString::FromString(value.Left(c));
    return inside;
}

bool ReadArchiveEntry(const wxString& archive, const wxString& inside, std::string& bytes) {
    wxLogNull quiet;
    std::FILE* opened = platform::OpenRegularFile(platform::PathBytes(archive));
    if (!opened) return false;
    wxFFileInputStream file(opened);
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry = FindArchiveEntry(zip, inside);
    // The caller's buffer is cleared only once the entry is open, so a missing entry leaves it as
    // it was.
    if (!entry || !zip.OpenEntry(*entry)) return false;
    bytes.clear();
    char buffer[65536];
    while (!zip.Eof()) {
        zip.Read(buffer, sizeof buffer);
        const size_t n = zip.LastRead();
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    // The loop ends at end of stream, so both no error and EOF count as success.
    return zip.GetLastError() == wxSTREAM_NO_ERROR || zip.GetLastError() == wxSTREAM_EOF;
}

FileStamp GetFileStamp(NullableString name) {
    FileStamp stamp;
    const NullableString inside = GetJarArchivePath(name);
    if (name.IsNull()) return stamp;
    if (IsHttpUrl(name)) {
        // A URL stamp has only seconds; size stays -1 and nanoseconds 0, so two URL stamps differ
        // only when Last-Modified does.
        stamp.seconds = ProbeHttp(name.RawValue());
        return stamp;
    }
    if (!inside.RawValue().empty()) return ProbeArchiveEntry(name.RawValue(), inside.RawValue());
    long long seconds = 0, nanoseconds = 0, size = 0;
    if (!platform::GetFileTimeAndSize(platform::PathBytes(name.RawValue()), seconds, nanoseconds, size))
        return stamp;
    stamp.seconds = seconds;
    stamp.nanoseconds = nanoseconds;
    stamp.size = size;
    return stamp;
}

int64_t GetFileModifiedTime(NullableString name) { return GetFileStamp(std::move(name)).seconds; }
