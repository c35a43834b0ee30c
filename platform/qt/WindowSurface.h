#pragma once
// Private: what the window core asks of a window's widgets. The core decides
// what a message does; these functions carry it out on the Qt side: make and
// retire the widgets, show, move and enable them, map points, repaint.
// Geometry is in pixels: screen pixels for a top-level window (frame
// included), parent client pixels for a child, unless a name says otherwise.

#include "platform/qt/WindowHandle.h"

namespace platform_qt {

// ---- creation and destruction ---------------------------------------------
// The widget of a child window inside its parent's client area; it takes
// the parent's font.
void CreateChildSurface(HWND hwnd, int x, int y, int cx, int cy);
// The frame and client widgets of a top-level window, titled with its text,
// framed as its styles say.
void CreateTopLevelSurface(HWND hwnd, int x, int y, int cx, int cy);
// Sets the kind of a top-level window's frame from its styles: an owned
// dialog frame (DS_MODALFRAME) stays above its owner; an owned captionless
// window with WS_EX_NOACTIVATE is a popup of its owner (WindowStyles.h).
void UpdateFrameKind(HWND hwnd);
// True while a live window has its widget.
bool HasSurface(HWND hwnd);
// Hides the frame of a top-level window that is going.
void HideFrame(HWND hwnd);
// Retires the handle (Handles.h) and lets its widgets go once the current
// event has been handled.
void RetireWindow(HWND hwnd);

// ---- appearance -----------------------------------------------------------
void SetFrameTitle(HWND hwnd);  // from the window's text
void SetFrameIcon(HWND hwnd);   // from its big icon, or else its small one
// A dialog's font by its template's name and size; its controls inherit it.
void SetWindowFont(HWND hwnd, const char* fontName, int pointSize);
// Fills the client area with the window's background, inside a paint event.
void EraseBackground(HWND hwnd);

enum class ShowCommand { Hide, Minimize, Maximize, Normal, Show };
// activates false: the window system must not activate the window either
// (a window manager gives a newly mapped window the focus otherwise).
void ShowSurface(HWND hwnd, ShowCommand command, bool activates);
void EnableSurface(HWND hwnd, bool enable);

// ---- geometry -------------------------------------------------------------
SIZE ClientSize(HWND hwnd);         // client pixels; 0 x 0 without a widget
RECT WindowRectOnScreen(HWND hwnd); // screen pixels, frame included; empty without a widget
// The widget part of SetWindowPos: move, size and order as flags say.
void MoveSurface(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Gives a top-level window's client area cx x cy below its menu bar.
void FitFrameToClient(HWND hwnd, int cx, int cy);
// A child's rectangle in its parent's client pixels.
void PlaceSurface(HWND hwnd, const RECT& rect);
// The height a bar takes: its own, or the one its font asks for before it has one.
int BarHeight(HWND bar);
void MapClientToScreen(HWND hwnd, POINT& point);
void MapScreenToClient(HWND hwnd, POINT& point);
// The primary screen in screen pixels; false when there is none.
bool PrimaryScreenRect(RECT& rect);
// Sends WM_SIZE / WM_MOVE when the client size or position changed since
// the last one.
void ReportSize(HWND hwnd);
void ReportMove(HWND hwnd);

// ---- painting and order ---------------------------------------------------
// Schedules a paint of rect (client pixels), of the whole client area when null.
void UpdateSurface(HWND hwnd, const RECT* rect);
// Paints the window now.
void RepaintSurface(HWND hwnd);
// Raises a top-level window's frame where the window system can.
void RaiseWindow(HWND hwnd);

}  // namespace platform_qt
