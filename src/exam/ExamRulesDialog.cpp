/*
 * Builds the rules dialog: a bold notice beside OK and Cancel buttons. OK shows the exam window
 * for the running exam and then hides the information, main and rules windows. Cancel, the
 * title-bar close button and Esc all go through reject to cancel, which hides this dialog and
 * shows the main window.
 */
#include "exam/ExamRulesDialog.h"

#include "shell/ExamState.h"
#include "shell/WindowManager.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vornpro {

ExamRulesDialog::ExamRulesDialog()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Please Note..."));

    auto *text = new QLabel(
            QStringLiteral("You will have 73 questions and have to answer in 90 minutes or less. "),
            this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setWordWrap(true);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &ExamRulesDialog::startExam);
    connect(cancel, &QPushButton::clicked, this, &ExamRulesDialog::cancel);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    // The size is fixed at 420 by 130, or larger when the wrapped text needs more.
    setFixedSize(qMax(420, sizeHint().width()), qMax(130, sizeHint().height()));
}

void ExamRulesDialog::startExam()
{
    // With no running exam, OK does nothing and the dialog stays open.
    if (!runningExam())
        return;
    WindowManager &windows = manager();
    // When the exam window cannot be shown, nothing is hidden.
    if (!windows.show(QStringLiteral("Form211")))
        return;
    // The exam window already stands before the other windows are hidden.
    windows.hide(QStringLiteral("frmSplash"));
    windows.hide(QStringLiteral("Form1"));
    windows.hide(windowName());
}

void ExamRulesDialog::cancel()
{
    manager().hide(windowName());
    // This dialog is hidden before the main window is shown.
    manager().show(QStringLiteral("Form1"));
}

void ExamRulesDialog::reject()
{
    // Routing reject through cancel makes Esc and the close button hide this dialog through the
    // window manager and bring back the main window.
    cancel();
}

} // namespace vornpro
