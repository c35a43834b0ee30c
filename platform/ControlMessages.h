#pragma once
// The messages of the standard controls and their results.

#include "platform/Messages.h"

// Buttons.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_CLICK = 0x00F5;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr UINT BS_LEFTTEXT = 0x0020;

// Static controls.
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;

// Combo boxes.
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;  // lParam: CString* (our text type, not a buffer)
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SELECTSTRING = 0x014D;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr LRESULT CB_ERR = -1;
constexpr LRESULT CB_ERRSPACE = -2;

// Up-down controls.
constexpr UINT UDM_SETBUDDY = WM_USER + 105;
constexpr UINT UDM_GETBUDDY = WM_USER + 106;
constexpr UINT UDM_SETRANGE32 = WM_USER + 111;
constexpr UINT UDM_GETRANGE32 = WM_USER + 112;  // wParam, lParam: int* low and high
constexpr UINT UDM_SETPOS32 = WM_USER + 113;
constexpr UINT UDM_GETPOS32 = WM_USER + 114;

// Status bars.
constexpr UINT SB_SETBKCOLOR = 0x2001;  // lParam: COLORREF; returns the previous one

// Report lists of owner data (platform/ListCtrl.h).
constexpr UINT LVM_SETITEMCOUNT = 0x102F;
constexpr UINT LVM_GETITEMCOUNT = 0x1004;
constexpr UINT LVM_REDRAWITEMS = 0x1015;    // wParam, lParam: first and last row
constexpr UINT LVM_ENSUREVISIBLE = 0x1013;  // wParam: the row
constexpr UINT LVM_INSERTCOLUMN = 0x1061;   // wParam: column; lParam: const ListColumn*
constexpr UINT LVM_SETCOLUMN = 0x1060;      // the same; a width of 0 keeps the width
// Ours: the cell source (lParam: const CListCtrl::CellSource*), and the
// selected rows in ascending order (lParam: std::vector<int>*; setting
// does not notify the parent).
constexpr UINT LVM_SETCELLSOURCE = 0x1100;
constexpr UINT LVM_GETCOLUMNCOUNT = 0x1103;
constexpr UINT LVM_GETSELECTEDROWS = 0x1101;
constexpr UINT LVM_SETSELECTEDROWS = 0x1102;
// Sent to the parent as WM_COMMAND when the user changed the selection.
constexpr UINT LVN_SELECTIONCHANGED = 0x0300;
