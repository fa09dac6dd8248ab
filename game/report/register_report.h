#pragma once

namespace bassline {

class ComponentRegistry;

// The record of a run has no components: its recorder is an engine system, added for --report
// by AddBalanceReport (balance_recorder.h).
void RegisterReport(ComponentRegistry& registry);

}  // namespace bassline
