/*
 * Reads the help addresses from program settings, with built-in defaults, and loads help texts
 * from Qt resources with placeholders filled in.
 */
#include "shell/HelpTexts.h"

#include "platform/AppInfo.h"
#include "platform/Settings.h"

#include <QFile>

namespace vornpro {

HelpAddresses helpAddresses()
{
    // Each key is read as a string, and its default applies when the setting is absent.
    const auto setting = [](const char *key, const char *defaultValue) {
        return Settings::value(QString::fromLatin1(key), QString::fromLatin1(defaultValue))
                .toString();
    };
    return {QUrl(setting("help/webHelpUrl", "https://tessaron.example/help")),
            QUrl(setting("help/orderingUrl", "https://tessaron.example/order")),
            setting("help/supportMail", "support@tessaron.example"),
            setting("help/feedbackMail", "feedback@tessaron.example")};
}

QString helpText(const QString &name)
{
    // Resource path ":/help/<name>.txt". A missing resource gives an empty string.
    QFile file(QStringLiteral(":/help/%1.txt").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    const HelpAddresses addresses = helpAddresses();
    // Each replace changes every occurrence of its placeholder. Placeholders the file does not
    // contain are left alone.
    text.replace(QStringLiteral("{title}"), appTitle())
            .replace(QStringLiteral("{version}"), versionText())
            .replace(QStringLiteral("{webHelpUrl}"), addresses.webHelp.toString())
            .replace(QStringLiteral("{orderingUrl}"), addresses.ordering.toString())
            .replace(QStringLiteral("{supportEmail}"), addresses.supportMail)
            .replace(QStringLiteral("{feedbackEmail}"), addresses.feedbackMail);
    return text;
}

} // namespace vornpro
