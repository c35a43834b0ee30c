#pragma once
// Opaque handles of the windowed platform. Each names a private structure of
// the layer; code above the platform only passes them around and compares
// them with nullptr.

struct HWND__;
using HWND = HWND__*;
struct HDC__;
using HDC = HDC__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
