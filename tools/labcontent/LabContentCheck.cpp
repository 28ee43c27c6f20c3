/*
 * Checks lab content against the limits and markers of the program that reads the lab database,
 * collecting every problem instead of stopping at the first. One Checker serves a whole
 * checkLabContent call, so its tables make sublab, instruction and command keys and sublab names
 * unique across all labs, while lab numbers go into a table passed to checkLab. Each lab is
 * checked before its sublabs, and each sublab walks its instructions and their commands in order,
 * so later duplicates point to the first use. Every problem carries the origin of the entry it
 * concerns.
 */
#include "LabContentCheck.h"

#include <QHash>

namespace vornpro::labcontent {

namespace {

constexpr int MaxDevices = 9;

class Checker
{
public:
    QList<LabProblem> problems;

    void error(const QString &where, const QString &message)
    {
        problems.append({LabProblem::Error, where, message});
    }
    void warning(const QString &where, const QString &message)
    {
        problems.append({LabProblem::Warning, where, message});
    }

    // A key the program holds as a 16-bit number and that gives 0 a meaning of its own.
    void checkKey(const QString &kind, const QString &key, const QString &where,
            QHash<qlonglong, QString> &seen)
    {
        // Keys must read back as the same text, so "01", "+5" or " 7" are not whole numbers, while
        // "40000" passes here and fails the range test.
        bool ok = false;
        const qlonglong number = key.toLongLong(&ok);
        if (!ok || QString::number(number) != key) {
            error(where, QStringLiteral("%1 key \"%2\" is not a whole number").arg(kind, key));
            return;
        }
        // An out-of-range key is still recorded, so its second use is reported as a duplicate too.
        if (number < 1 || number > 32767)
            error(where, QStringLiteral("%1 key %2 is outside 1 to 32767").arg(kind, key));
        if (seen.contains(number))
            error(where,
                    QStringLiteral("%1 key %2 is already used at %3")
                            .arg(kind, key, seen.value(number)));
        else
            seen.insert(number, where);
    }

    void checkMarker(
            const QString &field, const QString &value, const QString &marker, const QString &where)
    {
        // An exact match with the marker is fine; a case variant of it, or "nil" or "null" in any
        // case, gives a warning. For marker "nill", "NILL" and "Null" warn; for marker "Null",
        // "null", "NULL" and "nil" warn, while "NILL" does not.
        const bool lookalike = value.compare(marker, Qt::CaseInsensitive) == 0
                || value.compare(QStringLiteral("nil"), Qt::CaseInsensitive) == 0
                || value.compare(QStringLiteral("null"), Qt::CaseInsensitive) == 0;
        if (lookalike && value != marker)
            warning(where,
                    QStringLiteral("%1 \"%2\" is not the marker \"%3\" and is taken as text")
                            .arg(field, value, marker));
    }

    // The console collapses blanks in what is typed and compares the result with the stored
    // command; the first word "hostname" takes the second word as the new host name.
    void checkCommandText(const LabCommand &command)
    {
        const QString &text = command.command;
        const bool blanksOff = text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '))
                || text.contains(QLatin1String("  "));
        // Only the first that holds among empty, multi-line and badly spaced is reported for a
        // command.
        if (command.command.isEmpty())
            error(command.origin, QStringLiteral("command %1 is empty").arg(command.key));
        else if (command.command.contains(QLatin1Char('\n'))
                || command.command.contains(QLatin1Char('\r')))
            error(command.origin,
                    QStringLiteral("command %1 spans more than one line and cannot be typed")
                            .arg(command.key));
        else if (blanksOff)
            error(command.origin,
                    QStringLiteral("command %1 \"%2\" has blanks at its ends or side by side: "
                                   "typed commands never do, so it can never be matched")
                            .arg(command.key, command.command));
        // Also runs for an empty command, where the split gives one empty word. A double blank
        // leaves an empty second word, so "hostname  R1" is reported here as well as by the
        // spacing error.
        const QStringList words = command.command.split(QLatin1Char(' '));
        if (words.first().compare(QLatin1String("hostname"), Qt::CaseInsensitive) == 0
                && words.value(1).isEmpty())
            error(command.origin,
                    QStringLiteral("command %1 \"hostname\" has no name after it: the console "
                                   "stops with a run-time error")
                            .arg(command.key));
    }

    void checkLab(const Lab &lab, QHash<QString, QString> &labNumbers)
    {
        bool ok = false;
        const int number = lab.key.toInt(&ok);
        // A lab number that is not a number or lies outside 1 to 10 is only a warning; it is still
        // checked for duplicates below.
        if (!ok || number < 1 || number > 10)
            warning(lab.origin,
                    QStringLiteral("lab number \"%1\" is not one of 1 to 10: the lab "
                                   "is not offered")
                            .arg(lab.key));
        // The lab key is stored as a number, so "01" is lab 1.
        const QString stored = ok ? QString::number(number) : lab.key;
        // Because of the normalising above, a lab "01" after a lab "1" is reported as a duplicate.
        if (labNumbers.contains(stored))
            error(lab.origin,
                    QStringLiteral("lab number %1 is already used at %2: its sublabs "
                                   "would be listed twice")
                            .arg(lab.key, labNumbers.value(stored)));
        else
            labNumbers.insert(stored, lab.origin);
        if (lab.sublabs.isEmpty())
            warning(lab.origin,
                    QStringLiteral("lab %1 has no sublabs and is not listed").arg(lab.key));
    }

