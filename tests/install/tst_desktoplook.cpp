// How the windows meet the desktop they run on: a dark desktop theme must not make the text of
// the windows painted in their own light colours unreadable, and the drawn emblem stays sharp on
// high-DPI screens.

#include "platform/ProgramEmblem.h"
#include "shell/ExamState.h"
#include "shell/StartUp.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>
#include <QtTest>

using namespace vornpro;
using namespace vornpro::test;

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
            + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class DesktopLookTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lightWindowsKeepDarkTextUnderADarkTheme_data();
    void lightWindowsKeepDarkTextUnderADarkTheme();
    void emblemIsDrawnForTheScreensPixelRatio();

private:
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
};

void DesktopLookTest::initTestCase()
{
    scriptDialogs();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkDesktopPalette());
    m_folder = std::make_unique<TemporaryWorkingFolder>();
    QVERIFY(createSampleQuestionBank(m_folder->filePath(QStringLiteral("vorn09.mdb"))));
    startUp();
}

void DesktopLookTest::lightWindowsKeepDarkTextUnderADarkTheme_data()
{
    QTest::addColumn<qint16>("examMode");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("label");
    QTest::newRow("score sheet") << qint16(1) << "Form3" << QColor(224, 224, 224) << "lblCandName";
    QTest::newRow("wrong answers")
            << qint16(1) << "Form41" << QColor(224, 224, 224) << "lblAnsEspl";
    QTest::newRow("review") << qint16(11) << "Form11" << QColor(192, 192, 192) << "Label2";
}

void DesktopLookTest::lightWindowsKeepDarkTextUnderADarkTheme()
{
    QFETCH(qint16, examMode);
    QFETCH(QString, window);
    QFETCH(QColor, background);
    QFETCH(QString, label);
    examState().ExamMode = examMode;
    windowManager().show(window);
    QWidget *shown = windowManager().find(window);
    QVERIFY(shown);

    // The colour the window is specified to have stays.
    QCOMPARE(shown->palette().color(QPalette::Window), background);
    auto *text = shown->findChild<QLabel *>(label);
    QVERIFY2(text, qPrintable(label));
    QVERIFY2(contrast(text->palette().color(QPalette::WindowText), background) >= 4.5,
            qPrintable(text->palette().color(QPalette::WindowText).name()));
    windowManager().release(window);
}

void DesktopLookTest::emblemIsDrawnForTheScreensPixelRatio()
{
    const QPixmap sharp = programEmblem(48, 2.0);
    QCOMPARE(sharp.size(), QSize(96, 96));
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(48, 48));
    // Drawn over all its pixels: the tile's lower right corner is blue, not left empty.
    QCOMPARE(sharp.toImage().pixelColor(80, 80), QColor(0, 70, 130));
    QCOMPARE(programEmblem(48).devicePixelRatio(), qApp->devicePixelRatio());

    // The window icon gives the emblem at every size a window system asks for.
    for (const int size : {16, 32, 64, 128}) {
        const QImage icon = programIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(icon.size(), QSize(size, size));
        QCOMPARE(icon.pixelColor(size / 2, size - size / 8), QColor(0, 70, 130));
    }
}

QTEST_MAIN(DesktopLookTest)
#include "tst_desktoplook.moc"
