#pragma once
// Private: the started program's side of WaitForInputIdle. Its starter
// hands it the write end of a pipe, whose number stands in the environment;
// the program writes one byte there when its message loop first runs idle.

// The environment variable that carries the descriptor's number.
constexpr const char kInputIdleVariable[] = "MENSORA_INPUT_IDLE_FD";

// The descriptor to signal on, taken out of the environment so that no
// further program sees it; -1 when this process was not started so, or the
// variable names no pipe's write end.
int TakeInputIdleSignal();
