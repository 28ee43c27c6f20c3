#pragma once

#include "questionbank/DataSource.h"
#include "shell/ManagedWindow.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vornpro {

// What differs between the wrong-answer windows of the three exams.
struct WrongAnswerWindowLayout
{
    const char *windowName;
    qint16 exam;
    const char *caption;
    const char *yourChoiceLabelName;
    const char *yourChoiceLabelText;
    const char *explanationLabelName;
    const char *categoryLabelName;
    std::array<const char *, 4> yourChoiceBoxNames; // for marks 1 to 4
};

// Form41, Form42 and Form43.
const std::array<WrongAnswerWindowLayout, 3> &wrongAnswerWindowLayouts();

// Form41 / Form42 / Form43: pages through the questions of an exam answered wrongly, with the
// key beside the candidate's own marks, the explanation, the category and the exhibit. The
// wrong answers are read once, when the window is created; hiding it keeps the current row.
// Nothing in it writes to the question bank.
class WrongAnswerWindow : public QWidget, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrongAnswerWindow)

public:
    explicit WrongAnswerWindow(const WrongAnswerWindowLayout &layout, QWidget *parent = nullptr);

    int wrongAnswerCount() const { return m_source.rowCount(); }
    int currentRow() const { return m_source.position(); }

    void nextQuestion();
    void previousQuestion();
    void openExhibit();
    void printQuestion();
    void scoreReport();

    // Closing through the frame goes back to the score sheet, as Score Report does, so that
    // the candidate is never left without a window.
    void frameCloseRequested() override;

private:
    void buildControls(const WrongAnswerWindowLayout &layout);
    void showCurrentRow();
    void updateExhibitButton();

    DataSource m_source;
    QPlainTextEdit *m_question = nullptr;
    std::array<QPlainTextEdit *, 4> m_answers {};
    std::array<QCheckBox *, 4> m_key {};
    std::array<QCheckBox *, 4> m_yourChoice {};
    QPlainTextEdit *m_explanation = nullptr;
    QLineEdit *m_category = nullptr;
    QPushButton *m_exhibit = nullptr;
};

} // namespace vornpro
