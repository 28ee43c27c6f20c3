/*
 * Switches a question's four answer marks between option buttons and check boxes. For a
 * single-answer question it first copies each check box's state into its option button and reports
 * each selected one to the window's handler; for any other type the check boxes stay as they are.
 */
#include "exam/ApplyAnswerStyle.h"

#include <QCheckBox>
#include <QRadioButton>

namespace vornpro {

void setOptionSelected(QRadioButton *option, bool selected)
{
    // Setting a button on, or setting off one that is already off, goes straight through
    // setChecked; only clearing the checked button needs its exclusivity lifted.
    if (selected || !option->isChecked()) {
        option->setChecked(selected);
        return;
    }
    // An exclusive group does not let its selected button be cleared directly.
    option->setAutoExclusive(false);
    option->setChecked(false);
    // Exclusivity is restored so that the four buttons act as one group again for the next choice.
    option->setAutoExclusive(true);
}

void ApplyAnswerStyle(const QString &questionType, const AnswerOptions &options,
        const AnswerChecks &checks, const OptionClicked &clicked)
{
    const bool single = questionType == QLatin1String("single_answer");
    if (single) {
        for (int k = 0; k < 4; ++k) {
            const bool selected = checks[k]->isChecked();
            setOptionSelected(options[k], selected);
            if (selected && clicked)
                clicked(k + 1);
        }
    }
    // Visibility is switched after the buttons are set, for both question types, so that exactly
    // one set of four marks shows.
    for (int k = 0; k < 4; ++k) {
        checks[k]->setVisible(!single);
        options[k]->setVisible(single);
    }
}

} // namespace vornpro
