/*
 * Reads the program's settings from an ini file in the user's scope, under the organisation and
 * application names given here; each named getter reads one key and falls back to its own default
 * when the key is absent.
 */
#include "platform/Settings.h"

#include <QSettings>

namespace vornpro {

QVariant Settings::value(const QString &key, const QVariant &defaultValue)
{
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope,
                             QStringLiteral("tessaron"), QStringLiteral("vornpro"));
    return settings.value(key, defaultValue);
}

QString Settings::questionBankPassword()
{
    return value(QStringLiteral("questionBank/password"), QStringLiteral("Morden47")).toString();
}

QString Settings::labDataSourcePassword()
{
    return value(QStringLiteral("labs/dataSourcePassword"), QStringLiteral("Tolva92")).toString();
}

} // namespace vornpro