    void checkSublab(const Sublab &sublab)
    {
        checkKey(QStringLiteral("sublab"), sublab.key, sublab.origin, m_sublabKeys);
        // An empty name only warns and is not recorded, so several unnamed sublabs never clash
        // with each other.
        if (sublab.name.isEmpty())
            warning(sublab.origin, QStringLiteral("sublab %1 has no name").arg(sublab.key));
        else if (m_sublabNames.contains(sublab.name))
            error(sublab.origin,
                    QStringLiteral("sublab name \"%1\" is already used at %2")
                            .arg(sublab.name, m_sublabNames.value(sublab.name)));
        else
            m_sublabNames.insert(sublab.name, sublab.origin);
        checkMarker(
                QStringLiteral("diagram"), sublab.diagram, QStringLiteral("nill"), sublab.origin);
        checkMarker(QStringLiteral("card"), sublab.cardText, QStringLiteral("nill"), sublab.origin);
        checkMarker(QStringLiteral("card heading"), sublab.cardHeading, QStringLiteral("nill"),
                sublab.origin);

        // The console keeps the devices in nine slots, in order of first appearance; the
        // first instruction's device takes slot 0 whatever it is, a later empty name adds
        // nothing (it matches a free slot).
        QStringList devices;
        int commands = 0;
        for (const LabInstruction &instruction : sublab.instructions) {
            checkKey(QStringLiteral("instruction"), instruction.key, instruction.origin,
                    m_instructionKeys);
            // devices mirrors the console slots; duplicates and later empty names leave it
            // unchanged.
            const bool known = devices.contains(instruction.device)
                    || (!devices.isEmpty() && instruction.device.isEmpty());
            if (!known) {
                devices << instruction.device;
                // Raised only when the list reaches exactly ten, so a sublab with eleven devices
                // is reported once, at the tenth.
                if (devices.size() == MaxDevices + 1)
                    error(instruction.origin,
                            QStringLiteral("sublab %1 uses a tenth device \"%2\"; at most %3 "
                                           "devices fit in a sublab")
                                    .arg(sublab.key, instruction.device)
                                    .arg(MaxDevices));
            }
            for (const LabCommand &command : instruction.commands) {
                checkKey(QStringLiteral("command"), command.key, command.origin, m_commandKeys);
                checkCommandText(command);
                checkMarker(QStringLiteral("response"), command.response, QStringLiteral("nill"),
                        command.origin);
                checkMarker(QStringLiteral("prompt"), command.comprompt, QStringLiteral("Null"),
                        command.origin);
            }
            commands += instruction.commands.size();
        }
        // The first-instruction warning needs commands elsewhere in the sublab, so a sublab with
        // no commands at all gets one warning, not two.
        if (commands == 0)
            warning(sublab.origin,
                    QStringLiteral("sublab %1 has no commands to practise").arg(sublab.key));
        else if (sublab.instructions.first().commands.isEmpty())
            warning(sublab.instructions.first().origin,
                    QStringLiteral("the first instruction of sublab %1 has no commands")
                            .arg(sublab.key));
    }

private:
    QHash<qlonglong, QString> m_sublabKeys;
    QHash<qlonglong, QString> m_instructionKeys;
    QHash<qlonglong, QString> m_commandKeys;
    QHash<QString, QString> m_sublabNames;
};

} // namespace

// Gives lines such as "error: sublab row 3: sublab key 0 is outside 1 to 32767".
QString LabProblem::toString() const
{
    return QStringLiteral("%1: %2: %3")
            .arg(severity == Error ? QStringLiteral("error") : QStringLiteral("warning"), where,
                    message);
}

// A fresh Checker per call, so keys seen in one call never affect another.
QList<LabProblem> checkLabContent(const LabContent &content)
{
    Checker checker;
    QHash<QString, QString> labNumbers;
    for (const Lab &lab : content.labs) {
        checker.checkLab(lab, labNumbers);
        for (const Sublab &sublab : lab.sublabs)
            checker.checkSublab(sublab);
    }
    return checker.problems;
}

// True when at least one problem is an error; warnings alone or an empty list give false.
bool hasErrors(const QList<LabProblem> &problems)
{
    return std::any_of(problems.cbegin(), problems.cend(),
            [](const LabProblem &p) { return p.severity == LabProblem::Error; });
}

} // namespace vornpro::labcontent
