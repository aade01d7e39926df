#include "QtFinnish.h"

#include <QFileDialog>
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
        QVERIFY2(texts.contains(QString::fromUtf8("Näytä yksityiskohdat…")), qPrintable(texts.join('|')));
    }

    void fileDialog()
    {
        QFileDialog dialog(nullptr, "Avaa sanalista");
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        QStringList texts;
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            texts << button->text();
        QVERIFY2(texts.contains(QString::fromUtf8("&Avaa")) || texts.contains(QString::fromUtf8("Avaa")),
                 qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QString::fromUtf8("Peru")), qPrintable(texts.join('|')));
    }
};

QTEST_MAIN(tst_QtFinnish)
#include "tst_QtFinnish.moc"
