#include "PlatformSetup.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>

namespace {

const char *const ThemeVariable = "QT_QPA_PLATFORMTHEME";
// The key of Qt's plug-in (Debian package qt6-xdgdesktopportal-platformtheme).
const char *const PortalTheme = "xdgdesktopportal";
const char *const NoSharedMemoryVariable = "QT_XCB_NO_MITSHM";
QList<const char *> FSet;

bool gtkBasedDesktop()
{
    const QList<QByteArray> gtkBased = {"GNOME", "X-CINNAMON", "CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    const QList<QByteArray> names = qgetenv("XDG_CURRENT_DESKTOP").toUpper().split(':');
    for (const QByteArray &name : names) {
        if (gtkBased.contains(name))
            return true;
    }
    return qEnvironmentVariableIsSet("GNOME_DESKTOP_SESSION_ID");
}

// The portal answers on the session bus, started on demand from its service file.
bool portalOffered()
{
    if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QByteArray dirs = qgetenv("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = "/usr/local/share:/usr/share";
    for (const QByteArray &dir : dirs.split(':')) {
        if (!dir.isEmpty()
            && QFileInfo::exists(QString::fromLocal8Bit(dir) + "/dbus-1/services/org.freedesktop.portal.Desktop.service"))
            return true;
    }
    return false;
}

void setUnlessSet(const char *variable, const char *value)
{
    if (qEnvironmentVariableIsSet(variable))
        return;
    qputenv(variable, value);
    FSet.append(variable);
}

} // namespace

void preparePlatform()
{
    setUnlessSet(NoSharedMemoryVariable, "1");
    if (qEnvironmentVariableIsSet(ThemeVariable) || !gtkBasedDesktop())
        return;
    // Without the desktop's settings Qt asks for no GTK theme, neither itself nor as the
    // portal theme's base.
    QGuiApplication::setDesktopSettingsAware(false);
    if (portalOffered())
        setUnlessSet(ThemeVariable, PortalTheme);
}

void forgetPlatformChoices()
{
    for (const char *variable : std::as_const(FSet))
        qunsetenv(variable);
    FSet.clear();
}
