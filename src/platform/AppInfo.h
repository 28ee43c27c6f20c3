#pragma once

#include <QString>

namespace vornpro {

// The application title: caption of the main window and default title of every message box.
inline QString appTitle()
{
    return QStringLiteral("Tessaron");
}

// "Version 3.0.0", from the version numbers set once in the build.
inline QString versionText()
{
    return QStringLiteral("Version %1.%2.%3")
            .arg(VORNPRO_VERSION_MAJOR)
            .arg(VORNPRO_VERSION_MINOR)
            .arg(VORNPRO_VERSION_PATCH);
}

// The application's ID, set once in the build: the name of its desktop entry and icon and the ID
// of its metainfo, by which desktops tie the running windows to the entry.
QString appId();

} // namespace vornpro
