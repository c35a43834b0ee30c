#pragma once
// The window core in one include, for the tests and the harness that reach
// into it: handles, dispatch, deferred release, input, focus and capture,
// timers, menus and the translation of Qt's events.

#include "platform/qt/DeferredRelease.h"
#include "platform/qt/Dispatch.h"
#include "platform/qt/EventTranslation.h"
#include "platform/qt/FocusAndCapture.h"
#include "platform/qt/Handles.h"
#include "platform/qt/InputState.h"
#include "platform/qt/MenuHandle.h"
#include "platform/qt/Timers.h"
#include "platform/qt/WindowGlue.h"
