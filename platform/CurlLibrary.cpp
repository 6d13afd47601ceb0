// The transfer library (libcurl) is loaded the first time one of its functions
// is called, not when the program starts: it brings some twenty libraries of its
// own (TLS, Kerberos, LDAP, ...), whose loading and set-up would otherwise be paid
// by every start, also by the many that never connect anywhere.
//
// This file defines the library's functions that the program uses; each looks
// up the library's own function once and hands its arguments on. When the
// library cannot be loaded, each returns what the library itself returns when it
// cannot start (an error code or a null handle), which the callers report.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>

namespace {

struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    void (*easyReset)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    char* (*easyEscape)(CURL*, const char*, int) = nullptr;
    void (*free)(void*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    bool ok = false;

    CurlApi()
    {
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        ok = Load(lib, "curl_global_init", globalInit) && Load(lib, "curl_easy_init", easyInit) &&
             Load(lib, "curl_easy_cleanup", easyCleanup) && Load(lib, "curl_easy_reset", easyReset) &&
             Load(lib, "curl_easy_setopt", easySetopt) && Load(lib, "curl_easy_getinfo", easyGetinfo) &&
             Load(lib, "curl_easy_perform", easyPerform) && Load(lib, "curl_easy_strerror", easyStrerror) &&
             Load(lib, "curl_easy_escape", easyEscape) && Load(lib, "curl_free", free) &&
             Load(lib, "curl_slist_append", slistAppend) && Load(lib, "curl_slist_free_all", slistFreeAll) &&
             Load(lib, "curl_multi_init", multiInit) && Load(lib, "curl_multi_cleanup", multiCleanup) &&
             Load(lib, "curl_multi_add_handle", multiAddHandle) &&
             Load(lib, "curl_multi_remove_handle", multiRemoveHandle) &&
             Load(lib, "curl_multi_perform", multiPerform) && Load(lib, "curl_multi_poll", multiPoll) &&
             Load(lib, "curl_multi_info_read", multiInfoRead);
    }

    template <typename F>
    static bool Load(void* lib, const char* name, F& fn)
    {
        fn = reinterpret_cast<F>(dlsym(lib, name));
        return fn != nullptr;
    }
};

const CurlApi& Curl()
{
    static const CurlApi api;
    return api;
}

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    return Curl().ok ? Curl().globalInit(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init()
{
    return Curl().ok ? Curl().easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* curl)
{
    if (curl && Curl().ok)
        Curl().easyCleanup(curl);
}

void curl_easy_reset(CURL* curl)
{
    if (curl && Curl().ok)
        Curl().easyReset(curl);
}

// The option's number tells the type of its one argument, as the library reads it.
CURLcode(curl_easy_setopt)(CURL* curl, CURLoption option, ...)
{
    if (!Curl().ok)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        const long value = va_arg(args, long);
        result = Curl().easySetopt(curl, option, value);
    } else if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        void* value = va_arg(args, void*);
        result = Curl().easySetopt(curl, option, value);
    } else if (option < CURLOPTTYPE_OFF_T) {
        using Function = void (*)();
        const Function value = va_arg(args, Function);
        result = Curl().easySetopt(curl, option, value);
    } else if (option < CURLOPTTYPE_BLOB) {
        const curl_off_t value = va_arg(args, curl_off_t);
        result = Curl().easySetopt(curl, option, value);
    } else {
        void* value = va_arg(args, void*);
        result = Curl().easySetopt(curl, option, value);
    }
    va_end(args);
    return result;
}

// Every item is written through the one pointer given.
CURLcode(curl_easy_getinfo)(CURL* curl, CURLINFO info, ...)
{
    if (!Curl().ok)
        return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* target = va_arg(args, void*);
    va_end(args);
    return Curl().easyGetinfo(curl, info, target);
}

CURLcode curl_easy_perform(CURL* curl)
{
    return Curl().ok ? Curl().easyPerform(curl) : CURLE_FAILED_INIT;
}

const char* curl_easy_strerror(CURLcode code)
{
    return Curl().ok ? Curl().easyStrerror(code) : "The transfer library (libcurl) could not be loaded.";
}

char* curl_easy_escape(CURL* curl, const char* text, int length)
{
    return Curl().ok ? Curl().easyEscape(curl, text, length) : nullptr;
}

void curl_free(void* p)
{
    if (p && Curl().ok)
        Curl().free(p);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    return Curl().ok ? Curl().slistAppend(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    if (list && Curl().ok)
        Curl().slistFreeAll(list);
}

CURLM* curl_multi_init()
{
    return Curl().ok ? Curl().multiInit() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    return Curl().ok ? Curl().multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl)
{
    return Curl().ok ? Curl().multiAddHandle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl)
{
    return Curl().ok ? Curl().multiRemoveHandle(multi, curl) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    return Curl().ok ? Curl().multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd* extra, unsigned int count, int timeoutMs, int* ready)
{
    return Curl().ok ? Curl().multiPoll(multi, extra, count, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    return Curl().ok ? Curl().multiInfoRead(multi, queued) : nullptr;
}

}  // extern "C"
