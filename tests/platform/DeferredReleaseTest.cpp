// A window deleted inside its own handler is destroyed at once and released
// once the handler has returned. In the sanitizer build its memory is
// poisoned between the two, so that a use after the delete is reported
// instead of reading what happens to be left there.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "platform/Messages.h"
#include "platform/WindowStyles.h"
#include "platform/Wnd.h"
#include "tests/support/Harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define MENSORA_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MENSORA_TEST_ASAN 1
#endif
#endif

#ifdef MENSORA_TEST_ASAN
#include <sanitizer/asan_interface.h>
// Of the sanitizer runtime's allocator: nonzero while p is allocated and not
// yet freed. GCC ships no header that declares it.
extern "C" int __sanitizer_get_ownership(const volatile void* p);
#endif

namespace {

constexpr UINT WM_DELETE_YOURSELF = WM_USER + 7;

// Deletes itself when told to, then runs afterDelete with its own former
// address, as code after a handler's delete would.
class CSelfDeleting : public CWnd {
public:
    int m_nValue = 7;
    int* m_pDestroyed = nullptr;
    std::function<void(CSelfDeleting* former)> afterDelete;

    ~CSelfDeleting() override {
        if (m_pDestroyed)
            ++*m_pDestroyed;
    }
    BOOL Create() { return CreateEx(0, "self-deleting", WS_POPUP, 0, 0, 60, 40, nullptr); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_DELETE_YOURSELF)
            return CWnd::WindowProc(message, wParam, lParam);
        // Copied first: the object, and its members with it, are going.
        std::function<void(CSelfDeleting*)> after = afterDelete;
        CSelfDeleting* self = this;
        delete this;
        if (after)
            after(self);
        return 0;
    }
};

TEST(DeferredRelease, WindowDeletedInItsHandlerIsDestroyedAtOnceAndReleasedAfterIt) {
    int destroyed = 0;
    bool windowGoneInside = false;
    int destroyedInside = 0;
    auto* wnd = new CSelfDeleting;
    wnd->m_pDestroyed = &destroyed;
    ASSERT_TRUE(wnd->Create());
    HWND hwnd = wnd->GetSafeHwnd();
#ifdef MENSORA_TEST_ASAN
    bool heldInside = false;
    bool poisonedInside = false;
#endif
    wnd->afterDelete = [&, hwnd](CSelfDeleting* former) {
        destroyedInside = destroyed;
        windowGoneInside = !IsWindow(hwnd);
#ifdef MENSORA_TEST_ASAN
        heldInside = __sanitizer_get_ownership(former) != 0;
        poisonedInside = __asan_address_is_poisoned(&former->m_nValue) != 0;
#else
        (void)former;
#endif
    };
    void* const address = wnd;
    ::SendMessage(hwnd, WM_DELETE_YOURSELF, 0, 0);

    EXPECT_EQ(destroyedInside, 1) << "the destructor runs at the delete";
    EXPECT_TRUE(windowGoneInside) << "and destroys the window with it";
    EXPECT_EQ(destroyed, 1);
#ifdef MENSORA_TEST_ASAN
    EXPECT_TRUE(heldInside) << "the memory is kept while the handler runs";
    EXPECT_TRUE(poisonedInside) << "and poisoned, since the object is gone";
    EXPECT_FALSE(__sanitizer_get_ownership(address)) << "released once the handler returned";
#else
    (void)address;
#endif
    harness::ProcessEvents();
}

TEST(DeferredRelease, UseAfterDeleteInsideTheHandlerIsReported) {
#ifndef MENSORA_TEST_ASAN
    GTEST_SKIP() << "the poisoning exists only in the AddressSanitizer build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto* wnd = new CSelfDeleting;
            wnd->Create();
            wnd->afterDelete = [](CSelfDeleting* former) {
                const volatile int* value = &former->m_nValue;
                std::fprintf(stderr, "read %d\n", *value);
            };
            ::SendMessage(wnd->GetSafeHwnd(), WM_DELETE_YOURSELF, 0, 0);
        },
        "use-after-poison");
#endif
}

}  // namespace
