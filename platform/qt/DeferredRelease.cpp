// The deferred release of window objects deleted inside their own dispatch.
#include "platform/qt/DeferredRelease.h"

#include <new>

#include "platform/qt/PlatformState.h"

#if defined(__SANITIZE_ADDRESS__)
#define MENSORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MENSORA_ASAN 1
#endif
#endif

#ifdef MENSORA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace platform_qt {

namespace {

// The object is destroyed already: until its release, any use of its bytes
// is a fault that the sanitizer build reports as use-after-poison.
void Poison(void* p, std::size_t size) {
#ifdef MENSORA_ASAN
    ASAN_POISON_MEMORY_REGION(p, size);
#else
    (void)p;
    (void)size;
#endif
}

void Release(void* p, std::size_t size) {
#ifdef MENSORA_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, size);
#endif
    ::operator delete(p, size);
}

}  // namespace

bool IsInDispatch(const void* p) {
    return State().depths.count(p) != 0;
}

void BeginObjectCall(void* addr) {
    ++State().depths[addr];
}

void EndObjectCall(void* addr) {
    PlatformState& s = State();
    auto it = s.depths.find(addr);
    if (it == s.depths.end() || --it->second > 0)
        return;
    s.depths.erase(it);
    auto pending = s.pendingRelease.find(addr);
    if (pending == s.pendingRelease.end())
        return;
    const std::size_t size = pending->second;
    s.pendingRelease.erase(pending);
    Release(addr, size);
}

void DeferRelease(void* p, std::size_t size) {
    State().pendingRelease[p] = size;
    Poison(p, size);
}

}  // namespace platform_qt
