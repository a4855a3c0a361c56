#pragma once

namespace rf {

// SIGINT and SIGTERM end a run at the end of the current frame instead of killing
// it: the runner sees the request, the summary line is still printed and the save
// is closed cleanly. The exit code is then 128 + the signal (130, 143). Installed
// first thing in main: a signal that comes before the save is open (while the open
// waits, or during a `store` command) ends the program with that code unless the
// open is done within 3 seconds (a SIGALRM of its own).
void InstallStopSignals();
// The session's save is open: from now on a stop request waits for the frame loop.
void MarkSaveOpened();
// The signal that asked the run to stop, or 0. The first call marks that a frame
// loop is watching.
int StopSignal();

}  // namespace rf
