#define TARNWICK_OPENSSL_NO_ROUTING
#include "platform/openssllib.h"

#include <dlfcn.h>

#define TARNWICK_TEXT(x) #x
#define TARNWICK_NUMBER_TEXT(x) TARNWICK_TEXT(x)

namespace OpenSslLib {

namespace {

// The library the headers describe, by the name its ABI is known by; libssl
// brings libcrypto with it, and symbols are looked up through both.
constexpr const char kLibrary[] = "libssl.so." TARNWICK_NUMBER_TEXT(OPENSSL_SHLIB_VERSION);

Functions g_functions;

bool open()
{
    // Kept open for the rest of the run: connections come and go, and the
    // library keeps state of its own between them.
    void *library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    Functions found;
    bool complete = true;
#define TARNWICK_OPENSSL_LOOKUP(name)                                                                              \
    found.name = reinterpret_cast<decltype(found.name)>(::dlsym(library, #name));                                 \
    complete = complete && found.name != nullptr;
    TARNWICK_OPENSSL_FUNCTIONS(TARNWICK_OPENSSL_LOOKUP)
#undef TARNWICK_OPENSSL_LOOKUP
    if (!complete)
        return false;
    g_functions = found;
    return true;
}

} // namespace

bool load()
{
    static const bool loaded = open();
    return loaded;
}

const Functions &functions() { return g_functions; }

} // namespace OpenSslLib
