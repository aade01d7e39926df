#pragma once

// On GTK-based desktops (GNOME, Xfce, Cinnamon, MATE, Unity, LXDE) Qt would load its GTK 3
// platform theme, and with it GTK, GDK and a software OpenGL: some 65 MB and a fifth of a
// second at every start. Unless the user chose a theme, the game tells Qt not to follow
// the desktop's settings, which keeps that theme out, and takes Qt's xdg-desktop-portal
// theme where the desktop offers the portal, so that file dialogs stay the desktop's own.
// The game sets its own fonts and colours. Call it before the application object exists.
bool chooseLightDesktopTheme();

// Takes back what the choice put into the environment, so that programs started from the
// game see the desktop as it is. Call it once the application object exists.
void forgetDesktopThemeChoice();
