#pragma once

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QRadioButton;

namespace vornpro {

using AnswerOptions = std::array<QRadioButton *, 4>;
using AnswerChecks = std::array<QCheckBox *, 4>;
// A window's handler of "option button k clicked", k = 1..4.
using OptionClicked = std::function<void(int k)>;

// Shows a question's marks as option buttons when its type is exactly "single_answer"
// (case-sensitive), as check boxes otherwise. For a single-answer question each option button
// is set from its check box in the order 1 to 4, and selecting one counts as clicking it: the
// window's handler runs even when the button was already selected from the previous question.
// A window whose handler ticks check box k and clears the others therefore keeps the first
// marked answer; one without a handler keeps the last.
void ApplyAnswerStyle(const QString &questionType, const AnswerOptions &options,
        const AnswerChecks &checks, const OptionClicked &clicked = {});

// Sets an option button on or off, also when it is the selected one of its exclusive group.
void setOptionSelected(QRadioButton *option, bool selected);

} // namespace vornpro
