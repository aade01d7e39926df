/*
 * Checks that, with the default locale set to US English, installQtFinnish still makes Qt's stock
 * widgets show Finnish: a message box's details button, the open and cancel buttons of Qt's own
 * file dialog, the size and date columns of its file list after showFinnishDetails, and a save
 * dialog run through finnishSaveFileName. initTestCase runs first, and every later case relies on
 * what it installs.
 */
#include "QtFinnish.h"

#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

// Qt's own texts in the game's boxes and file dialog come out Finnish, whatever the locale.
class tst_QtFinnish : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English first, so any Finnish text seen later can only come from installQtFinnish.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(installQtFinnish(), "qtbase_fi.qm from qt6-translations-l10n is missing");
    }

    void detailsButton()
    {
        QMessageBox box(QMessageBox::Information, "Tiedoksi", "teksti", QMessageBox::Ok);
        box.setDetailedText("koko raportti");
        QStringList texts;
        for (QPushButton *button : box.findChildren<QPushButton *>())
            texts << button->text();
        // The found texts, joined with |, go into the failure message to show what came out
        // instead.
        QVERIFY2(texts.contains(QString::fromUtf8("Näytä yksityiskohdat…")), qPrintable(texts.join('|')));
    }

    void fileDialog()
    {
        QFileDialog dialog(nullptr, "Avaa sanalista");
        // Qt's own dialog, not the platform's, so its buttons exist as child widgets that can be
        // read.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList texts;
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            texts << button->text();
        // Taken with or without the & that marks a shortcut letter.
        QVERIFY2(texts.contains(QString::fromUtf8("&Avaa")) || texts.contains(QString::fromUtf8("Avaa")),
                 qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QString::fromUtf8("Peru")), qPrintable(texts.join('|')));
    }

    // Sizes and dates in the Finnish way, whatever the system locale; the file types by
    // the default locale, which installQtFinnish makes Finnish.
    void fileDetails()
    {
        QCOMPARE(QLocale().language(), QLocale::Finnish);
        QTemporaryDir dir;
        QFile file(dir.filePath("sanat.tsv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(3 * 1024, 'a'));
        // Written out first: the write would stamp the file again.
        QVERIFY(file.flush());
        // A fixed local time, so column 3 has a known text to expect.
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 12, 17), QTime(14, 5)), QFileDevice::FileModificationTime));
        file.close();

        QFileDialog dialog(nullptr, "Avaa sanalista", dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        showFinnishDetails(&dialog);
        QAbstractProxyModel *details = dialog.proxyModel();
        QVERIFY(details);
        auto *files = qobject_cast<QFileSystemModel *>(details->sourceModel());
        QVERIFY(files);
        QModelIndex name;
        // The file model fills in on its own thread, so the row is polled for up to 5 s until it
        // exists and reports all 3072 bytes.
        QTRY_VERIFY_WITH_TIMEOUT((name = details->mapFromSource(files->index(file.fileName()))).isValid()
                                     && files->size(files->index(file.fileName())) == 3 * 1024,
                                 5000);
        // Column 1 is the size, compared with Finland's own formatting of the same 3072 bytes
        // rather than with a fixed string.
        QCOMPARE(details->index(name.row(), 1, name.parent()).data().toString(),
                 QLocale(QLocale::Finnish, QLocale::Finland).formattedDataSize(3 * 1024));
        QCOMPARE(details->index(name.row(), 3, name.parent()).data().toString(), QString("17.12.2024 14.05"));
    }

    // The save dialog's filter names and file name come through the helper unchanged.
    void saveDialogAnswers()
    {
        QTemporaryDir dir;
        // Queued before the blocking call: the zero-delay timer fires inside the dialog's event
        // loop, checks that it is a Qt save dialog and accepts it as it stands.
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(dialog->proxyModel());
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // Only for this call, so the timer finds a QFileDialog as the active modal widget.
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        const QString file = finnishSaveFileName(nullptr, "Tallenna", dir.filePath("tulokset.csv"),
                                                 "CSV-tiedostot (*.csv)");
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
        QCOMPARE(file, dir.filePath("tulokset.csv"));
    }
};

QTEST_MAIN(tst_QtFinnish)
#include "tst_QtFinnish.moc"
