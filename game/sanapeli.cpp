// Start-up of the game program: the help file, the main window with its first game
// state, the hidden about window, then the event loop until the main window closes.

#include "Application.h"
#include "CaretRest.h"
#include "Dialogs.h"
#include "FormFonts.h"
#include "Help.h"
#include "KelAbout.h"
#include "KelmosError.h"
#include "Lautha.h"
#include "LocalPath.h"
#include "PlatformSetup.h"
#include "QtFinnish.h"
#include "TerminationSignals.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>

#include <memory>

namespace {

// The word list named on the command line, absolute, by the bytes the system gave: Qt's
// own arguments turn a name that is not UTF-8 into U+FFFD, which names no file.
QString commandLineFile(int argc, char **argv, const QString &argument)
{
    if (argument.isEmpty())
        return QString();
    QString name = argument;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (QString::fromLocal8Bit(bytes) == argument) {
            name = LocalPath::fromBytes(bytes);
            break;
        }
    }
    return QDir::isAbsolutePath(name) ? QDir::cleanPath(name) : QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + name);
}

} // namespace

int main(int argc, char **argv)
{
    preparePlatform();
    Application app(argc, argv);
    forgetPlatformChoices();
    // The player's settings and imported word lists live under these names.
    app.setOrganizationName(QStringLiteral("kelmos"));
    app.setApplicationName(QStringLiteral("sanapeli"));
    // Lets the desktop match the window to its menu entry and icon.
    app.setDesktopFileName(QStringLiteral("io.github.kelmos.Kelmos"));
    QIcon icon;
    for (const char *size : {"32", "64", "128"})
        icon.addFile(QStringLiteral(":/kelmos/kelmos-%1.png").arg(QLatin1String(size)));
    app.setWindowIcon(icon);
    // A system without a default sans face would give menus and boxes a monospaced one.
    QFont font = QApplication::font();
    font.setFamilies({QString::fromLatin1(WindowFace)});
    QApplication::setFont(font);
    const CaretRest caretRest;
    installQtFinnish();

    // sanapeli FILE plays the word list FILE in this run.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelmos, sanojen kirjoituspeli."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("TIEDOSTO"),
        QStringLiteral("Sanalista, jonka sanoilla pelataan tällä kertaa: sarkaimin tai pilkuin "
                       "eroteltu teksti, sanatiedosto tai SQLite-sanatietokanta."),
        QStringLiteral("[TIEDOSTO]"));
    parser.process(app);
    const QString wordList = commandLineFile(argc, argv, parser.positionalArguments().value(0));

    try {
        Help::setHelpFile(QStringLiteral("Kelmos.hlp"));
        auto formTesti = std::make_unique<TFormTesti>(nullptr, wordList);
        FormTesti = formTesti.get();
        formTesti->show();
        // A desktop logging out or a kill ends the game as Exit does.
        const TerminationSignals termination(formTesti.get());
        auto formAbout = std::make_unique<TFormAboutKelmos>();
        FormAboutKelmos = formAbout.get();
        const int code = app.exec();
        FormAboutKelmos = nullptr;
        FormTesti = nullptr;
        return code;
    } catch (const KelmosError &e) {
        ShowErrorBox(e.text());
    } catch (const std::exception &e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
