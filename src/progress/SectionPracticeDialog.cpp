/*
 * Lets the candidate tick sections of the question bank, choose a question count and an optional
 * time limit, and hand that round to the practice window. The constructor builds the controls and
 * fills the list through loadSections. startPractice reads the choices through chosenSections,
 * questionCount and timeLimitSeconds, closes this window through the window manager, then starts
 * the practice window. Errors from reading the bank and an empty choice at Start both appear in
 * the same red note above the buttons.
 */
#include "progress/SectionPracticeDialog.h"

#include "progress/BankReader.h"
#include "progress/PracticeWindow.h"
#include "shell/WindowManager.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vornpro::progress {

namespace {

// Gives a widget its object name and returns it, so a control is created and named in one
// expression and can later be found by that name.
template<class T>
T *named(const QString &name, T *widget)
{
    widget->setObjectName(name);
    return widget;
}

} // namespace

SectionPracticeDialog::SectionPracticeDialog()
{
    setWindowTitle(QStringLiteral("Practise by Section"));
    setMinimumWidth(460);

    auto *sectionsLabel = new QLabel(QStringLiteral("&Sections:"), this);
    m_sections = named(QStringLiteral("lstSections"), new QListWidget(this));
    m_sections->setAccessibleName(QStringLiteral("Sections"));
    sectionsLabel->setBuddy(m_sections);
    auto *all
            = named(QStringLiteral("cmdAll"), new QPushButton(QStringLiteral("Select &All"), this));
    auto *none
            = named(QStringLiteral("cmdNone"), new QPushButton(QStringLiteral("Clear A&ll"), this));
    // Select All and Clear All only change check states; the current row and the note are left as
    // they are.
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_sections->count(); ++i)
            m_sections->item(i)->setCheckState(Qt::Checked);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_sections->count(); ++i)
            m_sections->item(i)->setCheckState(Qt::Unchecked);
    });
    auto *choose = new QHBoxLayout;
    choose->addWidget(all);
    choose->addWidget(none);
    choose->addStretch();

    // The count runs from 1 to 500 and starts at 20, and it is handed to the practice window
    // unchanged.
    m_count = named(QStringLiteral("spnCount"), new QSpinBox(this));
    m_count->setRange(1, 500);
    m_count->setValue(20);
    m_count->setAccessibleName(QStringLiteral("Number of questions"));
    m_untimed = named(
            QStringLiteral("optUntimed"), new QRadioButton(QStringLiteral("&Untimed"), this));
    m_timed = named(
            QStringLiteral("optTimed"), new QRadioButton(QStringLiteral("&Time limit:"), this));
    m_untimed->setChecked(true);
    // Starts disabled because Untimed is checked; the toggled connection below enables it exactly
    // while Time limit is checked.
    m_minutes = named(QStringLiteral("spnMinutes"), new QSpinBox(this));
    m_minutes->setRange(1, 180);
    m_minutes->setValue(20);
    m_minutes->setSuffix(QStringLiteral(" min"));
    m_minutes->setAccessibleName(QStringLiteral("Time limit in minutes"));
    m_minutes->setEnabled(false);
    connect(m_timed, &QRadioButton::toggled, m_minutes, &QSpinBox::setEnabled);
    auto *timing = new QHBoxLayout;
    timing->addWidget(m_untimed);
    timing->addWidget(m_timed);
    timing->addWidget(m_minutes);
    timing->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Number of questions:"), m_count);
    form->addRow(QStringLiteral("Timing:"), timing);

    // Stays hidden until there is something to report: a failure to read the sections, or an empty
    // choice at Start.
    m_note = named(QStringLiteral("lblNote"), new QLabel(this));
    m_note->setWordWrap(true);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setStyleSheet(QStringLiteral("color: #8a0000;"));
    m_note->hide();

    auto *buttons = new QDialogButtonBox(this);
    m_start = named(QStringLiteral("cmdStart"),
            buttons->addButton(QStringLiteral("Sta&rt"), QDialogButtonBox::AcceptRole));
    auto *cancel = named(QStringLiteral("cmdCancel"), buttons->addButton(QDialogButtonBox::Cancel));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &SectionPracticeDialog::startPractice);
    connect(cancel, &QPushButton::clicked, this, &SectionPracticeDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sectionsLabel);
    layout->addWidget(m_sections, 1);
    layout->addLayout(choose);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    // Sections are read last because a failure writes to m_note and disables m_start, so both must
    // already exist.
    loadSections();
}

void SectionPracticeDialog::loadSections()
{
    // Clearing first lets the list be read again without doubling its items.
    m_sections->clear();
    const BankReader bank;
    const Result<QList<Section>> sections = bank.sections();
    // On failure the list stays empty and Start is disabled, so no round can begin without
    // sections.
    if (!sections.ok()) {
        m_note->setText(sections.error().description);
        m_note->show();
        m_start->setEnabled(false);
        return;
    }
    for (const Section &s : sections.value()) {
        // A blank or whitespace-only name falls back to a label built from the 0-based category:
        // category 4 is shown as "Section 5".
        auto *item = new QListWidgetItem(s.name.trimmed().isEmpty()
                        ? QStringLiteral("Section %1").arg(s.category + 1)
                        : s.name,
                m_sections);
        // The category number, not the row or the shown name, is what chosenSections returns.
        item->setData(Qt::UserRole, s.category);
        item->setCheckState(Qt::Unchecked);
    }
    if (m_sections->count() > 0)
        m_sections->setCurrentRow(0);
    // With a bank that has no sections, Start is disabled but no note is shown.
    m_start->setEnabled(m_sections->count() > 0);
}

QSet<int> SectionPracticeDialog::chosenSections() const
{
    // Only checked items count, not the highlighted current row; because the result is a set, two
    // items with the same category give one entry.
    QSet<int> chosen;
    for (int i = 0; i < m_sections->count(); ++i) {
        if (m_sections->item(i)->checkState() == Qt::Checked)
            chosen.insert(m_sections->item(i)->data(Qt::UserRole).toInt());
    }
    return chosen;
}

int SectionPracticeDialog::questionCount() const
{
    return m_count->value();
}

int SectionPracticeDialog::timeLimitSeconds() const
{
    // For example, Time limit checked with 20 minutes gives 1200; Untimed gives 0 whatever the
    // spin box holds.
    return m_timed->isChecked() ? m_minutes->value() * 60 : 0;
}

void SectionPracticeDialog::startPractice()
{
    const QSet<int> sections = chosenSections();
    // An empty choice keeps the dialog open, shows the note and moves focus to the list.
    if (sections.isEmpty()) {
        m_note->setText(QStringLiteral("Choose at least one section."));
        m_note->show();
        m_sections->setFocus();
        return;
    }
    WindowManager &windows = manager();
    // The count and the limit are read before this window is closed, so the round does not depend
    // on the dialog's controls after closing.
    const int count = questionCount();
    const int limit = timeLimitSeconds();
    windows.close(windowName());
    // If the window shown under that name is not a PracticeWindow, the cast gives null and no
    // round starts, although this dialog has already been closed.
    if (auto *practice
            = qobject_cast<PracticeWindow *>(windows.show(QStringLiteral("frmPractice"))))
        practice->startSections(sections, count, limit);
}

// Cancel and Escape close the dialog through the window manager, as Start does, instead of through
// QDialog's own rejection.
void SectionPracticeDialog::reject()
{
    manager().close(windowName());
}

} // namespace vornpro::progress
