/*
 * Test helpers: building and reading word databases through SqliteDatabase, a watcher that records
 * and answers message boxes, and rerunning one test case as the user nobody. makeWordDb and
 * readWordDb quote the table name the same way, so any name round-trips. BoxWatcher polls every 5
 * ms from its construction on and answers at most one box per poll. runAsOrdinaryUser copies the
 * fixtures into a scratch tree nobody can read, starts this test program again under setpriv with
 * that case selected, and judges the outcome from its output; ordinaryUserFile is how the rerun
 * case finds those copies.
 */
#include "TestSupport.h"

#include "SqliteDatabase.h"
#include "SqliteReason.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

void makeWordDb(const QString &path, const QString &table, const QVector<QStringList> &rows,
                int columns)
{
    // Removing the file first makes Create build a fresh database, so a table left by an earlier
    // run cannot make CREATE TABLE fail.
    QFile::remove(path);
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::Create))
        qFatal("fixture: %s", qPrintable(db.errorText()));
    // Inner quotes are doubled and the name wrapped in quotes: a table named a"b becomes "a""b".
    QString quotedTable = table;
    quotedTable.replace(QLatin1Char('"'), QLatin1String("\"\""));
    quotedTable = QLatin1Char('"') + quotedTable + QLatin1Char('"');
    QStringList cols;
    QStringList marks;
    for (int i = 0; i < columns; ++i) {
        // Column i is named c<i> and bound to parameter ?<i+1>, matching SQLite's 1-based
        // parameters.
        cols << QStringLiteral("c%1 TEXT").arg(i);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    // BEGIN opens one transaction for all the inserts, closed by the COMMIT at the end.
    if (!db.exec(QStringLiteral("CREATE TABLE %1 (%2); BEGIN").arg(quotedTable, cols.join(QLatin1Char(',')))))
        qFatal("fixture: %s", qPrintable(db.errorText()));
    SqliteStatement insert =
        db.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quotedTable, marks.join(QLatin1Char(','))));
    for (const QStringList &row : rows) {
        for (int i = 0; i < columns; ++i) {
            // bind() turns a null QString into empty text, so NULL is stored only here: a row
            // {"a"} with 3 columns stores "a", NULL, NULL.
            if (i < row.size() && !row.at(i).isNull())
                insert.bind(i + 1, row.at(i));
            else
                insert.bindNull(i + 1);
        }
        // run() resets the statement, so the same prepared insert takes fresh bindings for each
        // row.
        if (!insert.run())
            qFatal("fixture: %s", qPrintable(SqliteReason::finnish(insert.resultCode())));
    }
    if (!db.exec(QStringLiteral("COMMIT")))
        qFatal("fixture: %s", qPrintable(db.errorText()));
}

QVector<QStringList> readWordDb(const QString &path, const QString &table)
{
    QVector<QStringList> rows;
    SqliteDatabase db;
    // A file that does not open gives the same empty list as an empty table.
    if (!db.open(path, SqliteDatabase::ReadOnly))
        return rows;
    QString quotedTable = table;
    quotedTable.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Only inner quotes are doubled; the outer pair is in the format string. Ordering by rowid
    // gives back the rows in the order makeWordDb inserted them.
    SqliteStatement read = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(quotedTable));
    while (read.step() == SqliteStatement::Row) {
        QStringList row;
        for (int i = 0; i < read.columnCount(); ++i)
            row << read.text(i);
        rows << row;
    }
    return rows;
}

BoxWatcher::BoxWatcher()
{
    connect(&FPoll, &QTimer::timeout, this, &BoxWatcher::poll);
    FPoll.start(5);
}

QStringList BoxWatcher::texts() const
{
    QStringList all;
    for (const Box &b : boxes)
        all << b.text;
    return all;
}

void BoxWatcher::poll()
{
    // The newest box first: a box opened on top of another is answered before it.
    FHandled.removeAll(nullptr);
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto *box = qobject_cast<QMessageBox *>(*it);
        if (!box || !box->isVisible() || FHandled.contains(box))
            continue;
        // Recorded before the answer is queued, so the next poll does not record the same box
        // again while it waits.
        FHandled.append(box);
        boxes.append({box->windowTitle(), box->text(), box->icon()});
        // Answer from a timer of its own: Qt never re-enters a timer's slot, and this
        // poll must keep running in the loops that whileOpen may spin.
        QPointer<QMessageBox> alive(box);
        QTimer::singleShot(0, this, [this, alive] {
            // whileOpen gets the box first; the QPointer check covers a box that was closed and
            // deleted in the meantime.
            if (alive && whileOpen)
                whileOpen(alive);
            if (alive) {
                // A box with no OK button is rejected instead, as closing it would.
                if (QAbstractButton *ok = alive->button(QMessageBox::Ok))
                    ok->click();
                else
                    alive->reject();
            }
        });
        // One box per poll; any other waits for the next tick.
        return;
    }
}

