/*
 * Shows the mark of the lab exercise just ended. The constructor builds the logo, a rule and a
 * light band holding a title, the line "You have scored … Of 10" and a Close button. showExercise
 * then takes the caption, position, mark and logo from the lab record. Unload brings back frmMain
 * instead of handing the console back.
 */
#include "labs/aids/LabScoreWindow.h"

#include "labs/aids/AidWindowSupport.h"
#include "labs/aids/LabMark.h"
#include "labs/exercise/LabExercise.h"
#include "platform/Pictures.h"
#include "shell/WindowManager.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vornpro {

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

LabScoreWindow::LabScoreWindow(WindowManager &manager)
    : m_windows(manager)
{
    setFixedAidFrame(this);
    m_logo = makeLogoBox(this);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);

    // Label6: the light band behind the score texts.
    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("Label6"));
    // The Midlight background is painted only because the frame fills its own background; without
    // that, the band shows the window's background.
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Midlight);
    // 7575 × 1935 twips is 505 × 129 pixels.
    band->setMinimumSize(twips(7575), twips(1935));

    QLabel *title = makeLabel(band, "Label1", QStringLiteral("Score"));
    QFont underlined = title->font();
    underlined.setUnderline(true);
    title->setFont(underlined);
    QLabel *scored = makeLabel(band, "Label2", QStringLiteral("You have scored "));
    // The " 10" is replaced by showExercise, which the constructor calls at its end.
    m_mark = makeLabel(band, "Label3", QStringLiteral(" 10"));
    QLabel *outOf = makeLabel(band, "Label5", QStringLiteral("Of 10"));
    auto *closeButton = new QPushButton(QStringLiteral("&Close"), band);
    closeButton->setObjectName(QStringLiteral("Command1"));

    auto *markLine = new QHBoxLayout;
    // The line has no spacing because the texts carry their own spaces: "scored " and the mark's
    // two trailing spaces give "You have scored 6.6  Of 10".
    markLine->setSpacing(0);
    markLine->addStretch();
    markLine->addWidget(scored);
    markLine->addWidget(m_mark);
    markLine->addWidget(outOf);
    markLine->addStretch();
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->addWidget(title, 0, Qt::AlignHCenter);
    bandLayout->addLayout(markLine);
    bandLayout->addWidget(closeButton, 0, Qt::AlignHCenter);
    auto *root = new QVBoxLayout(this);
    root->addWidget(m_logo, 0, Qt::AlignLeft);
    root->addWidget(line);
    root->addWidget(band, 1);
    root->setSizeConstraint(QLayout::SetFixedSize);

    connect(closeButton, &QPushButton::clicked, this, [this] { m_windows.close(windowName()); });

    showExercise();
}

void LabScoreWindow::showExercise()
{
    const LabExercise &lab = labExercise();
    setWindowTitle(lab.CurrentSublabName);
    move(twips(2450), twips(2000));
    m_mark->setText(labMarkText(lab.CompletedInstructionCount, lab.InstructionUpperBound)
            + QStringLiteral("  "));
    showPictureOrNote(m_logo, lab.LogoPicturePath);
}

void LabScoreWindow::unload()
{
    // Unlike the other aids, closing the score window shows frmMain and does not give the console
    // back.
    m_windows.show(QStringLiteral("frmMain"));
}

} // namespace vornpro
