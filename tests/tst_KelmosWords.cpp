/*
 * Runs the kelmos-words program as a child process against small list files in one temporary
 * directory, and checks its exit code, its report text and the database that build leaves behind.
 * initTestCase writes every input once. check and build share one data table, so each row states
 * both what check reports and which rows build must write, joined with '|' by rowsIn. Exit code 0
 * means all rows were kept, 1 means some were left out, and 2 means nothing usable: on 2 the
 * report goes to standard error and build must leave no output file. The remaining slots cover a
 * failed build over an old output, an output that names its own input, an unreadable file, a
 * non-UTF-8 file name and usage errors.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

// The kelmos-words tool as a user runs it: its exit codes, its report, and build writing
// exactly the rows check keeps, or nothing at all.
class tst_KelmosWords : public QObject
{
    Q_OBJECT

private:
    // Holds every input and output; run starts the tool with this as its working directory, so the
    // bare file names in the tests resolve here.
    QTemporaryDir FDir;

    struct Run
    {
        // Stays -1 when the tool does not finish within 30 seconds or does not exit normally, so a
        // hang or crash fails any comparison with an expected code.
        int code = -1;
        QString out;
        QString err;
    };

    Run run(const QStringList &args)
    {
        QProcess p;
        p.setWorkingDirectory(FDir.path());
        p.start(QStringLiteral(KELMOS_WORDS_TOOL), args);
        Run r;
        // On a timeout the default Run comes back with empty output and code -1.
        if (!p.waitForFinished(30000))
            return r;
        // exitCode has meaning only after a normal exit, so a crash is mapped to -1 instead.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(FDir.filePath(name));
        // Truncate makes each file hold exactly the given bytes, even if a file of that name was
        // already there.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QStringList rowsIn(const QString &name)
    {
        QStringList rows;
        // readWordDb yields each row as its fields; joining them with '|' lets the data table
        // write a row as one string such as "kissa|katt|cat".
        for (const QStringList &row : readWordDb(FDir.filePath(name)))
            rows << row.join('|');
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FDir.isValid());
        write(QStringLiteral("puhdas.tsv"), "kissa\tkatt\tcat\nkoira\thund\tdog\n");
        write(QStringLiteral("sotkuinen.csv"), "suomi;ruotsi;englanti\nkissa;katt;cat\n;;\nkissa;katt;cat\n\xe4iti;mor;mother\n");
        // The length is given because the bytes contain NULs, and a plain literal would stop at
        // the first one; that first NUL is the eighth byte, the position the "not text" report
        // names.
        write(QStringLiteral("binaari.tsv"), QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10));
        // The explicit length 31 (15 bytes for the first line, 16 for the second) keeps the NUL
        // inside koira; the report expects the NUL dropped and the row kept.
        write(QStringLiteral("nul.tsv"), QByteArray("kissa\tkatt\tcat\nkoi\0ra\thund\tdog\n", 31));
        // A one-word first line is read as a title, and each later one-column row is expected to
        // fill all three languages.
        write(QStringLiteral("elaimet.txt"), "El\xc3\xa4imet\nkissa\nkoira\n");
    }

    void check_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("rows"); // what build writes
        const QStringList catDog{"kissa|katt|cat", "koira|hund|dog"};
        // Exit 0, with the report on standard output.
        QTest::newRow("clean") << "puhdas.tsv" << 0 << "puhdas.tsv: Kaikki 2 riviä otettiin.\n" << catDog;
        QTest::newRow("rows left out")
            << "sotkuinen.csv" << 1
            << "sotkuinen.csv: 2 riviä otettiin, 2 jätettiin pois.\n"
               "sotkuinen.csv: Rivi 1 on sarakkeiden otsikkorivi (suomi, ruotsi, englanti); sitä ei pelata.\n"
               "sotkuinen.csv: Rivi 5: ei UTF-8-tekstiä, luettiin Windows-1252-merkistönä (Latin-1).\n"
               "sotkuinen.csv:3: rivillä ei ole yhtään sanaa\n"
               "sotkuinen.csv:4: sama rivi on listassa jo aiemmin\n"
            << QStringList{"kissa|katt|cat", "äiti|mor|mother"};
        QTest::newRow("a stray NUL")
            << "nul.tsv" << 0 << "nul.tsv: Kaikki 2 riviä otettiin.\nnul.tsv: Rivi 2: NUL-tavu poistettiin.\n" << catDog;
        QTest::newRow("title line")
            << "elaimet.txt" << 0
            << "elaimet.txt: Kaikki 2 riviä otettiin.\n"
               "elaimet.txt: Rivi 1 luettiin otsikoksi: Eläimet\n"
               "elaimet.txt: Listassa on yksi sarake: jokainen sana pelataan kaikilla kolmella kielellä.\n"
            << QStringList{"kissa|kissa|kissa", "koira|koira|koira"};
        // Exit 2: the report goes to standard error and build must write nothing, so no rows are
        // expected.
        QTest::newRow("not text")
            << "binaari.tsv" << 2
            << "binaari.tsv: Tiedosto ei ole tekstiä: sen alussa on NUL-tavu (tavu 8). Sanalistan pitää olla "
               "tekstitiedosto tai SQLite-sanatietokanta.\n"
            << QStringList();
    }

    void check()
    {
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QString, report);
        const Run r = run({QStringLiteral("check"), file});
        QCOMPARE(r.code, code);
        // Code 2 reports on standard error and every other code on standard output.
        QCOMPARE(code == 2 ? r.err : r.out, report);
    }

    // Reuses check's table, so both slots run over the same files and expectations.
    void build_data() { check_data(); }

    void build()
    {
        QFETCH(QString, file);
        QFETCH(int, code);
        QFETCH(QStringList, rows);
        // Each data row gets its own output, named after its tag with spaces turned into dashes:
        // "rows left out" gives tulos-rows-left-out.mdb.
        const QString out = QStringLiteral("tulos-%1.mdb").arg(QTest::currentDataTag()).replace(' ', '-');
        const Run r = run({QStringLiteral("build"), file, QStringLiteral("-o"), out});
        QCOMPARE(r.code, code);
        // The output file exists exactly when the exit code is not 2.
        QCOMPARE(QFile::exists(FDir.filePath(out)), code != 2);
        if (code != 2)
            QCOMPARE(rowsIn(out), rows);
        // No temporary file is left beside it.
        QCOMPARE(QDir(FDir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden), QStringList());
    }

    void buildWithExitTwoLeavesAnOldDatabase()
    {
        QVERIFY(run({QStringLiteral("build"), QStringLiteral("puhdas.tsv"), QStringLiteral("-o"), QStringLiteral("vanha.mdb")}).code == 0);
        // A build that fails with 2 over an existing output leaves that output as it was, still
        // holding the two rows from puhdas.tsv.
        QCOMPARE(run({QStringLiteral("build"), QStringLiteral("binaari.tsv"), QStringLiteral("-o"), QStringLiteral("vanha.mdb")}).code, 2);
        QCOMPARE(rowsIn(QStringLiteral("vanha.mdb")).size(), 2);
    }

    void neverWritesTheListItReads()
    {
        // "./puhdas.tsv" is a different spelling of the input's own name; the tool must still
        // recognise it as the same file, exit with 2 and leave the file's bytes untouched.
        const Run r = run({QStringLiteral("build"), QStringLiteral("puhdas.tsv"), QStringLiteral("-o"), QStringLiteral("./puhdas.tsv")});
        QCOMPARE(r.code, 2);
        QFile list(FDir.filePath(QStringLiteral("puhdas.tsv")));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(list.readAll(), QByteArray("kissa\tkatt\tcat\nkoira\thund\tdog\n"));
    }

    // Root reads any file, so as root the tool runs as nobody for this case.
    void unreadableFile()
    {
        // The list gets a directory of its own under the base that openTempPath() gives.
        QTemporaryDir open(openTempPath() + QStringLiteral("/kelmos-XXXXXX"));
        // The owner gets rwx and others get r-x, so after the drop to nobody below the file can
        // still be reached, and only the file's own permissions stop the read.
        QVERIFY(QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                       | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QString list = open.filePath(QStringLiteral("lukukielto.tsv"));
        QVERIFY(QFile::copy(FDir.filePath(QStringLiteral("puhdas.tsv")), list));
        // With no permission bits set, an ordinary user's open fails for lack of read permission.
        QVERIFY(QFile::setPermissions(list, QFileDevice::Permissions()));
        QString program = QStringLiteral(KELMOS_WORDS_TOOL);
        QStringList args{QStringLiteral("check"), list};
        if (::geteuid() == 0) {
            program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
            if (program.isEmpty())
                QSKIP("running as root without setpriv to drop to an ordinary user");
            // setpriv switches the real and effective user and group and clears supplementary
            // groups, then runs the tool with the same check arguments.
            args = QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", KELMOS_WORDS_TOOL} + args;
        }
        QProcess p;
        p.start(program, args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 2);
        // The report names the file by the path exactly as it was given on the command line.
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 list + QStringLiteral(": Tiedostoa ei voi avata: sen lukuoikeus puuttuu.\n"));
    }

    // A name whose bytes are not UTF-8 opens like any other and is printed back as given.
    void nameNotUtf8()
    {
        const QByteArray name("sanat\xff.tsv");
        // The path is built as raw bytes so the 0xff byte reaches the file system unchanged.
        const QByteArray path = QFile::encodeName(FDir.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        // QTemporaryDir cannot remove a name Qt cannot spell.
        const auto remove = qScopeGuard([&path] { ::unlink(path.constData()); });
        const QByteArray list("kissa\tkatt\tcat\n");
        QCOMPARE(::write(fd, list.constData(), size_t(list.size())), ssize_t(list.size()));
        ::close(fd);
        // QProcess would pass the name through QString: the shell makes the byte itself.
        QProcess p;
        p.setWorkingDirectory(FDir.path());
        // Under sh -c, the word after the script becomes $0, so exec "$0" runs the tool; printf
        // turns the octal escape \377 into the same byte as the \xff in name.
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" check \"$(printf 'sanat\\377.tsv')\""),
                                            QStringLiteral(KELMOS_WORDS_TOOL)});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.readAllStandardError(), QByteArray());
        // The output is compared as raw bytes, so the report must carry the 0xff byte itself.
        QCOMPARE(p.readAllStandardOutput(), name + QByteArray(": Listan ainoa rivi otettiin.\n"));
        QCOMPARE(p.exitCode(), 0);
    }

    void helpAndUsage()
    {
        // --help exits 0 and prints usage on standard output.
        const Run help = run({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.startsWith(QStringLiteral("Käyttö:")));
        // With no arguments the tool exits 2 and says on standard error what is missing.
        const Run none = run({});
        QCOMPARE(none.code, 2);
        QVERIFY(none.err.startsWith(QStringLiteral("kelmos-words: anna komento")));
        // build without -o also ends with 2, and so does the command word tarkista.
        QCOMPARE(run({QStringLiteral("build"), QStringLiteral("puhdas.tsv")}).code, 2);
        QCOMPARE(run({QStringLiteral("tarkista"), QStringLiteral("puhdas.tsv")}).code, 2);
    }
};

QTEST_GUILESS_MAIN(tst_KelmosWords)
#include "tst_KelmosWords.moc"
