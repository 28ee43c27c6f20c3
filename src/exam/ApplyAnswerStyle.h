#pragma once

#include <QString>

#include <array>

class QCheckBox;
class QRadioButton;

namespace vornpro {

using AnswerOptions = std::array<QRadioButton *, 4>;
using AnswerChecks = std::array<QCheckBox *, 4>;

// Shows a question's marks as option buttons when its type is exactly "single_answer"
// (case-sensitive), as check boxes otherwise. For a single-answer question each option button
// is set from its check box in the order 1 to 4; a window whose option buttons tick their check
// box when selected therefore keeps the first marked answer, one without keeps the last.
void ApplyAnswerStyle(const QString &questionType, const AnswerOptions &options,
                      const AnswerChecks &checks);

// Sets an option button on or off, also when it is the selected one of its exclusive group.
void setOptionSelected(QRadioButton *option, bool selected);

} // namespace vornpro
