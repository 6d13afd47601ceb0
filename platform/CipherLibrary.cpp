// The cipher library's functions that the program uses (MD5 and RC4, for the
// stored FTP passwords). Each looks up the library's own function once and
// hands its arguments on; when the library cannot be loaded they do nothing and
// CipherLibraryLoaded says so, which the callers check first.
#include "platform/CipherLibrary.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

#include <dlfcn.h>

namespace {

struct CipherApi {
    void (*md5Init)(md5_ctx*) = nullptr;
    void (*md5Update)(md5_ctx*, size_t, const uint8_t*) = nullptr;
    void (*md5Digest)(md5_ctx*, size_t, uint8_t*) = nullptr;
    void (*arcfourSetKey)(arcfour_ctx*, size_t, const uint8_t*) = nullptr;
    void (*arcfourCrypt)(arcfour_ctx*, size_t, uint8_t*, const uint8_t*) = nullptr;
    bool ok = false;

    CipherApi()
    {
        void* lib = dlopen("libnettle.so.8", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return;
        ok = Load(lib, "nettle_md5_init", md5Init) && Load(lib, "nettle_md5_update", md5Update) &&
             Load(lib, "nettle_md5_digest", md5Digest) && Load(lib, "nettle_arcfour_set_key", arcfourSetKey) &&
             Load(lib, "nettle_arcfour_crypt", arcfourCrypt);
    }

    template <typename F>
    static bool Load(void* lib, const char* name, F& fn)
    {
        fn = reinterpret_cast<F>(dlsym(lib, name));
        return fn != nullptr;
    }
};

const CipherApi& Cipher()
{
    static const CipherApi api;
    return api;
}

}  // namespace

namespace platform {

bool CipherLibraryLoaded()
{
    return Cipher().ok;
}

}  // namespace platform

extern "C" {

void nettle_md5_init(md5_ctx* ctx)
{
    if (Cipher().ok)
        Cipher().md5Init(ctx);
}

void nettle_md5_update(md5_ctx* ctx, size_t length, const uint8_t* data)
{
    if (Cipher().ok)
        Cipher().md5Update(ctx, length, data);
}

void nettle_md5_digest(md5_ctx* ctx, size_t length, uint8_t* digest)
{
    if (Cipher().ok)
        Cipher().md5Digest(ctx, length, digest);
}

void nettle_arcfour_set_key(arcfour_ctx* ctx, size_t length, const uint8_t* key)
{
    if (Cipher().ok)
        Cipher().arcfourSetKey(ctx, length, key);
}

void nettle_arcfour_crypt(arcfour_ctx* ctx, size_t length, uint8_t* dst, const uint8_t* src)
{
    if (Cipher().ok)
        Cipher().arcfourCrypt(ctx, length, dst, src);
}

}  // extern "C"
