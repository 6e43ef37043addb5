// Stop signals: SIGINT, SIGTERM and SIGHUP (the terminal that started the game
// was closed) end a run the way `quit` does (the quit
// hooks run, so the game saves), in the headless runner and in the window
// alike, whether the run is stepping frames or waiting for a script line.
//
// The handler only records the signal and wakes a self-pipe; the script
// reader (script_reader.h) waits on the script and on that pipe together, so
// a run blocked on a quiet pipe or terminal still stops. SDL's own handlers
// are off: the window polls Received() once a frame.
#pragma once

namespace stop_signals {

/// Installs the handlers for SIGINT, SIGTERM and SIGHUP (once per process).
void Install();
/// The signal that asked the run to stop, or 0.
int Received();
/// The exit status of a run that would end with `status`: 128 + the stop
/// signal once one has arrived (as a shell reports a killed program).
int ExitStatus(int status = 0);
/// The read end of the pipe the handler writes to (-1 when there is none):
/// readable once a stop signal has arrived.
int WakeFd();

}  // namespace stop_signals
