#pragma once
// The platform's mutable state, all in one object: the window handles, the
// dispatch stack, the objects waiting for their release, the input state,
// focus, activation and capture, the run loops, the live menus, the seams,
// the registered resources and the caches. It names no Qt type, so that the
// message semantics of platform/ and the Qt glue of platform/qt/ share it.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Brush.h"
#include "platform/DialogTemplate.h"
#include "platform/FileDialog.h"
#include "platform/Handles.h"
#include "platform/Menu.h"
#include "platform/MenuTemplate.h"
#include "platform/Messages.h"

class CWinApp;
class TextCache;

namespace platform_qt {

class PostedQueue;
class RunLoop;
struct DispatchFrame;

struct PlatformState {
    PlatformState();
    ~PlatformState();
    PlatformState(const PlatformState&) = delete;
    PlatformState& operator=(const PlatformState&) = delete;

    // ---- handles ----------------------------------------------------------
    std::vector<HWND> live;  // creation order
    std::unordered_set<HWND> liveSet;
    // The window each bound widget reports as, keyed by the widget's address.
    std::unordered_map<const void*, HWND> byWidget;
    // Runs inside the next CreateEx (see Handles.h).
    std::function<void(HWND)> createHook;
    // The number each live window is known by to other processes; numbers
    // are never used twice, so an old number names no later window.
    std::unordered_map<HWND, std::uint64_t> serialOf;
    std::unordered_map<std::uint64_t, HWND> bySerial;
    std::uint64_t nextSerial = 1;

    // ---- dispatch ---------------------------------------------------------
    std::vector<DispatchFrame*> frames;  // innermost last
    const MSG* preTranslating = nullptr;
    // The origin of the messages' time stamps: the platform's start.
    std::optional<std::chrono::steady_clock::time_point> clockStart;

    // ---- deferred release -------------------------------------------------
    // Dispatch depth per object, by its most-derived address.
    std::unordered_map<const void*, int> depths;
    // Objects deleted inside their own dispatch, with their sizes; released
    // when their depth drops to zero.
    std::unordered_map<void*, std::size_t> pendingRelease;

    // ---- input ------------------------------------------------------------
    // The keys and buttons down when the current input message was made.
    std::array<bool, 256> keysAtMessage{};
    // Answers GetAsyncKeyState instead of the real keyboard (tests).
    std::function<bool(int vk)> physicalKeyOverride;
    // The cursor position in screen pixels that tests pin.
    std::optional<POINT> cursorOverride;

    // ---- focus, activation, capture ---------------------------------------
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;

    // ---- queue, loops, application ----------------------------------------
    PostedQueue* postedQueue = nullptr;  // made on the first post, kept for the run
    std::vector<RunLoop*> runLoops;      // Run's loops, innermost last
    CWinApp* app = nullptr;

    // ---- menus ------------------------------------------------------------
    std::unordered_set<HMENU> liveMenus;
    PopupMenuHandler popupMenuHandler;

    // ---- seams ------------------------------------------------------------
    FileDialogHandler fileDialogHandler;

    // ---- registered resources ---------------------------------------------
    struct Resources {
        std::unordered_map<UINT, const DialogTemplate*> dialogTemplates;
        std::unordered_map<UINT, const MenuTemplate*> menuTemplates;
        std::unordered_map<UINT, const char*> strings;
        std::unordered_map<UINT, std::vector<const char* const*>> pictures;
        std::unordered_map<UINT, std::pair<const unsigned char*, std::size_t>> encodedPictures;
    } resources;

    // ---- caches -----------------------------------------------------------
    std::map<UINT, std::unique_ptr<HICON__>> icons;  // LoadIcon's, kept for the run
    std::map<int, CBrush> sysColorBrushes;
    std::unique_ptr<TextCache> textCache;  // the device contexts' texts
};

// The one state object, made on first use and kept for the whole run, so
// that windows destroyed late at exit still find it.
PlatformState& State();

}  // namespace platform_qt
