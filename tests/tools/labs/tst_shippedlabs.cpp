/*
 * Checks the shipped lab database as a whole: initTestCase reads it once into m_content, which
 * every later slot shares. The content and picture checks must report nothing. Each lab and sublab
 * must have a complete shape. For every listed engine rule, at least one shipped sublab must
 * exercise it, which is tested through small predicates over Sublab. Further slots require that
 * observing commands have responses, that no listed product name appears in any text, and that
 * menus built through the registered data source match the labs' names and sublab order.
 */
#include "LabCapture.h"
#include "LabContentCheck.h"
#include "LabDatabase.h"
#include "LabPictures.h"

#include "labs/catalogue/LabDataSource.h"
#include "labs/catalogue/LabMenus.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace vornpro::labcontent;

namespace {

const QString shippedDatabase = QStringLiteral(VORNPRO_SHIPPED_LABS);

using SublabRule = std::function<bool(const Sublab &)>;

// Walks instructions and their commands in order and stops at the first match; a sublab without
// commands gives false.
bool anyCommand(const Sublab &sublab, const std::function<bool(const LabCommand &)> &rule)
{
    for (const LabInstruction &instruction : sublab.instructions)
        for (const LabCommand &command : instruction.commands)
            if (rule(command))
                return true;
    return false;
}

// Distinct devices in order of first use; for example, instructions on R1, R2, R1 give [R1, R2].
QStringList devices(const Sublab &sublab)
{
    QStringList found;
    for (const LabInstruction &instruction : sublab.instructions)
        if (!found.contains(instruction.device))
            found << instruction.device;
    return found;
}

// Compares the command's resprompt field, not comprompt, exactly as text.
bool usesPrompt(const Sublab &sublab, const QString &prompt)
{
    return anyCommand(sublab, [&](const LabCommand &c) { return c.resprompt == prompt; });
}

} // namespace

class TestShippedLabs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passesEveryCheck();
    void everySublabIsAWholeExercise();
    void coversEveryRuleOfTheEngine_data();
    void coversEveryRuleOfTheEngine();
    void everyLookAtTheNetworkHasItsAnswer();
    void namesNoProduct();
    void simulatorMenusListEverySublab();

private:
    // Filled once by initTestCase and only read by the other slots.
    LabContent m_content;
};

void TestShippedLabs::initTestCase()
{
    // Checked first, so that a missing file is reported by its path rather than by read errors.
    QVERIFY2(QFileInfo(shippedDatabase).isFile(), qPrintable(shippedDatabase));
    QCOMPARE(readLabDatabase(shippedDatabase, &m_content), QStringList());
}

void TestShippedLabs::passesEveryCheck()
{
    QList<LabProblem> problems = checkLabContent(m_content);
    // Picture files are looked up in the folder that holds the database.
    problems << checkPictureFiles(m_content, QFileInfo(shippedDatabase).absolutePath());
    QStringList texts;
    for (const LabProblem &problem : problems)
        texts << problem.toString();
    // Not even a warning: shipped content is what others learn the format from.
    QCOMPARE(texts, QStringList());
}

void TestShippedLabs::everySublabIsAWholeExercise()
{
    int sublabs = 0;
    for (const Lab &lab : m_content.labs) {
        QVERIFY2(!lab.name.isEmpty(), qPrintable(lab.key));
        for (const Sublab &sublab : lab.sublabs) {
            ++sublabs;
            QVERIFY2(!sublab.description.isEmpty(), qPrintable(sublab.name));
            // Each sublab must have between 3 and 10 instructions, inclusive.
            QVERIFY2(sublab.instructions.size() >= 3 && sublab.instructions.size() <= 10,
                    qPrintable(sublab.name));
            for (const LabInstruction &instruction : sublab.instructions)
                QVERIFY2(!instruction.text.isEmpty(), qPrintable(sublab.name));
        }
    }
    // Exactly 10 labs, and at least 32 sublabs over all of them.
    QCOMPARE(m_content.labs.size(), 10);
    QVERIFY(sublabs >= 32);
}

