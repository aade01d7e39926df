#include "KLauta.h"
#include "KPalikka.h"
#include "Lautha.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <cstdio>
#include <memory>

// The game window as a native Wayland client: run by wayland-session.sh under a headless
// weston of its own. Its word database and help file lie beside the test program, its
// pictures in a working directory of its own.
class tst_Wayland : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FPictures;
    QString FStartDir;
    std::unique_ptr<TFormTesti> F;

    // A compositor activates the window that holds its seat's keyboard; the headless one has
    // no seat and activates nothing, so the test does it with the one call that still can.
    static void activate(QWidget *window)
    {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }

    static QString besideProgram(const QString &name)
    {
        return QCoreApplication::applicationDirPath() + '/' + name;
    }

    static QTextBrowser *helpViewer()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *browser = qobject_cast<QTextBrowser *>(w); browser && browser->isVisible())
                return browser;
        }
        return nullptr;
    }

    // The block a new game set moving.
    TKPalikka *movingBlock() const
    {
        for (int i = 0; i < TFormTesti::BlockCount; ++i) {
            if (F->AnnaPalikka(i)->Vauhti() > 0)
                return F->AnnaPalikka(i);
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Anything else would test another platform under this test's name.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        const QStringList words = {QString::fromUtf8("äiti"), "kissa", QString::fromUtf8("pöytä"), "vene",
                                   QString::fromUtf8("jäätelö"), "talo", "kirja", QString::fromUtf8("päivä")};
        QVector<QStringList> rows;
        for (int i = 0; i < 40; ++i) {
            const QString &word = words.at(i % words.size());
            rows.append({word, word, word});
        }
        makeWordDb(besideProgram("kelmos.mdb"), "kelmos", rows);
        QFile::remove(besideProgram("kelmos.hlp"));
        QVERIFY(QFile::copy(QStringLiteral(KELMOS_HELP), besideProgram("kelmos.hlp")));
        for (const auto &[name, colour] : {std::pair{"a.bmp", Qt::red}, std::pair{"b.bmp", Qt::blue}}) {
            QImage picture(10, 10, QImage::Format_RGB32);
            picture.fill(colour);
            QVERIFY(picture.save(FPictures.filePath(name), "BMP"));
        }
        FStartDir = QDir::currentPath();
        QDir::setCurrent(FPictures.path());
    }

    void cleanupTestCase()
    {
        F.reset();
        QDir::setCurrent(FStartDir);
        QFile::remove(besideProgram("kelmos.mdb"));
        QFile::remove(besideProgram("kelmos.hlp"));
    }

    void playAWord()
    {
        BoxWatcher boxes;
        F = std::make_unique<TFormTesti>();
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F.get()));
        QVERIFY(F->windowHandle() && F->windowHandle()->handle());
        // A compositor activates the window of the seat's keyboard; the headless one has no
        // seat, so the window is made active here for its F1 and F2 shortcuts.
        activate(F.get());
        QTRY_COMPARE(QApplication::activeWindow(), F.get());

        QTest::keyClick(F->Edit1, Qt::Key_F2);
        TKPalikka *block = movingBlock();
        QVERIFY(block);
        const int start = block->x();
        // Ten ticks of the block's timer at the launch speed.
        QTRY_VERIFY_WITH_TIMEOUT(block->x() >= start + 10 * TFormTesti::LaunchSpeed, 10000);

        const QString word = block->caption();
        QVERIFY(!word.isEmpty());
        // QTest::keyClicks takes ASCII only: each letter goes as its own key, ä as Qt::Key_Adiaeresis.
        for (const QChar letter : word)
            QTest::sendKeyEvent(QTest::Click, F->Edit1, Qt::Key(letter.toUpper().unicode()), QString(letter),
                                Qt::NoModifier);
        QTest::keyClick(F->Edit1, Qt::Key_Return);
        QCOMPARE(F->score(), TFormTesti::PointsPerCharacter * int(word.size()));
        QCOMPARE(F->LabelScore->text(), QString::number(F->score()));
        QCOMPARE(F->Edit1->text(), QString());
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
    }

    void helpOpens()
    {
        QVERIFY(F);
        QTest::keyClick(F->Edit1, Qt::Key_F1);
        QTextBrowser *help = helpViewer();
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QCOMPARE(help->windowTitle(), QString::fromUtf8("Kelmos – ohje"));
        QVERIFY(help->toPlainText().contains(QString::fromUtf8("Sisällys")));
        // Escape is the viewer's shortcut: its window is made active as playAWord's was.
        activate(help);
        QTRY_COMPARE(QApplication::activeWindow(), help);
        QTest::keyClick(help, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!helpViewer(), 5000);
        QVERIFY(F->isVisible());
    }
};

int main(int argc, char **argv)
{
    // Qt ends a program whose platform plug-in is missing: skip with the reason instead.
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    if (platforms.entryList({QStringLiteral("libqwayland-*.so")}).isEmpty()) {
        std::printf("SKIP: Qt's Wayland platform plug-in (package qt6-wayland) is not installed in %s\n",
                    qPrintable(platforms.path()));
        return 77;
    }
    QApplication app(argc, argv);
    tst_Wayland test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Wayland.moc"
