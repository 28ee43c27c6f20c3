/*
 * Returns the application ID fixed in the build by VORNPRO_APP_ID.
 */
#include "platform/AppInfo.h"

namespace vornpro {

QString appId()
{
    return QStringLiteral(VORNPRO_APP_ID);
}

} // namespace vornpro
