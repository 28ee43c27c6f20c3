#pragma once

#include "labs/catalogue/LabConnection.h"
#include "platform/Error.h"

#include <functional>
#include <memory>

namespace vornpro {

using LabRowVisitor = std::function<bool(const LabRow &)>;

// One operation's connection to the lab database: queries by their catalogue text (with their
// parameters and the keys the reader's rows carry), rows by position, first to last; the
// visitor returns false to end a scan early.
class LabReader
{
public:
    virtual ~LabReader() = default;
    virtual Error scan(const LabQuery &query, const LabRowVisitor &visit) = 0;
};

// Where the console's readers connect. Every operation connects anew and lets go before it
// returns; the engine's rules are tested over rows held in memory.
class LabDatabase
{
public:
    virtual ~LabDatabase() = default;
    virtual Result<std::unique_ptr<LabReader>> connect() = 0;
};

// The lab database behind the registered data source, reached through LabConnection.
class OdbcLabDatabase : public LabDatabase
{
public:
    Result<std::unique_ptr<LabReader>> connect() override;
};

// A number read from a row, for comparing keys without the 16-bit limit that only applies
// where the program keeps a key.
qlonglong labNumber(const QVariant &value);

} // namespace vornpro
