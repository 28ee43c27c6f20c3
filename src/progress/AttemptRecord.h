#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

namespace vornpro::progress {

// A question of one exam: the exam's number (1, 2 or 3) and the question's ID in its tables.
struct QuestionRef
{
    int exam = 0;
    qint32 id = 0;

    friend bool operator==(const QuestionRef &, const QuestionRef &) = default;
};

inline size_t qHash(const QuestionRef &ref, size_t seed = 0)
{
    return ::qHash(qint64(ref.exam) << 32 | quint32(ref.id), seed);
}

using AnswerMarks = std::array<bool, 4>;

// One category of an attempt's section-wise result, as the score sheet worked it out.
struct SectionResult
{
    int category = 0; // counted from 0, as in the question bank
    QString name;
    int total = 0;
    int correct = 0;
    int percentage = 0;
};

// One drawn question of an attempt.
struct QuestionResult
{
    int position = 0; // order of drawing, from 1
    qint32 questionId = 0;
    int category = 0;
    AnswerMarks marks {}; // the candidate's marks
    bool correct = false; // every mark equal to the key
    int seconds = 0; // time the question was shown in the exam window
    bool answerShown = false; // Show Answer Now was used on it
};

// One exam taken from start to score sheet.
struct AttemptRecord
{
    qint64 id = 0; // given by the history when stored
    int exam = 0;
    QString candidate;
    QDateTime started;
    QDateTime ended;
    int secondsUsed = 0; // on the exam clock, pauses left out
    int score = 0;
    bool passed = false;
    QList<SectionResult> sections;
    QList<QuestionResult> questions;
};

} // namespace vornpro::progress
