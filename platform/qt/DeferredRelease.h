#pragma once
// Private: the release of window objects deleted inside their own dispatch.
// Every call into an object is counted by its most-derived address; an
// object deleted while its count is above zero has been destroyed, but its
// memory is released only when the count drops to zero. In the sanitizer
// build that memory is poisoned meanwhile, so that a use is reported.

#include <cstddef>

namespace platform_qt {

// True while dispatch for the object at p (its most-derived address) runs.
bool IsInDispatch(const void* p);
// Counts a call into the object at addr (its most-derived address) like a
// dispatch; the last End releases an object deleted meanwhile.
void BeginObjectCall(void* addr);
void EndObjectCall(void* addr);
// Keeps the size bytes at p until the last End for p.
void DeferRelease(void* p, std::size_t size);

// Counts a dispatch into the object at addr for its lifetime.
class DepthGuard {
public:
    explicit DepthGuard(void* addr) : m_addr(addr) { BeginObjectCall(addr); }
    ~DepthGuard() { EndObjectCall(m_addr); }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    void* m_addr;
};

}  // namespace platform_qt
