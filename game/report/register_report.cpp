/*
 * Defines the report's component registration as an empty function, registering nothing.
 */
#include "game/report/register_report.h"

namespace bassline {

void RegisterReport(ComponentRegistry&) {}

}  // namespace bassline
