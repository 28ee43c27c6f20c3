#pragma once

#include "platform/Error.h"
#include "progress/ChartData.h"

#include <QString>

namespace vornpro::progress {

// The chart module's functions, loaded on first use from the program's folder; an error that
// names the file when it cannot be loaded (the report then shows everything but the charts).
Result<const ProgressChartFunctions *> progressCharts();

// Where the module is looked for instead of the program's folder: for a test or a tool whose
// executable lies elsewhere in the build.
void setProgressChartsFolder(const QString &folder);

} // namespace vornpro::progress
