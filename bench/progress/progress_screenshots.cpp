// Makes the screenshots of the progress report and the practice window for docs/images, over
// the shipped question bank and a made-up history of a candidate's fourteen attempts. Run it
// under a real X server of 1366 x 768 so the pictures show what a user sees:
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bench/progress/progress_screenshots docs/images
#include "ProgressFixture.h"

#include "progress/BankReader.h"
#include "progress/HistoryStore.h"
#include "progress/PracticeWindow.h"
#include "progress/ProgressChartsModule.h"
#include "progress/ProgressMenu.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace vornpro;
using namespace vornpro::progress;

namespace {

bool save(QWidget *window, const QString &path)
{
    window->setGeometry(0, 0, 1366, 768);
    QTest::qWait(300);
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    QApplication app(argc, argv);
    progress::setProgressChartsFolder(QStringLiteral(VORNPRO_PROGRAM_DIR));
    const QString target
            = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    test::TemporaryWorkingFolder folder;
    if (!QFile::copy(QStringLiteral(VORNPRO_SHIPPED_BANK),
                folder.filePath(QStringLiteral("vorn09.mdb")))) {
        std::fprintf(stderr, "the shipped question bank %s is missing\n", VORNPRO_SHIPPED_BANK);
        return 1;
    }
    const BankReader bank;
    QStringList sections;
    const QList<Section> bankSections = bank.sections().value();
    for (const Section &s : bankSections)
        sections << s.name;
    QList<QList<qint32>> ids(3);
    const QList<SectionQuestion> questions = bank.sectionQuestions().value();
    for (const SectionQuestion &q : questions)
        ids[q.ref.exam - 1] << q.ref.id;
    if (!bench::storeAttempts(
                HistoryStore::defaultFilePath(), bench::syntheticAttempts(14, sections, ids)))
        return 1;

    WindowManager windows;
    registerProgressWindows(windows);
    QWidget *report = windows.show(QStringLiteral("frmProgress"));
    bool ok = save(report, QDir(target).filePath(QStringLiteral("progress-report.png")));
    windows.close(QStringLiteral("frmProgress"));

    auto *practice = qobject_cast<PracticeWindow *>(windows.show(QStringLiteral("frmPractice")));
    practice->startMissed();
    practice->toggleAnswer(2);
    practice->checkOrNext();
    ok = save(practice, QDir(target).filePath(QStringLiteral("practice.png"))) && ok;
    return ok ? 0 : 1;
}
