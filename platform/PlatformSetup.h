#pragma once

// Choices about how Qt meets the desktop, made before the application object exists and
// only where the user has not made them through Qt's own environment variables.
//
// On GTK-based desktops (GNOME, Xfce, Cinnamon, MATE, Unity, LXDE) Qt would load its GTK 3
// platform theme, and with it GTK, GDK and a software OpenGL: some 65 MB and a fifth of a
// second at every start. The game tells Qt not to follow the desktop's settings, which
// keeps that theme out, and takes Qt's xdg-desktop-portal theme where the desktop offers
// the portal, so that file dialogs stay the desktop's own. The game sets its own fonts
// and colours.
//
// On X11 Qt hands window contents to the server through shared memory and then waits for
// the server to be done with it, a round trip for every repaint. The game repaints a few
// thin strips ten times a second, which go through the connection more cheaply.
void preparePlatform();

// Takes back what preparePlatform() put into the environment, so that programs started
// from the game see the desktop as it is. Call it once the application object exists.
void forgetPlatformChoices();
