// Loaded with LD_PRELOAD into velmora-qrb, so that the rotator's tests can meet a resolver
// that never answers for one name, or fails for the time being for another; every other
// name is looked up as usual.
//   VELMORA_SHIM_SILENT_HOST  getaddrinfo() of it waits and never returns
//   VELMORA_SHIM_AGAIN_HOST   getaddrinfo() of it fails with EAI_AGAIN
//   VELMORA_SHIM_NONAME_HOST  getaddrinfo() of it fails with EAI_NONAME
#include <dlfcn.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

bool named(const char* variable, const char* host) {
    const char* v = std::getenv(variable);
    return v != nullptr && host != nullptr && std::strcmp(v, host) == 0;
}

}  // namespace

extern "C" int getaddrinfo(const char* host, const char* service, const addrinfo* hints, addrinfo** found) {
    using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
    static const Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (named("VELMORA_SHIM_SILENT_HOST", host))
        for (;;)
            pause();
    if (named("VELMORA_SHIM_AGAIN_HOST", host))
        return EAI_AGAIN;
    if (named("VELMORA_SHIM_NONAME_HOST", host))
        return EAI_NONAME;
    return real(host, service, hints, found);
}
