#pragma once

namespace rf {

// SIGINT and SIGTERM end a run at the end of the current frame instead of killing
// it: the runner sees the request, the summary line is still printed and the save
// is closed cleanly. The exit code is then 128 + the signal (130, 143).
void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();

}  // namespace rf
