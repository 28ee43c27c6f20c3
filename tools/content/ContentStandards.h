#pragma once

#include "ExamSource.h"
#include "SourceFile.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace vornpro::content {

// What a candidate could learn from the shape of an exam rather than its content, and what the
// exam covers, counted from the sources.
struct ExamFigures
{
    int exam = 0;
    int questions = 0;
    int singles = 0;
    std::array<int, 4> singleKeys = {0, 0, 0, 0}; // single-answer keys at A, B, C, D
    int twoAnswer = 0;
    QMap<QString, int> pairs; // two-answer keys: "AB", "AC" ... "CD"
    int longestKeys = 0; // single-answer questions whose key is strictly the longest answer
    // The best score (of 1000) of a candidate who always marks the same position on
    // single-answer questions and the same pair (triple) on multiple-answer ones.
    int samePositionScore = 0;
    QString samePositionStrategy; // e.g. "B, AB, ABC"
    int otherBest = 0; // multiple-answer questions right with the best fixed pair and triple
    QMap<QString, int> categories;
    QMap<QString, int> topics;
    int troubleshooting = 0; // troubleshooting questions read from two or more cli blocks
};

// The standards the exams are held to, read from exams/standards.txt (every field optional):
//
//   minimum-questions: 100          questions in each exam
//   key-position-share: 20 30       each of A-D holds this share (%) of the single-answer keys
//   two-answer-pair-share: 8 28     each of the six pairs holds this share (%) of the two-answer
//   keys longest-key-share: 33           at most this share (%) of single-answer keys is the
//   longest answer same-position-ceiling: 400      always marking one position (pair) scores below
//   this topic-minimum: 3                questions per topic of topics.txt in the whole bank ...
//   topic-share-limit: 10 subnetting rip   ... but these topics together stay below 10 % of an exam
//   troubleshooting: Troubleshooting 8      questions of that category with a cli exhibit of at
//                                           least two blocks, per exam
struct ContentStandards
{
    bool present = false;
    QString file;
    int minimumQuestions = 0;
    int keyShareMin = 0, keyShareMax = 100;
    int pairShareMin = 0, pairShareMax = 100;
    int longestKeyShare = 100;
    int samePositionCeiling = 1001;
    int topicMinimum = 0;
    int topicShareLimit = 100;
    QStringList limitedTopics;
    QString troubleshootingCategory;
    int troubleshootingMinimum = 0;
};

ContentStandards readStandards(const QString &contentFolder, Diagnostics &diagnostics);

ExamFigures examFigures(const ContentSource &content, const ExamSource &exam,
        const QString &troubleshootingCategory);

// Every standard the content misses, as a problem of the exam's file.
void checkStandards(
        const ContentSource &content, const ContentStandards &standards, Diagnostics &diagnostics);

// The figures of every exam and of the whole bank, as readable text.
QString standardsReport(const ContentSource &content, const ContentStandards &standards);

} // namespace vornpro::content
