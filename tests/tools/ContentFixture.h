#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace vornpro::test {

// One question of a generated content source, before it is written as text.
struct FixtureQuestion
{
    int id = 0;
    QString category;
    QString type; // single or multiple
    std::array<bool, 4> correct = {false, false, false, false};
    QString exhibit;
    QString question;
    QStringList extraLines; // written at the end of the question, e.g. "check: ..."
};

// Writes a complete, valid content folder (categories, description, three exams of count
// questions, two exhibits) into folder; tweak may change any question before it is written.
// Question i of exam n has ID n * 100 + i + 1, category i % 4, and is multiple-answer
// (answers 1 and 3) when i % 4 == 3.
void writeContentFixture(const QString &folder,
        const std::function<void(int exam, int index, FixtureQuestion &)> &tweak = {},
        int count = 73);

// The four category names of the fixture.
QStringList fixtureCategories();

} // namespace vornpro::test
