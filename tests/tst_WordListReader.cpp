/*
 * Runs the word-list import over many small files and byte strings, and compares the rows it
 * keeps, the rows it leaves out, its notes and its error with a table. readsLists calls
 * WordImport::check and then WordImport::build on each case from readsLists_data. The built
 * database must hold the expected rows, and both calls must report the same thing. pathOf turns
 * each case into a path: a fixture list, bytes written for the test, or an entry prepared in
 * initTestCase. firstLine and streamsWithLineNumbers drive WordListReader directly over a QBuffer,
 * calling start() once before looping on readNext(). Every test function shares the one temporary
 * directory.
 */
#include "LocalPath.h"
#include "TestSupport.h"
#include "WordImport.h"
#include "WordListReader.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// Word lists as a player brings them: each case a small file (or bytes written for the
// test), the rows the import keeps and what its report says. check() and build() must
// agree, and build() must write exactly the rows kept, in order.
class tst_WordListReader : public QObject
{
    Q_OBJECT

private:
    // Made once for the whole test object, so entries created in initTestCase and the reused
    // out.mdb stay there between cases; initTestCase checks that it is valid before anything is
    // written.
    QTemporaryDir FDir;

    // Picks the path in three ways. A leading '@' names an entry already in FDir, or one that is
    // deliberately absent, such as "@puuttuu.tsv". A null byte array means a list shipped under
    // KELMOS_WORDLISTS. Otherwise the bytes are written under FDir. For example, "quotes.tsv" with
    // bytes becomes FDir/quotes.tsv. A non-null but empty array still writes an empty file.
    QString pathOf(const QString &file, const QByteArray &bytes)
    {
        if (file.startsWith(QLatin1Char('@')))
            return FDir.filePath(file.mid(1)); // made by the test itself
        if (bytes.isNull())
            return QStringLiteral(KELMOS_WORDLISTS "/") + file;
        const QString path = FDir.filePath(file);
        QFile f(path);
        // If the write cannot be opened the path is still returned, so the case then fails on what
        // the import reports rather than here.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    // Joins each stored row's cells with '|' so it compares directly against the table strings,
    // where "kissa|katt|" means an empty third cell; rows stay in the order readWordDb returns
    // them.
    static QStringList rowsIn(const QString &database)
    {
        QStringList rows;
        for (const QStringList &row : readWordDb(database))
            rows << row.join(QLatin1Char('|'));
        return rows;
    }

    // Writes each code unit low byte first. 0xF6 becomes F6 00, and 0xFEFF becomes FF FE, the
    // little-endian byte-order mark. Units go in one at a time, so a lone surrogate such as 0xD800
    // can be written, which a QString encoder would not produce.
    static QByteArray utf16le(std::initializer_list<char16_t> units)
    {
        QByteArray bytes;
        for (const char16_t u : units)
            bytes.append(char(u & 0xFF)).append(char(u >> 8));
        return bytes;
    }

    // Formats each left-out entry as "line: reason", so the expected lists can be written as plain
    // strings like "2: " + noWord.
    static QStringList leftOutLines(const WordImport::Report &report)
    {
        QStringList lines;
        for (const WordImport::LeftOut &left : report.leftOut)
            lines << QStringLiteral("%1: %2").arg(left.line).arg(left.reason);
        return lines;
    }

private slots:
    // Prepares the two '@' entries that readsLists_data relies on: a folder and a word database,
    // both given text-file names.
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        // A directory named like a list, so "a folder" must be told apart by what it is, not by
        // its extension.
        QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("kansio.tsv"))));
        makeWordDb(FDir.filePath(QStringLiteral("tietokanta.txt")), QStringLiteral("kelmos"),
                   {{QStringLiteral("kis\tsa"), QStringLiteral("katt"), QString()},
                    {QStringLiteral(" koira "), QStringLiteral("hund"), QStringLiteral("dog")},
                    {QStringLiteral("koira"), QStringLiteral("hund"), QStringLiteral("dog")}});
    }

    // Each row gives a file, optional bytes, and what check must report. An empty error means the
    // file is readable. readsLists derives the expected exit code from these: 2 with an error, 1
    // if any row is left out, else 0.
    void readsLists_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes"); // written to FILE when not null
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("leftOut");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("error");

        // The result most fixtures should give, so cases that differ only in encoding, line ends
        // or separator share one expectation.
        const QStringList catDog{"kissa|katt|cat", "koira|hund|dog"};
        // Messages used by several rows. oneColumn is a note; noWord and duplicate are left-out
        // reasons that follow a line number.
        const QString oneColumn = QStringLiteral("Listassa on yksi sarake: jokainen sana pelataan kaikilla kolmella kielellä.");
        const QString noWord = QStringLiteral("rivillä ei ole yhtään sanaa");
        const QString duplicate = QStringLiteral("sama rivi on listassa jo aiemmin");

        // These cases vary only the byte-order mark and the line ends, and must all read as the
        // same two rows.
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
        // With a tab separator a quote is an ordinary character, so the tab inside the quotes
        // still splits: the cells are "\"kissa", "katt\"" and "cat".
        QTest::newRow("quote in a tab-separated list is a character")
            << "quotes.tsv" << QByteArray("\"kissa\tkatt\"\tcat\n") << QStringList{"\"kissa|katt\"|cat"}
            << QStringList() << QStringList() << "";
        // Only the line with the unclosed quote is lost; reading resumes and the later koira row
        // is kept.
        QTest::newRow("unclosed quote costs one line")
            << "unclosed-quote.csv" << QByteArray() << QStringList{"koira|hund|dog"}
            << QStringList{"1: lainausmerkki jää sulkematta, joten riviä ei voi lukea"} << QStringList() << "";
        QTest::newRow("header row")
            << "header.csv" << QByteArray() << QStringList{"kissa|katt|cat"} << QStringList()
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (Suomi, Svenska, English); sitä ei pelata."} << "";
        QTest::newRow("header row in another order")
            << "header-reordered.csv" << QByteArray() << QStringList{"kissa|katt|cat"} << QStringList()
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (english, FI, ruotsi); sitä ei pelata."} << "";
        // The header's first cell is empty, so the first column has no language and "x" is
        // dropped. finska fills the first language and engelska the third, giving "kissa||cat".
        // The extra column draws the note for row 2.
        QTest::newRow("header with a gap leaves that column out")
            << "gap.tsv" << QByteArray("\tfinska\tengelska\nx\tkissa\tcat\n") << QStringList{"kissa||cat"}
            << QStringList()
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (finska, engelska); sitä ei pelata.",
                           "Rivillä 2 on enemmän sarakkeita kuin kolme kieltä (suomi, ruotsi, englanti); "
                           "ylimääräiset sarakkeet jätettiin huomiotta."} << "";
        QTest::newRow("one column") << "one-column.csv" << QByteArray()
                                    << QStringList{"kissa|kissa|kissa", "koira|koira|koira"} << QStringList()
                                    << QStringList{oneColumn} << "";
        // Missing cells are padded empty: a two-cell row gets an empty third cell, and the lone
        // "koira" gets two.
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
            << QStringList{"Rivi 1 luettiin otsikoksi: Eläimet (typespeed)", oneColumn} << "";
        QTest::newRow("other scripts and emoji")
            << "scripts.txt" << QByteArray()
            << QStringList{"日本語|日本語|日本語", "привет|привет|привет", "مرحبا|مرحبا|مرحبا"}
            << QStringList{"4: sanassa ”🐱” on kuvamerkki tai emoji (U+1F431), jota ei voi kirjoittaa näppäimistöllä"}
            << QStringList{"Rivi 1 luettiin otsikoksi: Kaomoji ja kirjaimet", oneColumn} << "";
        QTest::newRow("comment line") << "comment.tsv" << QByteArray() << QStringList{"kissa|katt|cat"}
                                      << QStringList() << QStringList{"Yksi kommenttirivi (#) ohitettiin."} << "";
        QTest::newRow("control characters; a tab between words a space")
            << "control.csv" << QByteArray() << QStringList{"kissa|katt|cat", "hyvää päivää|god dag|good day"}
            << QStringList() << QStringList() << "";
        QTest::newRow("zero-width and direction marks")
            << "zero-width.tsv" << QByteArray() << QStringList{"kissa|katt|cat"} << QStringList{"2: " + noWord}
            << QStringList() << "";
        QTest::newRow("joiners between Latin letters")
            << "liitos.tsv" << QByteArray("kis\xe2\x80\x8dsa\tkatt\tcat\nkoira\thund\tdo\xe2\x80\x8cg\n") << catDog
            << QStringList()
            << QStringList{"Rivit 1 ja 2: näkymätön liitosmerkki (ZWJ tai ZWNJ) poistettiin latinalaisten, "
                           "kreikkalaisten tai kyrillisten kirjainten välistä."} << "";
        QTest::newRow("no-break and other spaces")
            << "nbsp.tsv" << QByteArray() << QStringList{"kissa musta|katt svart|black cat"} << QStringList()
            << QStringList() << "";
        // 'y' followed by 0xF6 reads as "yö". The last row has no newline and only two cells, so
        // it is padded to "kissa|katt|".
        QTest::newRow("utf-16 le without a byte-order mark")
            << "ilman-bom.tsv" << utf16le({'y', 0xF6, '\t', 'n', 'a', 't', 't', '\t', 'n', 'i', 'g', 'h', 't', '\n',
                                           'k', 'i', 's', 's', 'a', '\t', 'k', 'a', 't', 't'})
            << QStringList{"yö|natt|night", "kissa|katt|"} << QStringList()
            << QStringList{"Tiedosto luettiin UTF-16-tekstinä, vaikka sen alussa ei ole tavujärjestysmerkkiä (BOM)."}
            << "";
        // The length 34 is given because the literal starts with and contains NULs; without it the
        // array would stop at the first byte and be empty. That is 5 units of "kissa", ';', 4 of
        // "katt", CR, LF and 5 of "koira", two bytes each.
        QTest::newRow("utf-16 be without a byte-order mark")
            << "ilman-bom-be.csv" << QByteArray("\0k\0i\0s\0s\0a\0;\0k\0a\0t\0t\0\r\0\n\0k\0o\0i\0r\0a", 34)
            << QStringList{"kissa|katt|", "koira||"} << QStringList()
            << QStringList{"Tiedosto luettiin UTF-16-tekstinä, vaikka sen alussa ei ole tavujärjestysmerkkiä (BOM)."}
            << "";
        // Length 31 keeps the NUL inside "kis\0sa"; the rows must come out exactly as catDog, with
        // the removal reported as a note rather than a left-out row.
        QTest::newRow("a stray NUL is removed")
            << "nul.tsv" << QByteArray("kis\0sa\tkatt\tcat\nkoira\thund\tdog\n", 31) << catDog << QStringList()
            << QStringList{"Rivi 1: NUL-tavu poistettiin."} << "";
        // The 100 NULs after the final newline form a third line, which the note names; they add
        // no row.
        QTest::newRow("NUL bytes after the text")
            << "nul-loppu.tsv" << QByteArray("kissa\tkatt\tcat\nkoira\thund\tdog\n") + QByteArray(100, '\0')
            << catDog << QStringList() << QStringList{"Rivi 3: NUL-tavut poistettiin."} << "";
        // A BOM, then 'a' with U+0308 combining diaeresis, which must be composed to "ä". The lone
        // 0xD800 inside "katt" is dropped, and nothing is reported for either change.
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
        // Rows 3 and 5 match earlier rows once cleaned and are left out, while "Kissa" differs
        // only in case and is kept.
        QTest::newRow("duplicates after cleaning, case kept")
            << "duplicates.tsv" << QByteArray() << QStringList{"kissa|katt|cat", "koira|hund|dog", "Kissa|katt|cat"}
            << QStringList{"3: " + duplicate, "5: " + duplicate} << QStringList() << "";
        QTest::newRow("line too long to hold")
            << "long-line.tsv" << QByteArray("kissa\tkatt\tcat\n") + QByteArray(70000, 'a') + QByteArray("\nkoira\thund\tdog")
            << catDog << QStringList{"2: rivi on liian pitkä (yli 65536 tavua)"} << QStringList() << "";
        // Reads the database made in initTestCase despite its .txt name.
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
        // Two rows whose cells are all empty, the second with quoted empty cells. Both are left
        // out, so the error counts 2 rows even though the file has text.
        QTest::newRow("every row left out")
            << "all-out.csv" << QByteArray(";;\n\"\";\"\"\n") << QStringList() << QStringList{"1: " + noWord, "2: " + noWord}
            << QStringList() << "Listasta ei voitu ottaa yhtään riviä: kaikki 2 riviä jätettiin pois.";
        // The '@' prefix points at the folder from initTestCase and, in the next row, at a name
        // never created.
        QTest::newRow("a folder") << "@kansio.tsv" << QByteArray() << QStringList() << QStringList()
                                  << QStringList() << "Tämä on kansio, ei sanalista.";
        QTest::newRow("missing") << "@puuttuu.tsv" << QByteArray() << QStringList() << QStringList()
                                 << QStringList() << "Tiedostoa ei ole olemassa.";
    }

    // check and build run on the same path. Building must produce the same report text as
    // checking, and must write the database only when there is no error.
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
        // Exit code rule: an error gives 2, otherwise any left-out row gives 1, and a clean list
        // gives 0.
        QCOMPARE(report.exitCode(), !error.isEmpty() ? 2 : leftOut.isEmpty() ? 0 : 1);

        // Every case reuses one output name, so it is removed first; otherwise a database left by
        // an earlier case would satisfy the exists check for an error case.
        const QString database = FDir.filePath(QStringLiteral("out.mdb"));
        QFile::remove(database);
        const WordImport::Report built = WordImport::build(path, database);
        QCOMPARE(built.text(), report.text());
        QCOMPARE(QFile::exists(database), error.isEmpty());
        if (error.isEmpty())
            QCOMPARE(rowsIn(database), rows);
    }

    // Root can read files whatever their permission bits, so under root the check is handed to
    // runAsOrdinaryUser, and the test skips with its reason or passes or fails by its result.
    void unreadableFile()
    {
        const QString list = QStringLiteral(KELMOS_WORDLISTS "/tab.tsv");
        if (::geteuid() == 0) {
            const OrdinaryUserRun run = runAsOrdinaryUser({list});
            if (!run.skipReason.isEmpty())
                QSKIP(qPrintable(run.skipReason));
            QVERIFY2(run.passed, qPrintable(run.output));
            return;
        }
        const QString path = FDir.filePath(QStringLiteral("lukukielto.tsv"));
        QVERIFY(QFile::copy(ordinaryUserFile(list), path));
        // Empty permissions clear every bit, so opening the copy fails for lack of read
        // permission.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        const WordImport::Report report = WordImport::check(path);
        // Restored before the comparisons, which return early on failure, so the copy is never
        // left without permissions.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(report.exitCode(), 2);
        QCOMPARE(report.error, QStringLiteral("Tiedostoa ei voi avata: sen lukuoikeus puuttuu."));
    }

    // The first line is a title only when it does not look like the words under it;
    // the notes say which it was.
    void firstLine_data()
    {
        // Same columns as readsLists minus left-out and error; every case here must read without a
        // problem on any row.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("notes");

        const QString oneColumn = QStringLiteral("Listassa on yksi sarake: jokainen sana pelataan kaikilla kolmella kielellä.");
        // Builds the expected note for a line read as a title.
        const auto title = [](int line, const QString &text) {
            return QStringLiteral("Rivi %1 luettiin otsikoksi: %2").arg(line).arg(text);
        };
        // Builds the expected note for a first line read as a word because it resembles the rest.
        const auto word = [](int line) {
            return QStringLiteral("Rivi %1 luettiin sanaksi eikä otsikoksi, koska se on samanlainen kuin listan muut sanat.")
                .arg(line);
        };
        // One-column lists play each word in all three languages, so the expected row repeats it:
        // "kissa|kissa|kissa".
        const auto same = [](const QString &w) { return QStringList{w, w, w}.join(QLatin1Char('|')); };

        // Word files test the title guess from case, spaces and punctuation against the lines
        // below.
        QTest::newRow("word file: first word like the rest")
            << "lista.txt" << QByteArray("kissa\nkoira\n") << QStringList{same("kissa"), same("koira")}
            << QStringList{word(1), oneColumn};
        QTest::newRow("word file: capital over lower case")
            << "lista.txt" << QByteArray("Eläimet\nkissa\nkoira\n") << QStringList{same("kissa"), same("koira")}
            << QStringList{title(1, "Eläimet"), oneColumn};
        QTest::newRow("word file: capitals like the rest")
            << "lista.txt" << QByteArray("Kissa\nKoira\nHevonen\n")
            << QStringList{same("Kissa"), same("Koira"), same("Hevonen")} << QStringList{word(1), oneColumn};
        QTest::newRow("word file: all capitals over capitalised")
            << "lista.txt" << QByteArray("ELÄIMET\nKissa\nKoira\n") << QStringList{same("Kissa"), same("Koira")}
            << QStringList{title(1, "ELÄIMET"), oneColumn};
        QTest::newRow("word file: a space over single words")
            << "lista.txt" << QByteArray("viikon sanat\nomena\nluumu\n") << QStringList{same("omena"), same("luumu")}
            << QStringList{title(1, "viikon sanat"), oneColumn};
        QTest::newRow("word file: phrases under a phrase")
            << "lista.txt" << QByteArray("hyvää päivää\nhyvää yötä\nkiitos paljon\n")
            << QStringList{same("hyvää päivää"), same("hyvää yötä"), same("kiitos paljon")}
            << QStringList{word(1), oneColumn};
        QTest::newRow("word file: punctuation")
            << "lista.txt" << QByteArray("sanat:\nkissa\nkoira\n") << QStringList{same("kissa"), same("koira")}
            << QStringList{title(1, "sanat:"), oneColumn};
        // A single line has nothing to compare with, so it is kept as a word.
        QTest::newRow("word file: one line is a word")
            << "lista.txt" << QByteArray("Eläimet\n") << QStringList{same("Eläimet")} << QStringList{word(1), oneColumn};
        QTest::newRow("word file: after blank lines and a comment")
            << "lista.txt" << QByteArray("\n# omat\nEläimet\nkissa\n") << QStringList{same("kissa")}
            << QStringList{title(3, "Eläimet"), oneColumn, "Yksi kommenttirivi (#) ohitettiin."};
        QTest::newRow("word file: letters without capitals")
            << "lista.txt" << QByteArray("日本語\n中国\n") << QStringList{same("日本語"), same("中国")}
            << QStringList{word(1), oneColumn};
        QTest::newRow("one column of another name")
            << "lista.csv" << QByteArray("Eläimet\nkissa\nkoira\n") << QStringList{same("kissa"), same("koira")}
            << QStringList{title(1, "Eläimet"), oneColumn};
        // In a table a one-cell line above full rows is a title and adds no oneColumn note.
        QTest::newRow("table: title above rows")
            << "lista.tsv" << QByteArray("Eläimet\nkissa\tkatt\tcat\nkoira\thund\tdog\n")
            << QStringList{"kissa|katt|cat", "koira|hund|dog"} << QStringList{title(1, "Eläimet")};
        QTest::newRow("table: title with empty cells")
            << "lista.csv" << QByteArray("Eläimet;;\nkissa;katt;cat\nkoira;hund;dog\n")
            << QStringList{"kissa|katt|cat", "koira|hund|dog"} << QStringList{title(1, "Eläimet")};
        // Here a lone first word resembles the rows below, so it is kept and padded to "kissa||".
        QTest::newRow("table: a lone word like the rest is a row")
            << "lista.tsv" << QByteArray("kissa\nkoira\thund\tdog\nhevonen\thäst\thorse\n")
            << QStringList{"kissa||", "koira|hund|dog", "hevonen|häst|horse"} << QStringList();
        QTest::newRow("table: a full first row is a row")
            << "lista.tsv" << QByteArray("Kissa\tKatt\tCat\nkoira\thund\tdog\n")
            << QStringList{"Kissa|Katt|Cat", "koira|hund|dog"} << QStringList();
        // "Suomi" is read as a header naming only the first column, so only the first language is
        // filled and the extra columns draw a note.
        QTest::newRow("table: header row")
            << "lista.tsv" << QByteArray("Suomi\nkissa\tkatt\tcat\nkoira\thund\tdog\n")
            << QStringList{"kissa||", "koira||"}
            << QStringList{"Rivi 1 on sarakkeiden otsikkorivi (Suomi); sitä ei pelata.",
                           "Rivillä 2 on enemmän sarakkeita kuin kolme kieltä (suomi, ruotsi, englanti); "
                           "ylimääräiset sarakkeet jätettiin huomiotta."};
        QTest::newRow("table: title above a header row")
            << "lista.csv" << QByteArray("Eläimet\nsuomi,ruotsi,englanti\nkissa,katt,cat\nkoira,hund,dog\n")
            << QStringList{"kissa|katt|cat", "koira|hund|dog"}
            << QStringList{title(1, "Eläimet"), "Rivi 2 on sarakkeiden otsikkorivi (suomi, ruotsi, englanti); sitä ei pelata."};
    }

    // Drives the reader directly on a QBuffer; the file name is passed alongside because a buffer
    // has none. Reading cells 0 to 2 relies on every row being padded to three cells, as the
    // padded rows in the tables expect.
    void firstLine()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, notes);
        // The buffer reads from the local bytes, which live until the function returns.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        WordListReader reader(&buffer, file);
        QVERIFY(reader.start());
        QStringList read;
        while (reader.readNext()) {
            QCOMPARE(reader.problem(), QString());
            read << QStringList{reader.cells()[0], reader.cells()[1], reader.cells()[2]}.join(QLatin1Char('|'));
        }
        QCOMPARE(read, rows);
        QCOMPARE(reader.notes(), notes);
    }

    // A file whose name is not UTF-8 is found by the bytes of its name.
    void nameNotUtf8()
    {
        // 0xFF and 0xE4 make the name invalid UTF-8. The file is created with POSIX open so the
        // raw bytes reach the file system unchanged.
        const QByteArray path = QFile::encodeName(FDir.path()) + "/lista\xff\xe4.tsv";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        // QTemporaryDir cannot remove a name Qt cannot spell.
        const auto remove = qScopeGuard([&path] { ::unlink(path.constData()); });
        const QByteArray list("kissa\tkatt\tcat\n");
        // The whole list must be written in one call; a short write would leave a different file.
        QCOMPARE(::write(fd, list.constData(), size_t(list.size())), ssize_t(list.size()));
        ::close(fd);
        // The round trip must give back exactly the same bytes, since check and build receive only
        // this QString and must reach the same file.
        const QString name = LocalPath::fromBytes(path);
        QCOMPARE(LocalPath::toBytes(name), path);
        const WordImport::Report report = WordImport::check(name);
        QCOMPARE(report.error, QString());
        QCOMPARE(report.kept, qint64(1));
        const QString database = FDir.filePath(QStringLiteral("nimi.mdb"));
        QCOMPARE(WordImport::build(name, database).exitCode(), 0);
        QCOMPARE(rowsIn(database), QStringList{"kissa|katt|cat"});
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
        // Each number is the line on which a row starts. The blank line yields no row, and the
        // quoted line break stays inside the cell as "talo\nkoti".
        QCOMPARE(lines, (QList<qint64>{1, 3, 5}));
        QCOMPARE(firsts, (QStringList{"kissa", "talo\nkoti", "koira"}));
    }
};

// Runs the tests with a QCoreApplication; the .moc include is needed because the Q_OBJECT class is
// defined in this .cpp.
QTEST_GUILESS_MAIN(tst_WordListReader)
#include "tst_WordListReader.moc"
