#include "DataFolder.h"
#include "GamePause.h"
#include "GameResults.h"
#include "GameWindowFixture.h"
#include "ImportJob.h"
#include "KLauta.h"
#include "KPalikka.h"
#include "KelmosError.h"
#include "Lautha.h"
#include "LocalPath.h"
#include "ResultsStore.h"
#include "SqliteDatabase.h"
#include "TerminationSignals.h"
#include "TestSupport.h"
#include "Timer.h"
#include "WordImport.h"
#include "WordLists.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <memory>

// The game window with word lists of the player's own: the game's own database beside the
// test program, the lists in a folder of their own, settings and imported lists in Qt's
// test-mode folders.
class tst_WordLists : public QObject, private GameWindowFixture
{
    Q_OBJECT

private:
    QTemporaryDir FLists;

    // The game's own word database, beside the test program.
    static QString builtIn() { return dbPath(); }
    QString list(const QString &name) const { return FLists.filePath(name); }

    static void makeWords(const QString &path, const QString &stem, int rows = 30, const QString &table = "kelmos")
    {
        QVector<QStringList> words;
        for (int i = 0; i < rows; ++i)
            words.append({QString("%1%2").arg(stem).arg(i), QString("sv%1").arg(i), QString("en%1").arg(i)});
        makeWordDb(path, table, words);
    }

    // A word table whose cells are the bytes given, stored as text unchecked; a null array is NULL.
    static void makeRawWords(const QString &path, const QVector<QList<QByteArray>> &rows)
    {
        QFile::remove(path);
        SqliteDatabase db;
        QVERIFY(db.open(path, SqliteDatabase::Create));
        QVERIFY(db.exec("CREATE TABLE kelmos (suomi TEXT, ruotsi TEXT, englanti TEXT)"));
        SqliteStatement insert =
            db.prepare("INSERT INTO kelmos VALUES (CAST(?1 AS TEXT), CAST(?2 AS TEXT), CAST(?3 AS TEXT))");
        for (const QList<QByteArray> &row : rows) {
            for (int i = 0; i < 3; ++i) {
                if (row.at(i).isNull())
                    insert.bindNull(i + 1);
                else
                    insert.bindBlob(i + 1, row.at(i));
            }
            QVERIFY(insert.run());
        }
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    void start(const QString &wordList = QString())
    {
        F.reset();
        F = std::make_unique<TFormTesti>(nullptr, wordList);
        // Block timers stay out of the way: tests call the handlers themselves.
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            F->AnnaPalikka(i)->SetTimerActive(false);
        // A list named or remembered opens once the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(!F->wordLists()->waiting(), 20000);
        F->Timer1->setEnabled(false);
    }

    // A list opened as the player opens it, read and dealt with.
    void openList(const QString &file)
    {
        F->openWordList(file);
        waitForWordList();
    }

    QStringList words() const
    {
        QStringList all;
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            all << F->AnnaPalikka(i)->caption();
        return all;
    }

    static QStringList expected(const QString &stem, int from = 0)
    {
        QStringList all;
        for (int i = from; i < from + TFormTesti::BlockCount; ++i)
            all << QString("%1%2").arg(stem).arg(i);
        return all;
    }

    QVector<int> speeds() const
    {
        QVector<int> all;
        for (int i = 0; i < TFormTesti::BlockCount; ++i)
            all << F->AnnaPalikka(i)->Vauhti();
        return all;
    }

    void type(const QString &text)
    {
        F->Edit1->setText(text);
        QTest::keyClick(F->Edit1, Qt::Key_Return);
    }

    static QByteArray fingerprint(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
               + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs).toUtf8();
    }

    // What the box about a list read otherwise than written says: the report's summary
    // and what the reading decided.
    static QString reportBox(const QString &file)
    {
        const WordImport::Report report = WordImport::check(file);
        return (QStringList({report.summary()}) + report.notes).join('\n');
    }

    static bool unfinishedFiles()
    {
        const QStringList names = importFiles();
        return std::any_of(names.begin(), names.end(), [](const QString &name) { return name.endsWith(".part"); });
    }

    // Block I reaches the right edge.
    void miss(int i)
    {
        TKPalikka *b = F->AnnaPalikka(i);
        b->move(F->KLauta1->width() - b->width(), b->y());
        b->KelmosTimer();
    }

    static QString remembered() { return QSettings().value(WordLists::SettingsKey).toString(); }

    // The languages offered, as "fi sv en" with a dash for each greyed-out one, in both menus.
    QString offered() const
    {
        const char *const names[] = {"fi", "sv", "en"};
        const QList<QAction *> shown = {F->Suomi1, F->Svenska1, F->English1};
        const QList<QAction *> answers = {F->Suomi2, F->Svenska2, F->English2};
        QStringList all;
        for (int i = 0; i < 3; ++i) {
            if (shown.at(i)->isEnabled() != answers.at(i)->isEnabled())
                return QString("the menus differ at %1").arg(names[i]);
            all << (shown.at(i)->isEnabled() ? names[i] : "-");
        }
        return all.join(' ');
    }

    // A list long enough to be read on its thread for a while.
    QString bigList(int rows)
    {
        const QString file = list(QString("iso%1.tsv").arg(rows));
        if (!QFile::exists(file)) {
            QByteArray text;
            for (int i = 0; i < rows; ++i)
                text += QString("iso%1\tord%1\tword%1\n").arg(i).toUtf8();
            writeFile(file, text);
        }
        return file;
    }

    static QString copyOf(const QString &file) { return DataFolder(WordLists::dataDir()).copyOf(file); }

    // What the import left in the data folder; the results beside it are not its own.
    static QStringList importFiles()
    {
        QStringList names = QDir(WordLists::dataDir()).entryList(QDir::Files | QDir::Hidden);
        names.removeIf([](const QString &name) { return name.startsWith("tulokset.sqlite"); });
        return names;
    }

