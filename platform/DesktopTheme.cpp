#include "DesktopTheme.h"

#include <QByteArray>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>

namespace {

const char *const ThemeVariable = "QT_QPA_PLATFORMTHEME";
// The key of Qt's plug-in (Debian package qt6-xdgdesktopportal-platformtheme).
const char *const PortalTheme = "xdgdesktopportal";
bool FChosen = false;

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

} // namespace

bool chooseLightDesktopTheme()
{
    if (qEnvironmentVariableIsSet(ThemeVariable) || !gtkBasedDesktop())
        return false;
    // Without the desktop's settings Qt asks for no GTK theme, neither itself nor as the
    // portal theme's base.
    QGuiApplication::setDesktopSettingsAware(false);
    if (portalOffered()) {
        qputenv(ThemeVariable, PortalTheme);
        FChosen = true;
    }
    return true;
}

void forgetDesktopThemeChoice()
{
    if (FChosen)
        qunsetenv(ThemeVariable);
    FChosen = false;
}
