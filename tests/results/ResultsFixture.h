#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace vornpro {
class WindowManager;
}

namespace vornpro::test {

class TemporaryWorkingFolder;

using Marks = std::array<int, 4>;

// A sample bank (3 exams, IDs from 1) in a fresh working folder. With 73 questions per exam
// every question is drawn, as the draw of 73 of 73 does; with more, none is drawn until draw().
class ResultsBank
{
public:
    explicit ResultsBank(int categories = 5, int questionsPerExam = 73);
    ~ResultsBank();

    bool isReady() const { return m_ready; }
    QString path() const;

    // Draws 73 questions of the exam, as the exam window does (which also clears its marks).
    bool draw(int exam) const;
    // Marks every question of the exam as its key, so that nothing is wrong.
    bool answerAllCorrectly(int exam) const;
    // Marks the drawn questions of the exam as their key.
    bool answerDrawnCorrectly(int exam) const;
    // Marks the questions with these IDs wrongly (the first mark flipped), the others as the key.
    bool answerWrongly(int exam, const QList<int> &ids) const;
    bool setMarks(int exam, int id, const Marks &marks) const;
    bool setKey(int exam, int id, const Marks &key) const;
    bool run(const QStringList &statements) const;
    QVariant value(const QString &sql) const;
    // Number of marks set to Yes in the exam table.
    int markedCount(int exam) const;

private:
    std::unique_ptr<TemporaryWorkingFolder> m_folder;
    bool m_ready = false;
};

// The id shown in a question text of the sample bank ("Exam 1 question 17?"), or -1.
int questionIdOf(const QString &questionText);

// A window manager with the main window, the results windows and stand-ins for the exam window
// (Form211) and the exhibit window (Form2C), whose own code lives elsewhere.
std::unique_ptr<WindowManager> makeResultsManager();

// Form2C's stand-in: what ExhibitFile held when it was shown, and its Return.
struct ExhibitDouble
{
    static QString lastExhibitFile;
    static int timesShown;
    static void reset();
    // Return as the exhibit window does it for a wrong-answer window: show Form4N, hide itself.
    static void returnToCaller(WindowManager &manager);
};

} // namespace vornpro::test