    // The menu shows the list in play: the game's own words ticked, or the list's file name.
    void shows(const QString &name)
    {
        QCOMPARE(F->BuiltIn1->isChecked(), name.isEmpty());
        QCOMPARE(F->ListName1->isVisible(), !name.isEmpty());
        if (!name.isEmpty()) {
            QCOMPARE(F->ListName1->text(), name);
            QVERIFY(F->ListName1->isChecked() && !F->ListName1->isEnabled());
        }
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName("kelmos");
        QCoreApplication::setApplicationName("tst_WordLists");
        QVERIFY(QSettings().fileName().contains(".qttest"));
        QVERIFY(WordLists::dataDir().contains(".qttest"));
        QVERIFY(addPicture("a.bmp", Qt::red));
        enterPictures();
    }

    void init()
    {
        makeWords(builtIn(), "fi");
        makeWords(list("omat.mdb"), "oma");
        QSettings().clear();
        QDir(WordLists::dataDir()).removeRecursively();
    }

    void cleanup() { F.reset(); }

    void cleanupTestCase()
    {
        leavePictures();
        QFile::remove(builtIn());
        QSettings().clear();
        QDir(WordLists::dataDir()).removeRecursively();
    }

    void fileMenu()
    {
        BoxWatcher boxes;
        start();
        QList<QAction *> items = F->File1->actions();
        // The results' two items are tested with the results.
        items.removeOne(F->results()->practiseAction());
        items.removeOne(F->results()->resultsAction());
        QCOMPARE(items.size(), 7);
        QCOMPARE(items.at(0), F->New1);
        QCOMPARE(items.at(1), F->OpenList1);
        QCOMPARE(items.at(2), F->BuiltIn1);
        QCOMPARE(items.at(3), F->ListName1);
        QVERIFY(items.at(4)->isSeparator());
        QCOMPARE(items.at(5), F->Exit1);
        QCOMPARE(items.at(6), F->Exit2);
        QCOMPARE(F->OpenList1->text(), QString::fromUtf8("&Open word list…"));
        QCOMPARE(F->OpenList1->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(F->BuiltIn1->text(), QString("&Built-in words"));
        shows(QString());
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(words(), expected("fi"));

        // Ctrl+O with the menu closed asks for a file, starting in the home folder.
        QStringList asked;
        F->wordLists()->askFile = [&](QWidget *, const QString &folder) {
            asked << folder;
            return QString();
        };
        F->show();
        F->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(F.get()));
        QTest::keyClick(F->Edit1, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, QStringList({QDir::homePath()}));
        // Cancelled: nothing changes.
        QCOMPARE(words(), expected("fi"));
        QCOMPARE(speeds(), QVector<int>(10, 0));
        QVERIFY(remembered().isEmpty());
    }

    // Opening a list starts a new game with its words, and the choice is remembered.
    void openThroughTheDialog()
    {
        BoxWatcher boxes;
        start();
        QStringList asked;
        F->wordLists()->askFile = [&](QWidget *, const QString &folder) {
            asked << folder;
            return list("omat.mdb");
        };
        F->OpenList1->trigger();
        waitForWordList();
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(words(), expected("oma"));
        QCOMPARE(speeds().count(2), 1);
        QCOMPARE(speeds().count(0), 9);
        QCOMPARE(F->score(), 0);
        shows("omat.mdb");
        QCOMPARE(remembered(), list("omat.mdb"));
        QCOMPARE(F->wordLists()->file(), list("omat.mdb"));
        type("oma3");
        QCOMPARE(F->score(), 44);
        QCOMPARE(F->AnnaPalikka(3)->caption(), QString("oma10"));
        // The next dialog starts where the list is.
        F->OpenList1->trigger();
        QCOMPARE(asked.last(), FLists.path());
        // A file name is shown as it is, not as an access key.
        QVERIFY(QFile::copy(list("omat.mdb"), list("sinä & minä.mdb")));
        openList(list("sinä & minä.mdb"));
        shows(QString::fromUtf8("sinä && minä.mdb"));
    }

    void choiceSurvivesARestart()
    {
        BoxWatcher boxes;
        start();
        openList(list("omat.mdb"));
        start();
        QCOMPARE(words(), expected("oma"));
        shows("omat.mdb");
        // Idle as at every start: nothing moves until a new game.
        QCOMPARE(speeds(), QVector<int>(10, 0));
        QVERIFY(boxes.boxes.isEmpty());
    }

