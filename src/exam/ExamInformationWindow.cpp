/*
 * Builds and runs the exam information dialog. It has a raised top band with the emblem, the
 * program title and the version, followed by a grid of read-only fields that load fills from the
 * first row of the test information statement. The window filters events for itself and for every
 * child made in the constructor, so a key press that types a character, or a mouse release over
 * the top band, closes it through the window manager before any control sees the event. Next shows
 * the rules dialog and then hides this one.
 */
#include "exam/ExamInformationWindow.h"

#include "platform/AppInfo.h"
#include "platform/ProgramEmblem.h"
#include "questionbank/Statements.h"
#include "shell/WindowManager.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vornpro {

namespace {

QLabel *namedLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ExamInformationWindow::ExamInformationWindow()
{
    // A fixed dialog with neither title text nor title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    setWindowTitle(QString());

    // The frame is kept so that the event filter can tell releases on the band from releases on
    // the fields below it.
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    m_frame->setFrameShape(QFrame::Panel);
    m_frame->setFrameShadow(QFrame::Raised);
    auto *logo = namedLabel(QStringLiteral("imgLogo"), QString(), m_frame);
    logo->setPixmap(programEmblem(48));
    auto *company = namedLabel(QStringLiteral("lblCompanyProduct"), appTitle(), m_frame);
    // The large bold title starts as the program title and is replaced by the exam's name once
    // load finds a row.
    m_productName = namedLabel(QStringLiteral("lblProductName"), appTitle(), m_frame);
    m_productName->setTextFormat(Qt::PlainText); // the exam's name, from the question bank
    QFont productFont = m_productName->font();
    productFont.setPointSizeF(productFont.pointSizeF() * 1.6);
    productFont.setBold(true);
    m_productName->setFont(productFont);
    auto *version = namedLabel(QStringLiteral("lblVersion"), versionText(), m_frame);
    auto *band = new QHBoxLayout(m_frame);
    band->addWidget(logo, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->addWidget(company);
    titles->addWidget(m_productName);
    titles->addWidget(version);
    band->addLayout(titles, 1);

    m_grid = new QGridLayout;
    // Each addLine or addText call appends one row, so the fields appear in the order of these
    // calls.
    m_examName = addLine(
            QStringLiteral("Text1"), QStringLiteral("Label2"), QStringLiteral("Exam Name:"));
    m_author = addLine(
            QStringLiteral("Text2"), QStringLiteral("Label1"), QStringLiteral("Author Name"));
    m_copyright = addLine(
            QStringLiteral("Text3"), QStringLiteral("Label3"), QStringLiteral("Copy Right"));
    m_description = addText(
            QStringLiteral("Text4"), QStringLiteral("Label4"), QStringLiteral("Test Description"));
    m_disclaimer = addText(QStringLiteral("Text5"), QStringLiteral("Label5"),
            QStringLiteral("Software Agreement (EULA) and  Disclaimer"));
    m_questionCount = addLine(QStringLiteral("Text6"), QStringLiteral("Label6"),
            QStringLiteral("Number Of Questions"));

    m_next = new QPushButton(QStringLiteral("&Next >>"), this);
    m_next->setObjectName(QStringLiteral("Command1"));
    m_next->setDefault(true);
    connect(m_next, &QPushButton::clicked, this, &ExamInformationWindow::next);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(m_grid);
    layout->addWidget(m_next, 0, Qt::AlignRight);

    // The window sees every key and click before its controls do.
    installEventFilter(this);
    // The filter covers the widgets made above; any widget added after the constructor is not
    // watched.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    // The size is fixed at 560 by 520, or larger when the layout asks for more.
    setFixedSize(qMax(560, sizeHint().width()), qMax(520, sizeHint().height()));
}

QLineEdit *ExamInformationWindow::addLine(
        const QString &name, const QString &labelName, const QString &caption)
{
    auto *edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    const int row = m_grid->rowCount();
    // Label and field share one row. The label sits in column 0, kept to the top so that it lines
    // up with a multi-line box.
    m_grid->addWidget(namedLabel(labelName, caption, this), row, 0, Qt::AlignTop);
    m_grid->addWidget(edit, row, 1);
    return edit;
}

QPlainTextEdit *ExamInformationWindow::addText(
        const QString &name, const QString &labelName, const QString &caption)
{
    auto *edit = new QPlainTextEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const int row = m_grid->rowCount();
    m_grid->addWidget(namedLabel(labelName, caption, this), row, 0, Qt::AlignTop);
    m_grid->addWidget(edit, row, 1);
    return edit;
}

Error ExamInformationWindow::load()
{
    // A read failure is passed up and leaves every field as it was.
    if (Error e = m_source.refresh(statements::testInformationStatement()); e.isError())
        return e;
    // An empty result is not an error; the fields simply keep their previous texts.
    if (!m_source.hasCurrent())
        return {};
    // The test name fills both the large title and the Exam Name field.
    const QString testName = m_source.text(QStringLiteral("test_name"));
    m_productName->setText(testName);
    m_examName->setText(testName);
    m_author->setText(m_source.text(QStringLiteral("author_name")));
    m_copyright->setText(m_source.text(QStringLiteral("copyright_date")));
    m_description->setPlainText(m_source.text(QStringLiteral("test_description")));
    m_disclaimer->setPlainText(m_source.text(QStringLiteral("test_disclaimer")));
    m_questionCount->setText(m_source.text(QStringLiteral("number_of_questions")));
    return {};
}

void ExamInformationWindow::next()
{
    // The rules dialog is shown first, and this window is then hidden rather than closed.
    manager().show(QStringLiteral("Dialog"));
    manager().hide(windowName());
}

void ExamInformationWindow::closeWithoutExam()
{
    // Closed through the window manager by this window's name, unlike Next, which only hides it.
    manager().close(windowName());
}

bool ExamInformationWindow::typesCharacter(const QKeyEvent &event)
{
    // Tab and Alt access keys move about the window; every other key that types closes it.
    if (event.text().isEmpty() || event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab)
        return false;
    // Example: Shift+A types "A" and closes the window, while Ctrl+C or Alt+N carries a modifier
    // and passes through to the control.
    return !(event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier));
}

bool ExamInformationWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed, so the focused control never receives the character.
    if (event->type() == QEvent::KeyPress && typesCharacter(*static_cast<QKeyEvent *>(event))) {
        closeWithoutExam();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only releases on the band or on widgets inside it close the window; clicks on the fields
        // and on Next pass on.
        if (widget && (widget == m_frame || m_frame->isAncestorOf(widget))) {
            closeWithoutExam();
            return true;
        }
    }
    // Every other event goes to QDialog's default handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace vornpro
