#include "Help.h"

#include "WindowPlace.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace {

QString &currentFile()
{
    static QString name;
    return name;
}

// The file named, looked up in the program's directory without regard to letter case.
QString locate(const QString &name)
{
    const QDir dir(QCoreApplication::applicationDirPath());
    const QStringList entries = dir.entryList(QDir::Files | QDir::Readable);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

// Beside the window that asked for help, leaving its focused control (the input line) in
// sight; when the viewer closes, that window gets the keyboard back.
void besideOwner(QTextBrowser *viewer, QWidget *owner)
{
    if (!owner)
        return;
    QObject::connect(viewer, &QObject::destroyed, owner, [owner] { owner->activateWindow(); });
    QScreen *screen = owner->screen();
    if (!WindowPlace::canPlace() || !screen)
        return;
    QRect keepClear;
    if (QWidget *focused = owner->focusWidget())
        keepClear = QRect(focused->mapToGlobal(QPoint(0, 0)), focused->size());
    viewer->move(WindowPlace::beside(owner->frameGeometry(), viewer->frameGeometry().size(),
                                     screen->availableGeometry(), keepClear));
}

} // namespace

void Help::setHelpFile(const QString &name)
{
    currentFile() = name;
}

QString Help::helpFile()
{
    return currentFile();
}

bool Help::showTopic(const QString &topic)
{
    const QString path = locate(currentFile());
    if (path.isEmpty())
        return false;
    static QPointer<QTextBrowser> viewer;
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setAttribute(Qt::WA_QuitOnClose, false);
        viewer->setOpenExternalLinks(false);
        viewer->resize(640, 560);
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), viewer);
        QObject::connect(escape, &QShortcut::activated, viewer, &QWidget::close);
        besideOwner(viewer, QApplication::activeWindow());
    }
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(topic);
    // The file is HTML whatever its name ends in.
    viewer->setSource(url, QTextDocument::HtmlResource);
    viewer->setWindowTitle(viewer->documentTitle());
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return true;
}
