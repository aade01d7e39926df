#pragma once

// Header only: kelmos_testsupport does not link the game, and this names its window.

#include "KPalikka.h"
#include "Lautha.h"
#include "TestSupport.h"
#include "Timer.h"
#include "WordLists.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What the tests that play the game window in-process share: the game's database beside the
// test program, its pictures in a working directory of its own, and the window itself.
// A test class derives from QObject first and from this second.
class GameWindowFixture
{
protected:
    QTemporaryDir FPictures;
    QString FStartDir;
    std::unique_ptr<TFormTesti> F;

    // Where the game looks for its own word database.
    static QString dbPath() { return QCoreApplication::applicationDirPath() + "/kelmos.mdb"; }

    // COUNT rows fi0/sv0/en0, fi1/sv1/en1, …: enough words for every block.
    static QVector<QStringList> numberedRows(int count)
    {
        QVector<QStringList> rows;
        for (int i = 0; i < count; ++i)
            rows.append({QString("fi%1").arg(i), QString("sv%1").arg(i), QString("en%1").arg(i)});
        return rows;
    }

    // The game's settings under its own names, in Qt's test folder; false when they would
    // still be the player's own. The caller checks it, so that a failure ends its set-up:
    // QVERIFY2(useTestSettings(), qPrintable(QSettings().fileName())).
    static bool useTestSettings()
    {
        QCoreApplication::setOrganizationName("kelmos");
        QCoreApplication::setApplicationName("sanapeli");
        QStandardPaths::setTestModeEnabled(true);
        return QSettings().fileName().contains("qttest");
    }

    // A 10×10 picture of one colour in the pictures folder; false when it cannot be saved.
    bool addPicture(const QString &name, Qt::GlobalColor color)
    {
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(color);
        return picture.save(FPictures.filePath(name), "BMP");
    }

    // The game takes its pictures from the working directory.
    void enterPictures()
    {
        FStartDir = QDir::currentPath();
        QDir::setCurrent(FPictures.path());
    }

    void leavePictures() { QDir::setCurrent(FStartDir); }

    // A list being read is read to its end and dealt with, its boxes answered.
    void waitForWordList() { QTRY_VERIFY_WITH_TIMEOUT(!F->wordLists()->busy(), 20000); }

    // A new window whose clocks stand still: tests call the handlers themselves.
    void openStillWindow()
    {
        F = std::make_unique<TFormTesti>();
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            F->AnnaPalikka(i)->SetTimerActive(false);
        F->Timer1->setEnabled(false);
    }
};
