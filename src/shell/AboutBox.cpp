/*
 * Builds the non-modal about dialog: emblem, enlarged title, version, description and disclaimer,
 * with OK and System Info buttons. OK and Esc both go through closeBox, which asks the window
 * manager to close this window by its registered name. That keeps the manager's record of its
 * windows in step. System Info tries to start an outside tool and shows a message when it cannot.
 */
#include "shell/AboutBox.h"

#include "platform/ProgramEmblem.h"
#include "platform/AppInfo.h"
#include "platform/Dialogs.h"
#include "shell/SystemInformationTool.h"
#include "shell/WindowManager.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace vornpro {

namespace {


// Every label word-wraps, so long texts break inside the fixed-size layout.
QLabel *label(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About ") + appTitle());
    setModal(false);

    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(programEmblem(64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    QLabel *title = label(QStringLiteral("lblTitle"), appTitle());
    QFont titleFont = title->font();
    // The title is 1.6 times the normal size and bold; for example, 10 pt becomes 16 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(label(QStringLiteral("lblVersion"), versionText()));
    texts->addWidget(label(QStringLiteral("lblDescription"),
            QStringLiteral("Practice exams for the VORN 771-304 certification exam. Each exam has "
                           "69 questions to be answered in 75 minutes or less, and the tests cover "
                           "the objectives of the certification exam.")));
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addLayout(texts, 1);

    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    QLabel *disclaimer = label(QStringLiteral("lblDisclaimer"),
            QStringLiteral("Warning: this test is protected by copyright. It may not be copied or "
                           "distributed, in whole or in part, without the written consent of the "
                           "publisher."));

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button, so Enter presses it. System Info's autoDefault is off, so focusing
    // it does not take Enter away from OK.
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutBox::closeBox);
    auto *sysInfo = new QPushButton(QStringLiteral("&System Info..."));
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, &AboutBox::showSystemInformation);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(sysInfo);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(disclaimer, 1);
    bottom->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(bottom);
    // The dialog's size follows the layout's size hint and cannot be changed by the user. The
    // width is at least 480.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(480);
    ok->setFocus();
}

// QDialog calls reject on Esc. Sending it to closeBox closes through the manager, as OK does.
void AboutBox::reject()
{
    closeBox();
}

void AboutBox::closeBox()
{
    manager().close(windowName());
}

void AboutBox::showSystemInformation()
{
    // A false result means the tool could not be started.
    if (!startSystemInformationTool())
        Dialogs::message(QStringLiteral("System Information Is Unavailable At This Time"));
}

} // namespace vornpro
