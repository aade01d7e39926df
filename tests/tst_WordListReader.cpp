#include "TestSupport.h"
#include "WordImport.h"
#include "WordListReader.h"

#include <QBuffer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Word lists as a player brings them: each case a small file (or bytes written for the
// test), the rows the import keeps and what its report says. check() and build() must
// agree, and build() must write exactly the rows kept, in order.
class tst_WordListReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FDir;

    QString pathOf(const QString &file, const QByteArray &bytes)
    {
        if (file.startsWith(QLatin1Char('@')))
            return FDir.filePath(file.mid(1)); // made by the test itself
        if (bytes.isNull())
            return QStringLiteral(KELMOS_WORDLISTS "/") + file;
        const QString path = FDir.filePath(file);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    static QStringList rowsIn(const QString &database)
    {
        QStringList rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rows"));
            db.setDatabaseName(database);
            if (db.open()) {
                QSqlQuery q(QStringLiteral("SELECT * FROM kelmos ORDER BY rowid"), db);
                while (q.next())
                    rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}
                                .join(QLatin1Char('|'));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("rows"));
        return rows;
    }

    static QByteArray utf16le(std::initializer_list<char16_t> units)
    {
        QByteArray bytes;
        for (const char16_t u : units)
            bytes.append(char(u & 0xFF)).append(char(u >> 8));
        return bytes;
    }

    static QStringList leftOutLines(const WordImport::Report &report)
    {
        QStringList lines;
        for (const WordImport::LeftOut &left : report.leftOut)
            lines << QStringLiteral("%1: %2").arg(left.line).arg(left.reason);
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("kansio.tsv"))));
        makeWordDb(FDir.filePath(QStringLiteral("tietokanta.txt")), QStringLiteral("kelmos"),
                   {{QStringLiteral("kis\tsa"), QStringLiteral("katt"), QString()},
                    {QStringLiteral(" koira "), QStringLiteral("hund"), QStringLiteral("dog")},
                    {QStringLiteral("koira"), QStringLiteral("hund"), QStringLiteral("dog")}});
    }

    void readsLists_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // written to FILE when not null
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("error");

        const QStringList catDog{"kissa|katt|cat", "koira|hund|dog"};
        const QString oneColumn = QStringLiteral("Listassa on yksi sarake: jokainen sana pelataan kaikilla kolmella kielellä.");
        const QString noWord = QStringLiteral("rivillä ei ole yhtään sanaa");
        const QString duplicate = QStringLiteral("sama rivi on listassa jo aiemmin");

        QTest::newRow("utf-8 byte-order mark") << "bom-utf8.tsv" << QByteArray() << catDog << QStringList() << QStringList() << "";
        QTest::newRow("crlf") << "crlf.tsv" << QByteArray() << catDog << QStringList() << QStringList() << "";
        QTest::newRow("lone cr") << "lone-cr.tsv" << QByteArray() << catDog << QStringList() << QStringList() << "";
        QTest::newRow("latin-1 lines among utf-8")
            << "latin1.tsv" << QByteArray() << QStringList{"käsi|hand|hand", "yö|natt|night", "öljy|ölja|oil €"}
            << QStringList()
            << QStringList{"Rivit 1 ja 3: ei UTF-8-tekstiä, luettiin Windows-1252-merkistönä (Latin-1)."} << "";
        QTest::newRow("utf-16 le") << "utf16le.tsv" << QByteArray() << QStringList{"yö|natt|night", "käsi|hand|hand"}
                                   << QStringList() << QStringList() << "";
        QTest::newRow("utf-16 be, crlf, semicolons")
            << "utf16be.csv" << QByteArray() << QStringList{"yö|natt|night", "käsi|hand|hand"} << QStringList()
            << QStringList() << "";
        QTest::newRow("tab") << "tab.tsv" << QByteArray() << catDog << QStringList() << QStringList() << "";
        QTest::newRow("comma") << "comma.csv" << QByteArray() << catDog << QStringList() << QStringList() << "";
        QTest::newRow("semicolon") << "semicolon.csv" << QByteArray() << catDog << QStringList() << QStringList() << "";
        QTest::newRow("quoted comma") << "quoted-comma.csv" << QByteArray()
                                      << QStringList{"talo, koti|hus|house", "kissa|katt|cat"} << QStringList()
                                      << QStringList() << "";
        QTest::newRow("doubled quote") << "doubled-quote.csv" << QByteArray()
                                       << QStringList{"sanoi \"hei\"|sa ”hej”|said \"hi\""} << QStringList()
                                       << QStringList() << "";
        QTest::newRow("quoted line break") << "quoted-linebreak.csv" << QByteArray()
                                           << QStringList{"hyvää huomenta|god morgon|good morning", "kissa|katt|cat"}
                                           << QStringList() << QStringList() << "";
        QTest::newRow("quote in a tab-separated list is a character")
            << "quotes.tsv" << QByteArray("\"kissa\tkatt\"\tcat\n") << QStringList{"\"kissa|katt\"|cat"}
            << QStringList() << QStringList() << "";
        QTest::newRow("unclosed quote costs one line")
            << "unclosed-quote.csv" << QByteArray() << QStringList{"koira|hund|dog"}
            << QStringList{"1: lainausmerkki jää sulkematta, joten riviä ei voi lukea"} << QStringList() << "";
        QTest::newRow("header row")
            << "header.csv" << QByteArray() << QStringList{"kissa|katt|cat"} << QStringList()
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (Suomi, Svenska, English); sitä ei pelata."} << "";
        QTest::newRow("header row in another order")
            << "header-reordered.csv" << QByteArray() << QStringList{"kissa|katt|cat"} << QStringList()
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (english, FI, ruotsi); sitä ei pelata."} << "";
        QTest::newRow("header with a gap leaves that column out")
            << "gap.tsv" << QByteArray("\tfinska\tengelska\nx\tkissa\tcat\n") << QStringList{"kissa||cat"}
            << QStringList()
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (finska, engelska); sitä ei pelata.",
                           "Rivillä 2 on enemmän sarakkeita kuin kolme kieltä (suomi, ruotsi, englanti); "
                           "ylimääräiset sarakkeet jätettiin huomiotta."} << "";
        QTest::newRow("one column") << "one-column.csv" << QByteArray()
                                    << QStringList{"kissa|kissa|kissa", "koira|koira|koira"} << QStringList()
                                    << QStringList{oneColumn} << "";
        QTest::newRow("two columns, short row padded")
            << "two-columns.tsv" << QByteArray() << QStringList{"kissa|katt|", "koira||"} << QStringList()
            << QStringList() << "";
        QTest::newRow("four columns") << "four-columns.csv" << QByteArray() << catDog << QStringList()
                                      << QStringList{"Rivillä 1 on enemmän sarakkeita kuin kolme kieltä (suomi, "
                                                     "ruotsi, englanti); ylimääräiset sarakkeet jätettiin huomiotta."}
                                      << "";
        QTest::newRow("word file with a title line")
            << "wordfile.txt" << QByteArray() << QStringList{"kissa|kissa|kissa", "koira|koira|koira"}
            << QStringList()
            << QStringList{"Rivi 1 on listan otsikko ”Eläimet (typespeed)”; sitä ei pelata.", oneColumn} << "";
        QTest::newRow("other scripts and emoji")
            << "scripts.txt" << QByteArray()
            << QStringList{"日本語|日本語|日本語", "привет|привет|привет", "🐱|🐱|🐱", "مرحبا|مرحبا|مرحبا"}
            << QStringList()
            << QStringList{"Rivi 1 on listan otsikko ”Kaomoji ja kirjaimet”; sitä ei pelata.", oneColumn} << "";
        QTest::newRow("comment line") << "comment.tsv" << QByteArray() << QStringList{"kissa|katt|cat"}
                                      << QStringList() << QStringList{"Yksi kommenttirivi (#) ohitettiin."} << "";
        QTest::newRow("control characters; a tab between words a space")
            << "control.csv" << QByteArray() << QStringList{"kissa|katt|cat", "hyvää päivää|god dag|good day"}
            << QStringList() << QStringList() << "";
        QTest::newRow("zero-width and direction marks")
            << "zero-width.tsv" << QByteArray() << QStringList{"kissa|katt|cat"} << QStringList{"2: " + noWord}
            << QStringList() << "";
        QTest::newRow("no-break and other spaces")
            << "nbsp.tsv" << QByteArray() << QStringList{"kissa musta|katt svart|black cat"} << QStringList()
            << QStringList() << "";
        QTest::newRow("utf-16: composed, lone surrogate removed")
            << "nfc.tsv" << utf16le({0xFEFF, 'k', 'a', 0x0308, 's', 'i', '\t', 'k', 0xD800, 'a', 't', 't', '\t', 'c', 'a', 't'})
            << QStringList{"käsi|katt|cat"} << QStringList() << QStringList() << "";
        QTest::newRow("empty rows; blank lines said nothing of")
            << "empty-rows.csv" << QByteArray() << catDog << QStringList{"4: " + noWord, "5: " + noWord}
            << QStringList() << "";
        QTest::newRow("too long word, counted in characters")
            << "too-long.tsv" << QByteArray()
            << QStringList{QString(40, QChar(0xE4)) + "|å|ä", QString(40, QChar(0xF6)) + "|x|yz"}
            << QStringList{"1: sana ”lentokonesuihkuturbi…” on liian pitkä: 43 merkkiä, enintään 40 merkkiä sallitaan"}
            << QStringList() << "";
        QTest::newRow("duplicates after cleaning, case kept")
            << "duplicates.tsv" << QByteArray() << QStringList{"kissa|katt|cat", "koira|hund|dog", "Kissa|katt|cat"}
            << QStringList{"3: " + duplicate, "5: " + duplicate} << QStringList() << "";
        QTest::newRow("line too long to hold")
            << "long-line.tsv" << QByteArray("kissa\tkatt\tcat\n") + QByteArray(70000, 'a') + QByteArray("\nkoira\thund\tdog")
            << catDog << QStringList{"2: rivi on liian pitkä (yli 65536 tavua)"} << QStringList() << "";
        QTest::newRow("sqlite file under a text name")
            << "@tietokanta.txt" << QByteArray() << QStringList{"kis sa|katt|", "koira|hund|dog"}
            << QStringList{"3: " + duplicate} << QStringList() << "";

        QTest::newRow("random bytes") << "random.bin" << QByteArray() << QStringList() << QStringList()
                                      << QStringList()
                                      << "Tiedosto ei ole tekstiä: sen alussa on NUL-tavu (tavu 50). Sanalistan "
                                         "pitää olla tekstitiedosto tai SQLite-sanatietokanta.";
        QTest::newRow("empty file") << "empty.tsv" << QByteArray() << QStringList() << QStringList()
                                    << QStringList() << "Tiedosto on tyhjä.";
        QTest::newRow("only a byte-order mark")
            << "bom-only.txt" << QByteArray() << QStringList() << QStringList() << QStringList()
            << "Tiedostossa on vain tavujärjestysmerkki (BOM), ei yhtään riviä.";
        QTest::newRow("only blank lines") << "blank-only.txt" << QByteArray() << QStringList() << QStringList()
                                          << QStringList() << "Tiedostossa on vain tyhjiä rivejä.";
        QTest::newRow("every row left out")
            << "all-out.csv" << QByteArray(";;\n\"\";\"\"\n") << QStringList() << QStringList{"1: " + noWord, "2: " + noWord}
            << QStringList() << "Listasta ei voitu ottaa yhtään riviä: kaikki 2 riviä jätettiin pois.";
        QTest::newRow("a folder") << "@kansio.tsv" << QByteArray() << QStringList() << QStringList()
                                  << QStringList() << "Tämä on kansio, ei sanalista.";
        QTest::newRow("missing") << "@puuttuu.tsv" << QByteArray() << QStringList() << QStringList()
                                 << QStringList() << "Tiedostoa ei ole olemassa.";
    }

    void readsLists()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, leftOut);
        QFETCH(QStringList, notes);
        QFETCH(QString, error);

        const QString path = pathOf(file, bytes);
        const WordImport::Report report = WordImport::check(path);
        QCOMPARE(report.error, error);
        QCOMPARE(report.readable, error.isEmpty());
        QCOMPARE(report.kept, qint64(rows.size()));
        QCOMPARE(leftOutLines(report), leftOut);
        QCOMPARE(report.notes, notes);
        QCOMPARE(report.exitCode(), !error.isEmpty() ? 2 : leftOut.isEmpty() ? 0 : 1);

        const QString database = FDir.filePath(QStringLiteral("out.mdb"));
        QFile::remove(database);
        const WordImport::Report built = WordImport::build(path, database);
        QCOMPARE(built.text(), report.text());
        QCOMPARE(QFile::exists(database), error.isEmpty());
        if (error.isEmpty())
            QCOMPARE(rowsIn(database), rows);
    }

    void unreadableFile()
    {
        if (::geteuid() == 0) {
            const OrdinaryUserRun run = runAsOrdinaryUser();
            if (!run.skipReason.isEmpty())
                QSKIP(qPrintable(run.skipReason));
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        const QString path = FDir.filePath(QStringLiteral("lukukielto.tsv"));
        QVERIFY(QFile::copy(QStringLiteral(KELMOS_WORDLISTS "/tab.tsv"), path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        const WordImport::Report report = WordImport::check(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(report.exitCode(), 2);
        QCOMPARE(report.error, QStringLiteral("Tiedostoa ei voi avata: sen lukuoikeus puuttuu."));
    }

    // The reader pulls rows from any device, a line number with each.
    void streamsWithLineNumbers()
    {
        QByteArray list("kissa;katt;cat\n\n\"talo\nkoti\";hus;house\nkoira;hund;dog\n");
        QBuffer buffer(&list);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        WordListReader reader(&buffer, QStringLiteral("lista.csv"));
        QVERIFY(reader.start());
        QList<qint64> lines;
        QStringList firsts;
        while (reader.readNext()) {
            lines << reader.lineNumber();
            firsts << reader.cells()[0];
        }
        QCOMPARE(lines, (QList<qint64>{1, 3, 5}));
        QCOMPARE(firsts, (QStringList{"kissa", "talo\nkoti", "koira"}));
    }
};

QTEST_GUILESS_MAIN(tst_WordListReader)
#include "tst_WordListReader.moc"
