#include "exam/ExamWindows.h"

#include "exam/ExamInformationWindow.h"
#include "exam/ExamRulesDialog.h"
#include "exam/ExamWindow.h"
#include "exam/ExhibitWindow.h"
#include "exam/ShowAnswerWindow.h"
#include "questionbank/QuestionBank.h"
#include "shell/WindowManager.h"

#include <memory>

namespace vornpro {

namespace {

// A window that reads the question bank when it loads is shown only if it could read it; the
// error is reported and the window that asked for it stays in front.
template<class Window>
QWidget *loadedOrReported()
{
    auto window = std::make_unique<Window>();
    if (Error e = window->load(); e.isError()) {
        reportQuestionBankError(e);
        return nullptr;
    }
    return window.release();
}

} // namespace

void registerExamWindows(WindowManager &manager)
{
    manager.registerWindow(QStringLiteral("frmSplash"),
            [](WindowManager &) { return loadedOrReported<ExamInformationWindow>(); });
    manager.registerWindow(
            QStringLiteral("Dialog"), [](WindowManager &) { return new ExamRulesDialog; });
    manager.registerWindow(
            QStringLiteral("Form211"), [](WindowManager &) { return new ExamWindow; });
    manager.registerWindow(QStringLiteral("Form5"),
            [](WindowManager &) { return loadedOrReported<ShowAnswerWindow>(); });
    manager.registerWindow(
            QStringLiteral("Form2C"), [](WindowManager &) { return new ExhibitWindow; });
}

} // namespace vornpro
