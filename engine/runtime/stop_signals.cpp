#include "engine/runtime/stop_signals.h"

namespace bassline {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
    if (received != 0) {
        // The second: what the signal does by default (the program ends at once).
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(signal, &fallback, nullptr);
        raise(signal);
        return;
    }
    received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or write under way goes on rather than failing
    sigaction(SIGINT, &action, &oldInterrupt_);
    sigaction(SIGTERM, &action, &oldTerminate_);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &oldInterrupt_, nullptr);
    sigaction(SIGTERM, &oldTerminate_, nullptr);
    received = 0;
}

int StopSignals::Received() { return received; }

}  // namespace bassline
