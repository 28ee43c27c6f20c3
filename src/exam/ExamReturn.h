#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vornpro {

class WindowManager;

// The windows that the exhibit window's Return shows, in order, for the exam state it finds:
// the review window of the exam being reviewed; for each exam 1 to 3, its wrong-answer window
// when that is the one opened, otherwise the exam window when that exam is running.
QStringList exhibitReturnWindows(qint16 examMode, qint16 wrongAnswerExam);

// Opens the exhibit window on `file` for the window `caller`, which it hides once the exhibit
// stands, so that one window always shows. Nothing happens for an empty file name.
void openExhibit(WindowManager &windows, const QString &file, const QString &caller);

// Shows the exam window again after the show-answer or exhibit window. When the exam has
// ended, no exam window is left to go back to, and a new one would draw a new exam over the
// marks just scored: an existing score sheet stands for it, or else the main window (a new
// score sheet would score an exam nobody took).
QWidget *showExamWindowAgain(WindowManager &windows);

} // namespace vornpro