// Each row is a predicate over one sublab. The row passes when any shipped sublab satisfies it, so
// removing the only sublab that exercises a rule fails that row. Absent values are written as
// "nill" throughout the content.
void TestShippedLabs::coversEveryRuleOfTheEngine_data()
{
    QTest::addColumn<SublabRule>("rule");

    QTest::newRow("two devices, switched through the diagram") << SublabRule([](const Sublab &s) {
        return devices(s).size() == 2 && s.diagram != QLatin1String("nill");
    });
    QTest::newRow("three devices, switched through the diagram") << SublabRule([](const Sublab &s) {
        return devices(s).size() == 3 && s.diagram != QLatin1String("nill");
    });
    // One row per first device; value(0) gives a default instruction when there are none, so an
    // empty sublab never matches.
    for (const char *first : {"S1", "S2", "S3"})
        QTest::addRow("first device %s", first) << SublabRule([first](const Sublab &s) {
            return s.instructions.value(0).device == QLatin1String(first);
        });
    QTest::newRow("a switch menu selection at the Null prompt") << SublabRule([](const Sublab &s) {
        return anyCommand(
                s, [](const LabCommand &c) { return c.comprompt == QLatin1String("Null"); });
    });
    // Only a hostname whose second word differs from the instruction's device counts: "hostname
    // EDGE-1" on R1 matches, while "hostname R1" on R1 does not.
    QTest::newRow("hostname renames the prompt") << SublabRule([](const Sublab &s) {
        for (const LabInstruction &instruction : s.instructions)
            for (const LabCommand &c : instruction.commands)
                if (c.command.startsWith(QLatin1String("hostname "))
                        && c.command.section(QLatin1Char(' '), 1, 1) != instruction.device)
                    return true;
        return false;
    });
    QTest::newRow("commands without response") << SublabRule([](const Sublab &s) {
        return anyCommand(
                s, [](const LabCommand &c) { return c.response == QLatin1String("nill"); });
    });
    QTest::newRow("the same command twice at one prompt in one instruction") << SublabRule(
            [](const Sublab &s) {
                // Compares every pair of commands within one instruction; a repeat is counted only
                // when both the command and its comprompt are equal.
                for (const LabInstruction &instruction : s.instructions)
                    for (int i = 0; i < instruction.commands.size(); ++i)
                        for (int j = i + 1; j < instruction.commands.size(); ++j)
                            if (instruction.commands[i].command == instruction.commands[j].command
                                    && instruction.commands[i].comprompt
                                            == instruction.commands[j].comprompt)
                                return true;
                return false;
            });
    QTest::newRow("an instruction without commands in the middle")
            << SublabRule([](const Sublab &s) {
                   // Skips the first and last instructions; with three instructions, only index 1
                   // is checked.
                   for (int i = 1; i + 1 < s.instructions.size(); ++i)
                       if (s.instructions[i].commands.isEmpty())
                           return true;
                   return false;
               });
    QTest::newRow("no diagram") << SublabRule(
            [](const Sublab &s) { return s.diagram == QLatin1String("nill"); });
    QTest::newRow("no flash card")
            << SublabRule([](const Sublab &s) { return s.cardText == QLatin1String("nill"); });
    QTest::newRow("a flash card with heading") << SublabRule([](const Sublab &s) {
        return s.cardText != QLatin1String("nill") && s.cardHeading != QLatin1String("nill");
    });
    QTest::newRow("a flash card without heading") << SublabRule([](const Sublab &s) {
        return s.cardText != QLatin1String("nill") && s.cardHeading == QLatin1String("nill");
    });
    // One row per prompt, named through addRow's %s formatting.
    for (const char *prompt : {">", "#", "(config)#", "(config-if)#", "(config-router)#",
                 "(config-router-af)#", "(config-route-map)#", "root@S1:~#"})
        QTest::addRow("prompt %s", prompt) << SublabRule(
                [prompt](const Sublab &s) { return usesPrompt(s, QLatin1String(prompt)); });
}

void TestShippedLabs::coversEveryRuleOfTheEngine()
{
    QFETCH(SublabRule, rule);
    bool found = false;
    for (const Lab &lab : m_content.labs)
        for (const Sublab &sublab : lab.sublabs)
            found = found || rule(sublab);
    QVERIFY(found);
}

void TestShippedLabs::everyLookAtTheNetworkHasItsAnswer()
{
    // Each was captured from the devices; an empty one would mean the capture lost it.
    QStringList silent;
    for (const Lab &lab : std::as_const(m_content.labs))
        for (const Sublab &sublab : lab.sublabs)
            for (const LabInstruction &instruction : sublab.instructions)
                for (const LabCommand &command : instruction.commands)
                    if (commandObserves(command.command, command.comprompt.contains(u'@'))
                            && command.response == QLatin1String("nill"))
                        silent << sublab.name + QStringLiteral(": ") + command.command;
    QCOMPARE(silent, QStringList());
}

void TestShippedLabs::namesNoProduct()
{
    // The answers come from a real routing suite, whose name some of its answers carry.
    static const QRegularExpression product(
            QStringLiteral(R"(\b(frr|frrouting|vtysh|zebra|quagga|cisco|juniper|linux|eigrp)\b)"),
            QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    for (const Lab &lab : std::as_const(m_content.labs)) {
        for (const Sublab &sublab : lab.sublabs) {
            // The texts checked are the name, description and card texts, then every instruction
            // text, command and response.
            QStringList texts
                    = {sublab.name, sublab.description, sublab.cardText, sublab.cardHeading};
            for (const LabInstruction &instruction : sublab.instructions) {
                texts << instruction.text;
                for (const LabCommand &command : instruction.commands)
                    texts << command.command << command.response;
            }
            for (const QString &text : std::as_const(texts))
                if (const auto m = product.match(text); m.hasMatch())
                    found << sublab.name + QStringLiteral(": ") + m.captured(0);
        }
    }
    QCOMPARE(found, QStringList());
}

void TestShippedLabs::simulatorMenusListEverySublab()
{
    // As the simulator window builds its menus: through the data source it registers.
    vornpro::registerLabDataSource(QFileInfo(shippedDatabase).absolutePath());
    const vornpro::Result<vornpro::LabMenuPlan> plan = vornpro::readLabMenus();
    QVERIFY2(plan.ok(), qPrintable(plan.error().description));
    // Labs are matched by key, from "1" up to LabCount. A menu must be visible exactly when a lab
    // with that key exists; with duplicate keys, the last one found wins.
    for (int number = 1; number <= vornpro::LabMenuPlan::LabCount; ++number) {
        const Lab *lab = nullptr;
        for (const Lab &l : m_content.labs)
            if (l.key == QString::number(number))
                lab = &l;
        const vornpro::LabMenu &menu = plan.value().lab(number);
        QCOMPARE(menu.visible, lab != nullptr);
        if (!lab)
            continue;
        QCOMPARE(menu.caption, lab->name);
        QStringList captions;
        for (const vornpro::LabMenuItem &item : menu.items)
            captions << item.caption;
        QStringList names;
        for (const Sublab &sublab : lab->sublabs)
            names << sublab.name;
        // Menu captions must equal the sublab names in the same order.
        QCOMPARE(captions, names);
    }
}

QTEST_MAIN(TestShippedLabs)
#include "tst_shippedlabs.moc"