QString openTempPath()
{
    const auto othersEnter = [](const QString &folder) {
        QString path = QDir(folder).canonicalPath();
        if (path.isEmpty())
            return false;
        // Every folder on the way must let others through.
        for (; !path.isEmpty(); path = path.section(QLatin1Char('/'), 0, -2)) {
            struct stat st;
            if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
                return false;
        }
        return true;
    };
    for (const QString &folder : {QDir::tempPath(), QStringLiteral("/tmp"), QStringLiteral("/var/tmp")}) {
        if (othersEnter(folder))
            return folder;
    }
    // When no candidate lets others in, Qt's own temporary folder is used anyway.
    return QDir::tempPath();
}

QString ordinaryUserFile(const QString &fixture)
{
    const QString copies = qEnvironmentVariable("KELMOS_ORDINARY_USER_FILES");
    // With the variable set, the fixture's absolute path is taken inside the copies folder:
    // /build/t/a.db becomes copies + /build/t/a.db.
    return copies.isEmpty() ? fixture : copies + QDir::cleanPath(fixture);
}

OrdinaryUserRun runAsOrdinaryUser(const QStringList &fixtures, const QString &function, const QString &dataTag)
{
    OrdinaryUserRun run;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *nobody = ::getpwnam("nobody");
    // Dropping to nobody needs both; without them the run comes back with only skipReason set.
    if (setpriv.isEmpty() || !nobody) {
        run.skipReason = QStringLiteral("running as root without setpriv or the user nobody to drop to");
        return run;
    }
    // An empty FUNCTION means the case running now, with its current data tag; DATATAG is used
    // only with FUNCTION.
    const QString name = function.isEmpty() ? QString::fromLatin1(QTest::currentTestFunction()) : function;
    const QString tag = function.isEmpty() ? QString::fromLatin1(QTest::currentDataTag()) : dataTag;

    // nobody gets a scratch folder it owns, in a temporary folder it can enter.
    QTemporaryDir scratch(openTempPath() + QStringLiteral("/kelmos-nobody-XXXXXX"));
    const QString runtime = scratch.filePath(QStringLiteral("run"));
    // The runtime folder is owner-only, and both it and the scratch folder are handed to nobody.
    if (!scratch.isValid() || !QDir().mkdir(runtime)
        || !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || ::chown(QFile::encodeName(scratch.path()).constData(), nobody->pw_uid, nobody->pw_gid) != 0
        || ::chown(QFile::encodeName(runtime).constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        run.output = QStringLiteral("no scratch folder for nobody in ") + openTempPath();
        return run;
    }
    // The fixtures, copied under their own paths, readable whatever the umask and the
    // modes of the clone.
    const QString copies = scratch.filePath(QStringLiteral("files"));
    // Files get mode 0644; folders get 0755 from enterable, so nobody can read and pass through
    // them.
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                              | QFileDevice::ReadOther;
    const QFileDevice::Permissions enterable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    for (const QString &fixture : fixtures) {
        const QString copy = copies + QDir::cleanPath(fixture);
        // Only absolute fixture paths are accepted, since the copy's path is formed by appending
        // the fixture's path to the copies folder.
        bool copied = QDir::isAbsolutePath(fixture) && QDir().mkpath(QFileInfo(copy).path())
                      && QFile::copy(fixture, copy) && QFile::setPermissions(copy, readable);
        // Walks up from the copy's folder and stops once the path is shorter than the copies
        // folder, so copies/build/t, copies/build and copies each become enterable.
        for (QString folder = QFileInfo(copy).path(); copied && folder.size() >= copies.size();
             folder = QFileInfo(folder).path())
            copied = QFile::setPermissions(folder, enterable);
        if (!copied) {
            run.output = QStringLiteral("cannot copy %1 for nobody into %2").arg(fixture, copies);
            return run;
        }
    }
    // Home, temporary and XDG folders all point into the scratch folder, so the rerun writes its
    // settings and caches there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch.path());
    env.insert(QStringLiteral("HOME"), scratch.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), scratch.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    if (!fixtures.isEmpty())
        env.insert(QStringLiteral("KELMOS_ORDINARY_USER_FILES"), copies);

    // QtTest selects a single case from the command line as function or function:tag.
    const QString selected = tag.isEmpty() ? name : name + QLatin1Char(':') + tag;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(scratch.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The real and effective ids become nobody's, and --clear-groups drops the parent's
    // supplementary groups.
    p.start(setpriv, {QStringLiteral("--reuid=%1").arg(nobody->pw_uid), QStringLiteral("--regid=%1").arg(nobody->pw_gid),
                      QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(), selected});
    // A child that runs past 60 seconds counts as not finished, and so as not passed.
    const bool finished = p.waitForFinished(60000);
    run.output = QString::fromLocal8Bit(p.readAll());
    // The case itself must have passed, not skipped.
    const QString passLine = QStringLiteral("::%1(%2)").arg(name, tag);
    // Exit code 0 also follows a skip, so exactly one output line must hold both PASS and
    // ::name(tag); with no tag that is ::name().
    run.passed = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
                 && run.output.split(QLatin1Char('\n')).filter(passLine).filter(QStringLiteral("PASS")).size() == 1;
    if (!run.passed)
        run.output = QStringLiteral("as nobody, the case %1 did not pass:\n").arg(selected)
                     + run.output;
    return run;
}
