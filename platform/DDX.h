#pragma once
// Data exchange between dialog controls and members, and validation. In the
// saving direction a text that is not a number, or a number out of range,
// shows the standard message, puts the focus on the control and makes the
// whole run exchange nothing: members written earlier in the run get their
// old values back.

#include "platform/DataExchange.h"
#include "platform/String.h"

// Ties a member control object to the template's control (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

// Integers and reals from or into an edit box's text ("%d", "%.15g").
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// The selected item's text of a drop-down list; loading selects the first
// item that begins with the text.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);

// Check the value the DDX_Text before has just read (saving direction only).
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);

// The parsing rules of DDX_Text, without a dialog: blanks around the number
// are allowed, anything else is not; false leaves value unchanged.
bool ParseDialogInt(const CString& text, int& value);
bool ParseDialogDouble(const CString& text, double& value);
