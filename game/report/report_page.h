#pragma once
// The balance report: one self-contained HTML page (inline style, plots as inline SVG, no
// outside script, style sheet, font or picture) drawn from a run's record alone, so one record
// always gives the same bytes.
#include <string>

#include "game/report/run_record.h"

namespace bassline {

std::string ReportPage(const RunRecord& run);

}  // namespace bassline
