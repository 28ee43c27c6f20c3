#include "progress/ProgressChartsModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace vornpro::progress {

namespace {

QString &chartsFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void setProgressChartsFolder(const QString &folder)
{
    chartsFolder() = folder;
}

Result<const ProgressChartFunctions *> progressCharts()
{
    const QString folder
            = chartsFolder().isEmpty() ? QCoreApplication::applicationDirPath() : chartsFolder();
    // QLibrary leaves the module loaded when it goes: the charts it made outlive this call, and
    // a second call only finds it loaded.
    QLibrary module(QDir(folder).filePath(QStringLiteral(VORNPRO_PROGRESS_CHARTS_FILE)));
    using Entry = const ProgressChartFunctions *(*)();
    const auto entry = reinterpret_cast<Entry>(module.resolve("vornproProgressCharts"));
    if (!entry)
        return Error {ErrorCode::FileNotFound,
                QStringLiteral("The charts cannot be shown: %1").arg(module.errorString())};
    return entry();
}

} // namespace vornpro::progress