    void removedListSaidOnce()
    {
        makeWords(list("pois.mdb"), "pois");
        start();
        openList(list("pois.mdb"));
        QCOMPARE(remembered(), list("pois.mdb"));
        F.reset();
        // Forgotten only when the game's copy has gone with it.
        QVERIFY(QFile::remove(list("pois.mdb")));
        QVERIFY(QFile::remove(copyOf(list("pois.mdb"))));
        BoxWatcher boxes;
        start();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes.at(0).text,
                 QString::fromUtf8("Edellisellä kerralla avattua sanalistaa ei enää löydy:\n%1\n"
                                   "Peli käyttää omia sanojaan.")
                     .arg(QDir::toNativeSeparators(list("pois.mdb"))));
        QCOMPARE(words(), expected("fi"));
        shows(QString());
        QVERIFY(remembered().isEmpty());
        start();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(words(), expected("fi"));
    }

    // A list that cannot be played is refused with a box, and the game keeps its words.
    void unusableList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("folder") << "folder";
        QTest::newRow("binary") << "binary";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("other table") << "othertable";
        QTest::newRow("two columns") << "twocolumns";
        QTest::newRow("no rows") << "norows";
        QTest::newRow("only blank rows") << "blankrows";
        QTest::newRow("damaged") << "damaged";
    }
    void unusableList()
    {
        QFETCH(QString, kind);
        const QString file = list(kind + ".mdb");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == "binary") {
            QByteArray bytes;
            for (int i = 0; i < 600; ++i)
                bytes.append(char((i * 37 + 11) % 256));
            writeFile(file, bytes);
        } else if (kind == "empty") {
            writeFile(file, QByteArray());
        } else if (kind == "othertable") {
            makeWords(file, "x", 5, "sanat");
        } else if (kind == "twocolumns") {
            makeWordDb(file, "kelmos", {{"yksi", "ett"}, {"kaksi", "två"}}, 2);
        } else if (kind == "norows") {
            makeWords(file, "x", 0);
        } else if (kind == "blankrows") {
            makeWordDb(file, "kelmos", {{"", " ", ""}, {QString(), QString(), QString()}});
        } else if (kind == "damaged") {
            writeFile(file, QByteArray("SQLite format 3\0", 16) + QByteArray(300, 'Z'));
        }
        start();
        F->New1Click();
        const QStringList before = words();
        const QVector<int> moving = speeds();
        BoxWatcher boxes;
        openList(file);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Warning);
        const QStringList lines = boxes.boxes.at(0).text.split('\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.at(0), QString::fromUtf8("Sanalistaa ”%1.mdb” ei voi käyttää.").arg(kind));
        QVERIFY2(lines.at(1).size() > 10 && lines.at(1).endsWith('.'), qPrintable(lines.at(1)));
        QCOMPARE(lines.at(2), QString::fromUtf8("Pelissä ovat yhä entiset sanat."));
        // The game goes on with the words it had.
        QCOMPARE(words(), before);
        QCOMPARE(speeds(), moving);
        shows(QString());
        QVERIFY(remembered().isEmpty());
        type(before.at(4));
        QCOMPARE(F->score(), 11 * int(before.at(4).size()));
        QCOMPARE(F->AnnaPalikka(4)->caption(), QString("fi20"));
    }

    void backToTheBuiltInWords()
    {
        BoxWatcher boxes;
        start();
        openList(list("omat.mdb"));
        F->BuiltIn1->trigger();
        // The game's own table opens afresh: its words from the first row.
        QCOMPARE(words(), expected("fi"));
        QCOMPARE(speeds().count(2), 1);
        shows(QString());
        QVERIFY(remembered().isEmpty());
        // Chosen again while in play: the mark stays and the game goes on untouched.
        const QVector<int> moving = speeds();
        F->BuiltIn1->trigger();
        shows(QString());
        QCOMPARE(words(), expected("fi"));
        QCOMPARE(speeds(), moving);
        QVERIFY(boxes.boxes.isEmpty());
        start();
        QCOMPARE(words(), expected("fi"));
    }

    void builtInWordsGone()
    {
        start();
        openList(list("omat.mdb"));
        QVERIFY(QFile::remove(builtIn()));
        BoxWatcher boxes;
        F->BuiltIn1->trigger();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).text,
                 QString::fromUtf8("Pelin omia sanoja ei voi avata.\nTiedostoa ei löydy.\n"
                                   "Pelissä ovat yhä entiset sanat."));
        shows("omat.mdb");
        QCOMPARE(remembered(), list("omat.mdb"));
        QCOMPARE(words(), expected("oma"));
    }

    // sanapeli FILE: the list plays in this run and is not remembered.
    void listForThisRun()
    {
        makeWords(list("kerran.mdb"), "kerran");
        BoxWatcher boxes;
        start();
        openList(list("omat.mdb"));
        start(list("kerran.mdb"));
        QCOMPARE(words(), expected("kerran"));
        shows("kerran.mdb");
        QCOMPARE(remembered(), list("omat.mdb"));
        start();
        QCOMPARE(words(), expected("oma"));
        QVERIFY(boxes.boxes.isEmpty());
    }

    // A name that is not UTF-8 reaches its file: the command line gives the name's bytes.
    void listForThisRunNamedNotUtf8()
    {
        const QByteArray name = QFile::encodeName(FLists.path()) + "/lista\xe4.tsv";
        const QByteArray words("kissa\tkatt\tcat\n");
        std::FILE *f = std::fopen(name.constData(), "wb");
        QVERIFY(f);
        QCOMPARE(std::fwrite(words.constData(), 1, size_t(words.size()), f), size_t(words.size()));
        std::fclose(f);
        BoxWatcher boxes;
        start(LocalPath::fromBytes(name));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(this->words().first(), QString("kissa"));
    }

    // The list takes the board's place before the table opens: the game's own database
    // is not even looked at.
    void listForThisRunWithoutBuiltInWords()
    {
        QVERIFY(QFile::remove(builtIn()));
        BoxWatcher boxes;
        start(list("omat.mdb"));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(words(), expected("oma"));
    }

    void unusableListForThisRun()
    {
        BoxWatcher boxes;
        start(list("puuttuu.tsv"));
        QCOMPARE(boxes.boxes.size(), 1);
        const QStringList lines = boxes.boxes.at(0).text.split('\n');
        QCOMPARE(lines.first(), QString::fromUtf8("Sanalistaa ”puuttuu.tsv” ei voi käyttää."));
        QCOMPARE(lines.last(), QString::fromUtf8("Peli käyttää omia sanojaan."));
        QCOMPARE(words(), expected("fi"));
        shows(QString());
    }

    // The game's own words that cannot be opened: the first box tells which file, what is
    // wrong and what to do, in Finnish and without the program folder's path.
    void builtInWordsCannotOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "tiedostoa ei löydy";
        QTest::newRow("folder") << "folder" << "se on kansio eikä tiedosto";
        QTest::newRow("not SQLite") << "text" << "se ei ole sanatietokanta";
        QTest::newRow("no table") << "othertable" << "siinä ei ole sanataulua ”kelmos”";
        QTest::newRow("damaged") << "damaged" << "tiedosto on vioittunut";
    }
    void builtInWordsCannotOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFile::remove(builtIn());
        if (kind == "folder")
            QVERIFY(QDir().mkpath(builtIn()));
        else if (kind == "text")
            writeFile(builtIn(), "kissa\tkatt\tcat\n");
        else if (kind == "othertable")
            makeWords(builtIn(), "x", 5, "sanat");
        else if (kind == "damaged")
            writeFile(builtIn(), QByteArray("SQLite format 3\0", 16) + QByteArray(300, 'Z'));
        BoxWatcher boxes;
        start();
        QDir(builtIn()).removeRecursively();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Critical);
        QCOMPARE(boxes.boxes.at(0).text,
                 QString::fromUtf8("Pelin sanoja ei voi avata tiedostosta ”kelmos.mdb”: %1.\n"
                                   "Voit avata oman sanalistan File-valikosta (Open word list…) "
                                   "tai asentaa pelin uudelleen.")
                     .arg(reason));
        // The error path after it is the same as ever: no reset ran, the window is there.
        QCOMPARE(F->scoreLimit(), 0);
        // A list of the player's own plays from there.
        makeWords(builtIn(), "fi");
        openList(list("omat.mdb"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(words(), expected("oma", 10));
        QCOMPARE(F->scoreLimit(), 20);
        type("oma12");
        QCOMPARE(F->score(), 55);
    }

    // A file outside the program folder is named by its full path.
    void fullPathOutsideTheProgramFolder_data()
    {
        QTest::addColumn<QString>("dbName");
        QTest::addColumn<QString>("shown");
        QTest::newRow("beside the program") << "puuttuu.mdb" << "puuttuu.mdb";
        QTest::newRow("in a subfolder") << "data/puuttuu.mdb" << "data/puuttuu.mdb";
        QTest::newRow("above the program") << "../puuttuu.mdb"
                                           << QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../puuttuu.mdb");
        QTest::newRow("absolute") << "/nowhere/puuttuu.mdb" << "/nowhere/puuttuu.mdb";
    }
    void fullPathOutsideTheProgramFolder()
    {
        QFETCH(QString, dbName);
        QFETCH(QString, shown);
        TKLauta board;
        board.SetDbName(dbName);
        board.SetKTableName("kelmos");
        try {
            board.SetTableActive(true);
            QFAIL("opened");
        } catch (const KelmosError &e) {
            QVERIFY2(e.text().startsWith(QString::fromUtf8("Pelin sanoja ei voi avata tiedostosta ”%1”: ")
                                             .arg(QDir::toNativeSeparators(shown))),
                     qPrintable(e.text()));
        }
    }

    void emptyBuiltInWords()
    {
        makeWords(builtIn(), "fi", 0);
        BoxWatcher boxes;
        start();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Warning);
        QCOMPARE(boxes.boxes.at(0).text,
                 QString::fromUtf8("Sanatiedostossa ”kelmos.mdb” ei ole yhtään sanaa, joten palikat jäävät "
                                   "tyhjiksi.\nVoit avata oman sanalistan File-valikosta (Open word list…)."));
        // Play goes on behind it as ever, with empty words and no further box.
        QCOMPARE(words(), QStringList(10, QString()));
        F->New1Click();
        QCOMPARE(speeds().count(2), 1);
        type("");
        QCOMPARE(F->score(), 0);
        QCOMPARE(boxes.boxes.size(), 1);
    }

    // A text list: its words play, a clean one opens without a box, and the list file
    // itself is only read.
    void cleanTextList()
    {
        const QByteArray text = "suomi\truotsi\tenglanti\r\n"
                                "p\xc3\xb6yt\xc3\xa4\tbord\ttable\r\n"
                                "\xc3\xa4iti\tmor\tmother\r\n"
                                "y\xc3\xb6\tnatt\tnight\r\n"
                                "j\xc3\xa4\xc3\xa4\tis\tice\r\n"
                                "kyn\xc3\xa4\tpenna\tpen\r\n"
                                "vene\tb\xc3\xa5t\tboat\r\n";
        writeFile(list("sanat.tsv"), text);
        const QByteArray before = fingerprint(list("sanat.tsv"));
        BoxWatcher boxes;
        start();
        openList(list("sanat.tsv"));
        // Its header row is not played, and the player is told so.
        QCOMPARE(boxes.texts(), QStringList({reportBox(list("sanat.tsv"))}));
        QVERIFY2(boxes.boxes.at(0).text.contains("otsikkorivi"), qPrintable(boxes.boxes.at(0).text));
        const QStringList fi = QString::fromUtf8("pöytä äiti yö jää kynä vene").split(' ');
        QCOMPARE(words(), fi + fi.mid(0, 4));
        shows("sanat.tsv");
        QCOMPARE(remembered(), list("sanat.tsv"));
        type(QString::fromUtf8("jää"));
        QCOMPARE(F->score(), 33);
        F->Svenska1->trigger();
        QVERIFY(words().contains(QString::fromUtf8("båt")));
        // Opened again at the next start from the database made the first time.
        const QStringList made = importFiles();
        QVERIFY(!made.isEmpty());
        start();
        QCOMPARE(words(), fi + fi.mid(0, 4));
        QCOMPARE(importFiles(), made);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(fingerprint(list("sanat.tsv")), before);
    }

    // A word file as typing games keep them: its title is not played, and each word
    // plays in every language.
    void wordFile()
    {
        writeFile(list("viikko.txt"), "Viikon sanat\nomena\np\xc3\xa4\xc3\xa4ryn\xc3\xa4\nluumu\n");
        BoxWatcher boxes;
        start();
        openList(list("viikko.txt"));
        // The title read as a title is said.
        QCOMPARE(boxes.texts(), QStringList({reportBox(list("viikko.txt"))}));
        QVERIFY2(boxes.boxes.at(0).text.contains("Viikon sanat"), qPrintable(boxes.boxes.at(0).text));
        QCOMPARE(boxes.boxes.at(0).title, QString("Tiedoksi"));
        QCOMPARE(words().mid(0, 3), QString::fromUtf8("omena päärynä luumu").split(' '));
        F->English1->trigger();
        QVERIFY(words().contains(QString::fromUtf8("päärynä")));
        QVERIFY(!words().contains("Viikon sanat"));
    }

    // Lines left out: one box with the summary, the whole report behind its details.
    void reportOfLinesLeftOut()
    {
        const QByteArray text = "kissa\tkatt\tcat\n"
                                "\x01\t\x02\t\x1b\n"
                                "koira\thund\tdog\n"
                                "kissa\tkatt\tcat\n"
                                + QByteArray(45, 'a') + "\tx\ty\n"
                                "talo\thus\thouse\n";
        writeFile(list("huono.tsv"), text);
        const WordImport::Report report = WordImport::check(list("huono.tsv"));
        QCOMPARE(report.leftOutCount(), 3);
        BoxWatcher boxes;
        QString details;
        boxes.whileOpen = [&](QMessageBox *box) {
            details = box->detailedText();
            // The new game has started on the list, and waits for the box.
            QCOMPARE(words().mid(0, 3), QStringList({"kissa", "koira", "talo"}));
            QCOMPARE(speeds().count(2), 1);
            QVERIFY(F->pause()->holds());
            QVERIFY(!F->Edit1->isEnabled());
        };
        start();
        openList(list("huono.tsv"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Information);
        QCOMPARE(boxes.boxes.at(0).text, report.summary());
        QCOMPARE(details, report.text());
        QVERIFY(details.contains("huono.tsv:2: ") && details.contains("huono.tsv:5: "));
        QCOMPARE(words().mid(0, 3), QStringList({"kissa", "koira", "talo"}));
        QCOMPARE(speeds().count(2), 1);
        QVERIFY(!F->pause()->holds());
        // Its report was seen when it was opened: the next start opens it without a box.
        start();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(words().mid(0, 3), QStringList({"kissa", "koira", "talo"}));
        // Named on the command line, the list was just given: its report shows.
        boxes.whileOpen = nullptr;
        start(list("huono.tsv"));
        QCOMPARE(boxes.boxes.size(), 2);
    }

    // Which languages a list offers: those with a word in at least one row. One not
    // offered is greyed out in both menus, and leaving it is said in the first box.
    void languagesOffered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("languages");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("said");
        QTest::newRow("three languages") << "kolme.tsv" << QByteArray("kissa\tkatt\tcat\nkoira\thund\tdog\n")
                                         << -1 << "fi sv en" << 0 << "";
        QTest::newRow("a word a line") << "sanat.txt" << QByteArray("omena\npäärynä\n") << -1 << "fi sv en" << 0 << "";
        QTest::newRow("some rows without Finnish")
            << "osin.tsv" << QByteArray("kissa\tkatt\tcat\n\thund\tdog\n") << -1 << "fi sv en" << 0 << "";
        QTest::newRow("no Finnish") << "ei-suomea.tsv" << QByteArray("\tkatt\tcat\n\thund\tdog\n") << -1
                                    << "- sv en" << 1
                                    << "Sanalistassa ”ei-suomea.tsv” ei ole suomenkielisiä sanoja, joten peli "
                                       "näyttää sen ruotsinkieliset sanat.";
        QTest::newRow("English only") << "englanti.csv" << QByteArray(",,cat\n,,dog\n") << -1 << "- - en" << 2
                                      << "Sanalistassa ”englanti.csv” ei ole suomenkielisiä sanoja, joten peli "
                                         "näyttää sen englanninkieliset sanat.";
        QTest::newRow("no English answers") << "kaksi.tsv" << QByteArray("kissa\tkatt\t\nkoira\thund\t\n") << 2
                                            << "fi sv -" << 0
                                            << "Sanalistassa ei ole englanninkielisiä sanoja, joten vastaat samalla "
                                               "kielellä, jolla sana näkyy palikassa.";
        QTest::newRow("database without Finnish") << "tietokanta.mdb" << QByteArray() << -1 << "- sv en" << 1
                                                  << "Sanalistassa ”tietokanta.mdb” ei ole suomenkielisiä sanoja, "
                                                     "joten peli näyttää sen ruotsinkieliset sanat.";
    }
    void languagesOffered()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(int, answer);
        QFETCH(QString, languages);
        QFETCH(int, language);
        QFETCH(QString, said);
        if (name.endsWith(".mdb"))
            makeWordDb(list(name), "kelmos", {{QString(), "katt", "cat"}, {"", "hund", "dog"}});
        else
            writeFile(list(name), text);
        start();
        QCOMPARE(offered(), QString("fi sv en"));
        if (answer >= 0)
            QList<QAction *>({F->Suomi2, F->Svenska2, F->English2}).at(answer)->trigger();
        BoxWatcher boxes;
        openList(list(name));
        QCOMPARE(offered(), languages);
        QCOMPARE(F->KLauta1->Kieli(), language);
        QVERIFY(QList<QAction *>({F->Suomi1, F->Svenska1, F->English1}).at(language)->isChecked());
        // One box at most: what the language choice became, then the report of a list read
        // otherwise than written.
        QStringList box = said.isEmpty() ? QStringList() : QStringList({said});
        const WordImport::Report report = WordImport::check(list(name));
        if (!report.readAsWritten())
            box << reportBox(list(name));
        QCOMPARE(boxes.texts(), box.isEmpty() ? QStringList() : QStringList({box.join('\n')}));
        if (!box.isEmpty())
            QCOMPARE(boxes.boxes.at(0).title, QString("Tiedoksi"));
        // A list read exactly as written opens without a box.
        if (name == "kolme.tsv")
            QVERIFY(boxes.boxes.isEmpty());
        // No block shows an empty word, in any language offered.
        QVERIFY2(!words().contains(QString()), qPrintable(words().join(',')));
        if (answer >= 0 && !languages.contains("en")) {
            QCOMPARE(F->KLauta1->answerLanguage(), -1);
            QVERIFY(F->Sameasshown1->isChecked());
        }
        // The game's own words offer every language again.
        F->BuiltIn1->trigger();
        QCOMPARE(offered(), QString("fi sv en"));
    }

    // Cancel in the progress box: the list in play stays, with nothing left of the other.
    void cancelKeepsTheListInPlay()
    {
        const QString big = bigList(20000);
        start();
        openList(list("omat.mdb"));
        const QStringList before = words();
        const QVector<int> moving = speeds();
        const QStringList copies = importFiles();
        QString label;
        int delay = 0;
        connect(F->wordLists(), &WordLists::importStarting, this, [&] {
            auto *progress = F->findChild<QProgressDialog *>();
            QVERIFY(progress);
            label = progress->labelText();
            delay = progress->minimumDuration();
            QPushButton *cancel = progress->findChild<QPushButton *>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QString("Peru"));
            cancel->click();
        });
        BoxWatcher boxes;
        openList(big);
        QCOMPARE(label, QString::fromUtf8("Luetaan sanalistaa…"));
        QCOMPARE(delay, 300);
        QVERIFY(boxes.boxes.isEmpty());
        QCOMPARE(words(), before);
        QCOMPARE(speeds(), moving);
        shows("omat.mdb");
        QCOMPARE(remembered(), list("omat.mdb"));
        QCOMPARE(importFiles(), copies);
    }

    // A big remembered list: the window shows first and the board waits, no block moving,
    // until the list is read.
    void bigRememberedListAtStart()
    {
        const QString big = bigList(100000);
        start();
        openList(big);
        F.reset();
        QDir(WordLists::dataDir()).removeRecursively();
        QSettings().remove(DataFolder::SettingsKey);
        BoxWatcher boxes;
        F = std::make_unique<TFormTesti>();
        QVERIFY(F->wordLists()->waiting());
        bool shownFirst = false;
        QStringList waitingWords;
        QVector<int> waitingSpeeds;
        connect(F->wordLists(), &WordLists::importStarting, this, [&] {
            shownFirst = F->isVisible();
            // A new game asked for meanwhile moves nothing and scores nothing.
            F->New1Click();
            type("");
            waitingWords = words();
            waitingSpeeds = speeds();
        });
        F->show();
        QTRY_VERIFY_WITH_TIMEOUT(!F->wordLists()->waiting(), 20000);
        QVERIFY(shownFirst);
        QCOMPARE(waitingWords, QStringList(10, QString()));
        QCOMPARE(waitingSpeeds, QVector<int>(10, 0));
        QCOMPARE(F->score(), 0);
        QCOMPARE(words(), expected("iso"));
        QCOMPARE(speeds(), QVector<int>(10, 0));
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        F->New1Click();
        QCOMPARE(speeds().count(2), 1);
    }

    // The list's file gone, its copy there: the copy plays; with both gone the list is forgotten.
    void copyPlaysWhenTheListHasGone()
    {
        writeFile(list("pois.tsv"), "kissa\tkatt\tcat\nkoira\thund\tdog\n");
        start();
        openList(list("pois.tsv"));
        F.reset();
        QVERIFY(QFile::remove(list("pois.tsv")));
        // The copy plays as it is: a folder that takes no new file does not matter.
        const QString copy = copyOf(list("pois.tsv"));
        const QStringList copies = importFiles();
        const QFile::Permissions writable = QFile::permissions(WordLists::dataDir());
        QVERIFY(QFile::setPermissions(WordLists::dataDir(), QFile::ReadOwner | QFile::ExeOwner));
        auto restore = qScopeGuard([&] { QFile::setPermissions(WordLists::dataDir(), writable); });
        BoxWatcher boxes;
        start();
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(words().mid(0, 2), QStringList({"kissa", "koira"}));
        shows("pois.tsv");
        QCOMPARE(remembered(), list("pois.tsv"));
        QCOMPARE(copyOf(list("pois.tsv")), copy);
        QCOMPARE(importFiles(), copies);
        restore.dismiss();
        QFile::setPermissions(WordLists::dataDir(), writable);
        F.reset();
        QVERIFY(QFile::remove(copyOf(list("pois.tsv"))));
        start();
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes.at(0).text.startsWith(QString::fromUtf8("Edellisellä kerralla avattua sanalistaa ei enää löydy")));
        QCOMPARE(words(), expected("fi"));
        QVERIFY(remembered().isEmpty());
    }

    // A remembered list that is there but cannot be played now: said at start, and still
    // remembered, since it has not gone.
    void unusableRememberedListStays()
    {
        makeWords(list("rikki.mdb"), "rikki");
        start();
        openList(list("rikki.mdb"));
        F.reset();
        writeFile(list("rikki.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(300, 'Z'));
        BoxWatcher boxes;
        start();
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).title, QString("Varoitus"));
        QVERIFY(boxes.boxes.at(0).text.startsWith(QString::fromUtf8("Sanalistaa ”rikki.mdb” ei voi käyttää.\n")));
        QCOMPARE(words(), expected("fi"));
        shows(QString());
        QCOMPARE(remembered(), list("rikki.mdb"));
        makeWords(list("rikki.mdb"), "rikki");
        start();
        QCOMPARE(words(), expected("rikki"));
    }

    // The game's copy damaged or gone: made again from the list, and the list is not blamed.
    void damagedCopyMadeAgain_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("gone") << "gone";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("half") << "half";
        QTest::newRow("no word table") << "notable";
    }
    void damagedCopyMadeAgain()
    {
        QFETCH(QString, damage);
        writeFile(list("ehja.tsv"), "kissa\tkatt\tcat\nkoira\thund\tdog\n");
        start();
        openList(list("ehja.tsv"));
        F.reset();
        const QString copy = copyOf(list("ehja.tsv"));
        QVERIFY(QFile::exists(copy));
        if (damage == "gone") {
            QVERIFY(QFile::remove(copy));
        } else if (damage == "garbage") {
            writeFile(copy, QByteArray("SQLite format 3\0", 16) + QByteArray(3000, 'Z'));
        } else if (damage == "half") {
            QFile f(copy);
            QVERIFY(f.resize(f.size() / 2));
        } else {
            SqliteDatabase db;
            QVERIFY(db.open(copy, SqliteDatabase::ReadWrite));
            QVERIFY(db.exec("DROP TABLE kelmos"));
        }
        BoxWatcher boxes;
        start();
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(words().mid(0, 2), QStringList({"kissa", "koira"}));
        shows("ehja.tsv");
        QVERIFY(QFile::exists(copyOf(list("ehja.tsv"))));
    }

    // A data folder that cannot be made (its parent is a file, which even root cannot get
    // past): the list plays from a spare folder for this run and is not remembered.
    void dataFolderCannotTakeTheList()
    {
        writeFile(list("home"), "not a folder");
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", list("home").toUtf8());
        const auto back = qScopeGuard([&] { qputenv("HOME", home); });
        QVERIFY(WordLists::dataDir().startsWith(list("home/")));
        writeFile(list("sanat.tsv"), "kissa\tkatt\tcat\nkoira\thund\tdog\n");
        BoxWatcher boxes;
        start();
        openList(list("sanat.tsv"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).title, QString("Tiedoksi"));
        QCOMPARE(boxes.boxes.at(0).text,
                 QString::fromUtf8("Sanalistasta ei voi tehdä kopiota kansioon %1, joten peli ei muista "
                                   "listaa seuraavalla kerralla.")
                     .arg(QDir::toNativeSeparators(WordLists::dataDir())));
        QCOMPARE(words().mid(0, 2), QStringList({"kissa", "koira"}));
        shows("sanat.tsv");
        QVERIFY(remembered().isEmpty());
    }

    // An SQLite list is cleaned and reported as a text list is.
    void reportOfRowsLeftOutOfADatabase()
    {
        makeWordDb(list("rivit.mdb"), "kelmos",
                   {{"kissa", "katt", "cat"}, {"", "", ""}, {" koira", "hund", "dog"},
                    {QString(41, 'a'), "x", "y"}, {"talo", "hus", "house"}});
        const WordImport::Report report = WordImport::check(list("rivit.mdb"));
        QCOMPARE(report.leftOutCount(), 2);
        BoxWatcher boxes;
        start();
        openList(list("rivit.mdb"));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.at(0).icon, QMessageBox::Information);
        QCOMPARE(boxes.boxes.at(0).text, report.summary());
        QCOMPARE(words().mid(0, 3), QStringList({"kissa", "koira", "talo"}));
        type("koira");
        QCOMPARE(F->score(), 55);
    }

    // A hand-made database with words no keyboard can type: cleaned as a text list is (a tab
    // between words a space), the board shows what can be typed.
    void handMadeDatabase()
    {
        makeRawWords(list("kasin.mdb"),
                     {{"kis\tsa", "katt", "cat"},
                      {"\x1b[0m", "\x1b", "esc"},
                      {"ko\xe2\x80\x8bira", "\xe2\x80\x8fhund", "dog"},
                      {"\xe4iti", "m\xe5ne", "moon"},
                      {QByteArray(), "null", "nothing"},
                      {QByteArray("ta\0lo", 5), "hus", "house"}});
        BoxWatcher boxes;
        start();
        openList(list("kasin.mdb"));
        // A row without a word in the language shown is passed over.
        QStringList seen = words();
        QCOMPARE(seen.mid(0, 6), QStringList({"kis sa", "[0m", "koira", QString::fromUtf8("äiti"), "talo", "kis sa"}));
        type(QString::fromUtf8("äiti"));
        QCOMPARE(F->score(), 44);
        // The cursor goes on from the row after the last word taken, past the row whose
        // Swedish cell is empty.
        F->Svenska1->trigger();
        QCOMPARE(words().mid(0, 6), QStringList({"hund", QString::fromUtf8("måne"), "null", "hus", "katt", "hund"}));
    }
    // A list opened while the box about another is open: each game holds only the words
    // of the list it was played with.
    void listOpenedWhileAReportBoxIsOpen()
    {
        writeFile(list("huono.tsv"), "kissa\tkatt\tcat\n\x01\t\x02\t\x1b\nkoira\thund\tdog\n");
        makeWords(list("kerran.mdb"), "kerran");
        start();
        F->New1Click();
        const QString hit = words().at(3);
        type(hit);
        BoxWatcher boxes;
        bool opened = false;
        boxes.whileOpen = [&](QMessageBox *) {
            if (opened)
                return;
            opened = true;
            // Misses behind the box are the new list's game's own.
            miss(5);
            miss(5);
            F->openWordList(list("kerran.mdb"));
            QTRY_COMPARE_WITH_TIMEOUT(words(), expected("kerran"), 20000);
        };
        openList(list("huono.tsv"));
        QVERIFY(opened);
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(words(), expected("kerran"));
        shows("kerran.mdb");
        QVERIFY(!F->pause()->holds());
        type("kerran4");
        F->New1Click();

        ResultsStore &store = F->results()->store();
        QVERIFY(store.isOpen() || store.open());
        SqliteStatement games = store.database().prepare("SELECT list_name, words_hit, misses, ended FROM games ORDER BY id");
        QStringList played;
        while (games.step() == SqliteStatement::Row)
            played << QString("%1 %2/%3 %4").arg(games.text(0)).arg(games.int64(1)).arg(games.int64(2)).arg(games.text(3));
        QCOMPARE(played, QStringList({" 1/0 list", "kerran.mdb 1/0 new"}));
        SqliteStatement seen = store.database().prepare("SELECT suomi FROM words ORDER BY suomi");
        QStringList attempted;
        while (seen.step() == SqliteStatement::Row)
            attempted << seen.text(0);
        QCOMPARE(attempted, QStringList({hit, "kerran4"}));
    }

    // A list chosen while another is read: the second plays, the first is cancelled, and
    // neither goes unsaid.
    void secondListReplacesTheFirst()
    {
        const QString big = bigList(100000);
        start();
        BoxWatcher boxes;
        F->openWordList(big);
        QPointer<ImportJob> first = F->wordLists()->findChild<ImportJob *>();
        QVERIFY(first && first->isRunning());
        bool firstCancelled = false;
        connect(first, &ImportJob::finished, this, [&] { firstCancelled = first->result().report.cancelled; });
        F->openWordList(list("omat.mdb"));
        waitForWordList();
        QTRY_VERIFY_WITH_TIMEOUT(!first, 20000);
        QVERIFY(firstCancelled);
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(words(), expected("oma"));
        QCOMPARE(speeds().count(2), 1);
        shows("omat.mdb");
        QCOMPARE(remembered(), list("omat.mdb"));
        QVERIFY(copyOf(big).isEmpty());
        QVERIFY(!unfinishedFiles());
        // One that cannot play, chosen over one being read, is said as ever.
        F->openWordList(big);
        F->openWordList(list("puuttuu.tsv"));
        waitForWordList();
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes.at(0).text.startsWith(QString::fromUtf8("Sanalistaa ”puuttuu.tsv” ei voi käyttää.")));
        QCOMPARE(words(), expected("oma"));
    }

    // Cancel pressed once the reading has ended but before its end is heard of: the list
    // in play stays, and nothing is left of the other.
    void cancelAfterTheWorkIsDone()
    {
        start();
        openList(list("omat.mdb"));
        const QStringList before = words();
        const QVector<int> moving = speeds();
        const QStringList copies = importFiles();
        writeFile(list("sanat.tsv"), "kissa\tkatt\tcat\nkoira\thund\tdog\n");
        BoxWatcher boxes;
        F->openWordList(list("sanat.tsv"));
        ImportJob *job = F->wordLists()->findChild<ImportJob *>();
        QVERIFY(job);
        // No event is handled meanwhile: the end waits in the queue.
        const QDeadlineTimer deadline(20000);
        while (job->permille() < 1000 && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QCOMPARE(job->permille(), 1000);
        QVERIFY(F->wordLists()->busy());
        auto *progress = F->findChild<QProgressDialog *>();
        QVERIFY(progress);
        progress->findChild<QPushButton *>()->click();
        waitForWordList();
        QVERIFY(!F->findChild<QProgressDialog *>());
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('\n')));
        QCOMPARE(words(), before);
        QCOMPARE(speeds(), moving);
        shows("omat.mdb");
        QCOMPARE(remembered(), list("omat.mdb"));
        QCOMPARE(importFiles(), copies);
    }

    // The window closed while a list is read, in each way it closes: the reading is
    // cancelled and waited for, its unfinished file goes, and the game in play is recorded.
    void closedDuringAnImport_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit") << "exit";
        QTest::newRow("close box") << "closebox";
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGHUP") << "SIGHUP";
    }
    void closedDuringAnImport()
    {
        QFETCH(QString, how);
        const QString big = bigList(300000);
        start();
        const TerminationSignals termination(F.get());
        QVERIFY(termination.isInstalled());
        F->show();
        QVERIFY(QTest::qWaitForWindowExposed(F.get()));
        F->New1Click();
        type(words().at(3));
        QCOMPARE(F->score(), 44);
        const QStringList copies = importFiles();
        F->openWordList(big);
        QPointer<ImportJob> job = F->wordLists()->findChild<ImportJob *>();
        QVERIFY(job);
        QTRY_VERIFY_WITH_TIMEOUT(unfinishedFiles(), 20000);
        QVERIFY(job->isRunning());
        if (how == "exit") {
            F->Exit2->trigger();
        } else if (how == "closebox") {
            QCloseEvent close;
            QCoreApplication::sendEvent(F.get(), &close);
        } else {
            QCOMPARE(::raise(how == "SIGTERM" ? SIGTERM : SIGHUP), 0);
            QTRY_VERIFY(!F->isVisible());
        }
        QVERIFY(!job);
        QVERIFY(!F->wordLists()->busy());
        QVERIFY(!F->findChild<QProgressDialog *>());
        QCOMPARE(importFiles(), copies);
        ResultsStore &store = F->results()->store();
        QVERIFY(store.isOpen() || store.open());
        SqliteStatement game = store.database().prepare("SELECT list_name, words_hit, ended FROM games");
        QCOMPARE(game.step(), SqliteStatement::Row);
        QCOMPARE(game.text(0), QString());
        QCOMPARE(game.int64(1), 1);
        QCOMPARE(game.text(2), QString("exit"));
        QCOMPARE(game.step(), SqliteStatement::Done);
        F.reset();
        QCOMPARE(importFiles(), copies);
    }
};

QTEST_MAIN(tst_WordLists)
#include "tst_WordLists.moc"
