#pragma once
// SIGINT (Ctrl-C) and SIGTERM (how a phone's shell, `kill` or `timeout` close a program) end
// the run as quitting does: while a StopSignals lives, the first of them only marks the run to
// stop, and the frame loop ends at the next frame, so the quit-time saves, the report, the
// recording and the dump are all written, and no write is cut off half way. A second signal
// while the quit's work goes on takes its usual effect at once (a quit that hangs, on a FIFO no
// one reads, can still be stopped). The handlers that were there before come back at the end.
#include <csignal>

namespace bassline {

class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, or 0.
    static int Received();

private:
    struct sigaction oldInterrupt_ {};
    struct sigaction oldTerminate_ {};
};

}  // namespace bassline
