#include "ResultsFixture.h"

#include "exam/DrawQuestions.h"
#include "questionbank/QuestionBank.h"
#include "results/ResultsWindows.h"
#include "shell/ExamState.h"
#include "shell/MainWindow.h"
#include "shell/ManagedWindow.h"
#include "shell/WindowManager.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QWidget>

namespace vornpro::test {

namespace {

// Sets the marks of the exam's questions to their key.
QString marksAsKey(int exam)
{
    // For exam 2 this builds a statement that sets each correctanswerK of exam2 from the same
    // column of the exam22 row with the same ID, through a correlated subquery aliased k. A comma
    // goes before every term after the first.
    QString sql = QStringLiteral("UPDATE exam%1 SET ").arg(exam);
    for (int k = 1; k <= 4; ++k)
        sql += QStringLiteral("%1correctanswer%2 = (SELECT correctanswer%2 FROM exam%3%3 k "
                              "WHERE k.ID = exam%3.ID)")
                       .arg(k > 1 ? QStringLiteral(", ") : QString())
                       .arg(k)
                       .arg(exam);
    return sql;
}

} // namespace

ResultsBank::ResultsBank(int categories, int questionsPerExam)
    : m_folder(std::make_unique<TemporaryWorkingFolder>())
{
    SampleBankOptions options;
    options.categories = categories;
    options.questionsPerExam = questionsPerExam;
    // m_ready records whether both the bank and the optional full draw were created.
    m_ready = createSampleQuestionBank(path(), options);
    // The three exams share their IDs, so one complete draw serves each of them.
    if (m_ready && questionsPerExam == 73)
        m_ready = run(
                {QStringLiteral("INSERT INTO tblRandom (ID, sl_no) SELECT ID, ID FROM exam1")});
}

bool ResultsBank::draw(int exam) const
{
    // Opens its own connection on the bank in the working folder and gives false when that fails.
    QuestionBankConnection bank;
    if (!bank.isOpen())
        return false;
    // Only an outcome of DrawOutcome::Drawn counts as success; an error or any other outcome gives
    // false.
    const Result<DrawOutcome> drawn = drawQuestions(bank.database(), examTables(exam), 73, 4711);
    return drawn.ok() && drawn.value() == DrawOutcome::Drawn;
}

ResultsBank::~ResultsBank() = default;

QString ResultsBank::path() const
{
    return m_folder->filePath(QStringLiteral("vorn09.mdb"));
}

bool ResultsBank::answerAllCorrectly(int exam) const
{
    return run({marksAsKey(exam)});
}

bool ResultsBank::answerDrawnCorrectly(int exam) const
{
    // The same update restricted to drawn IDs, so undrawn questions keep their marks.
    return run({marksAsKey(exam) + QStringLiteral(" WHERE ID IN (SELECT ID FROM tblRandom)")});
}

// Starts from all-correct marks and flips answer 1 on each listed ID, so every listed question
// then differs from its key. For example, a key of 1,0,0,0 becomes marks of 0,0,0,0. An ID with no
// row changes nothing.
bool ResultsBank::answerWrongly(int exam, const QList<int> &ids) const
{
    if (!answerAllCorrectly(exam))
        return false;
    QStringList sql;
    for (int id : ids)
        sql << QStringLiteral("UPDATE exam%1 SET correctanswer1 = 1 - correctanswer1 WHERE ID = %2")
                        .arg(exam)
                        .arg(id);
    return run(sql);
}

bool ResultsBank::setMarks(int exam, int id, const Marks &marks) const
{
    return run({QStringLiteral("UPDATE exam%1 SET correctanswer1 = %2, correctanswer2 = %3, "
                               "correctanswer3 = %4, correctanswer4 = %5 WHERE ID = %6")
                        .arg(exam)
                        .arg(marks[0])
                        .arg(marks[1])
                        .arg(marks[2])
                        .arg(marks[3])
                        .arg(id)});
}

bool ResultsBank::setKey(int exam, int id, const Marks &key) const
{
    // exam%1%1 turns exam 2 into the key table exam22.
    return run({QStringLiteral("UPDATE exam%1%1 SET correctanswer1 = %2, correctanswer2 = %3, "
                               "correctanswer3 = %4, correctanswer4 = %5 WHERE ID = %6")
                        .arg(exam)
                        .arg(key[0])
                        .arg(key[1])
                        .arg(key[2])
                        .arg(key[3])
                        .arg(id)});
}

bool ResultsBank::run(const QStringList &statements) const
{
    return runStatements(path(), statements);
}

QVariant ResultsBank::value(const QString &sql) const
{
    return queryValue(path(), sql);
}

// Sums every mark set in the exam, so a question with two marks counts twice. A sum over no rows
// is NULL, which toInt turns into 0.
int ResultsBank::markedCount(int exam) const
{
    return value(QStringLiteral("SELECT sum(correctanswer1 + correctanswer2 + correctanswer3 + "
                                "correctanswer4) FROM exam%1")
                         .arg(exam))
            .toInt();
}

int questionIdOf(const QString &questionText)
{
    // Captures the digits between "question " and "?", so "Exam 3 question 6?" gives 6; text
    // without that pattern gives -1.
    static const QRegularExpression pattern(QStringLiteral("question (\\d+)\\?"));
    const QRegularExpressionMatch match = pattern.match(questionText);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Static, so windows built by the manager's factories can record into them without holding a
// reference to the test.
QString ExhibitDouble::lastExhibitFile;
int ExhibitDouble::timesShown = 0;

void ExhibitDouble::reset()
{
    lastExhibitFile.clear();
    timesShown = 0;
}

void ExhibitDouble::returnToCaller(WindowManager &manager)
{
    const qint16 exam = examState().WrongAnswerExam;
    if (exam >= 1 && exam <= 3)
        manager.show(QStringLiteral("Form4%1").arg(exam));
    manager.hide(QStringLiteral("Form2C"));
    manager.close(QStringLiteral("Form2C"));
}

namespace {

class StandInWindow : public QWidget, public ManagedWindow
{
public:
    explicit StandInWindow(bool exhibit)
    {
        if (exhibit) {
            ExhibitDouble::lastExhibitFile = examState().ExhibitFile;
            ++ExhibitDouble::timesShown;
        }
    }
};

} // namespace

std::unique_ptr<WindowManager> makeResultsManager()
{
    auto manager = std::make_unique<WindowManager>();
    manager->registerWindow(
            QStringLiteral("Form1"), [](WindowManager &m) { return new MainWindow(m); });
    manager->registerWindow(
            QStringLiteral("Form211"), [](WindowManager &) { return new StandInWindow(false); });
    manager->registerWindow(
            QStringLiteral("Form2C"), [](WindowManager &) { return new StandInWindow(true); });
    registerResultsWindows(*manager);
    return manager;
}

} // namespace vornpro::test
