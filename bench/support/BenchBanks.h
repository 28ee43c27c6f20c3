#pragma once

#include "support/TestSupport.h"

namespace benchsupport {

// The generated sample bank, put in write-ahead-log mode: the shipped bank is kept in that
// mode, which changes what reading and writing it cost, so every bank is measured the way a
// user runs it. False when the bank cannot be made or does not take the mode.
inline bool createSampleBankInWalMode(
        const QString &path, const vornpro::test::SampleBankOptions &options = {})
{
    return vornpro::test::createSampleQuestionBank(path, options)
            && vornpro::test::queryValue(path, QStringLiteral("PRAGMA journal_mode = WAL"))
                       .toString()
            == QLatin1String("wal");
}

} // namespace benchsupport
