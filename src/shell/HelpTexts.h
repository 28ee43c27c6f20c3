#pragma once

#include <QString>
#include <QUrl>

namespace vornpro {

// The web and mail addresses the help texts and links name. They are settings of the program,
// so that a publisher can point them at its own pages without a new build.
struct HelpAddresses
{
    QUrl webHelp;
    QUrl ordering;
    QString supportMail;
    QString feedbackMail;
};

HelpAddresses helpAddresses();

// The fixed text of a help window ("navigation", "certification", "readme", "ordering"), with
// the program's title, version and addresses filled in; empty for an unknown name.
QString helpText(const QString &name);

} // namespace vornpro
