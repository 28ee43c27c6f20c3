#pragma once

#include "ContentStandards.h"
#include "ExamSource.h"
#include "SourceFile.h"

#include <QString>

namespace vornpro::content {

// Builds a question bank of the program's own layout from content sources: verifies every
// claim, writes the bank under a temporary name beside outPath, draws the exhibits into the
// "exhibits" folder beside it, checks the result with the bank checker (problems are reported
// at the question's source line) and only then puts it in place of outPath. On any problem
// outPath is left as it was.
// Router configurations in exhibits go through the routing suite's parser, and the content must
// meet its standards (when it has any).
bool buildBank(const ContentSource &content, const QString &outPath, Diagnostics &diagnostics,
        const ContentStandards &standards = {});

// Reads the content folder and builds the bank from it.
bool buildBankFromFolder(
        const QString &contentFolder, const QString &outPath, Diagnostics &diagnostics);

} // namespace vornpro::content
