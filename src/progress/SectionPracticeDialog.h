#pragma once

#include "shell/ManagedWindow.h"

#include <QDialog>
#include <QSet>

class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace vornpro::progress {

// dlgPractiseSection: which sections to drill, how many questions, and whether against a time
// limit. Start opens the practice window with that round.
class SectionPracticeDialog : public QDialog, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SectionPracticeDialog)

public:
    SectionPracticeDialog();

    // Reads the sections from the question bank; an error names the file.
    void loadSections();

    QSet<int> chosenSections() const;
    int questionCount() const;
    int timeLimitSeconds() const; // 0: untimed

    void startPractice();

protected:
    void reject() override;

private:
    QListWidget *m_sections = nullptr;
    QSpinBox *m_count = nullptr;
    QRadioButton *m_untimed = nullptr;
    QRadioButton *m_timed = nullptr;
    QSpinBox *m_minutes = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_start = nullptr;
};

} // namespace vornpro::progress
