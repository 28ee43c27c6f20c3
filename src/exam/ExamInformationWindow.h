#pragma once

#include "platform/Error.h"
#include "questionbank/DataSource.h"
#include "shell/ManagedWindow.h"

#include <QDialog>

class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vornpro {

// frmSplash: the exam information window, showing the first row of "Test Information".
// Next leads to the rules; a click on the top band or any key that types a character closes
// it without starting the exam. Hidden by Next, it keeps its contents for the next exam choice.
class ExamInformationWindow : public QDialog, public ManagedWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExamInformationWindow)

public:
    ExamInformationWindow();

    // Reads the descriptive texts; an error when the question bank cannot be read.
    Error load();

    void next();
    void closeWithoutExam();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *addLine(const QString &name, const QString &labelName, const QString &caption);
    QPlainTextEdit *addText(const QString &name, const QString &labelName, const QString &caption);
    static bool typesCharacter(const QKeyEvent &event);

    DataSource m_source;
    QFrame *m_frame = nullptr;
    QLabel *m_productName = nullptr;
    QLineEdit *m_examName = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_copyright = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPlainTextEdit *m_disclaimer = nullptr;
    QLineEdit *m_questionCount = nullptr;
    QPushButton *m_next = nullptr;
    QGridLayout *m_grid = nullptr;
};

} // namespace vornpro
