#pragma once

#include <QString>
#include <QVariant>

namespace vornpro {

// The program's settings. Values that used to be built in (passwords, web addresses) live
// here with their old values as defaults, so that they can be changed without a new build and
// never appear in code that logs or shows text.
class Settings
{
public:
    static QVariant value(const QString &key, const QVariant &defaultValue);

    static QString questionBankPassword();
    static QString labDataSourcePassword();
};

} // namespace vornpro
