#include "GameRecorder.h"

#include "Guard.h"
#include "ResultsStore.h"

#include <QFileInfo>
#include <QMutexLocker>

GameRecorder::GameRecorder(ResultsStore *store, QObject *parent)
    : QObject(parent), FStore(store)
{
    FStore->setBusyTimeout(EndWaitMs);
    FHasher.setMaxThreadCount(1);
    FRetry.setSingleShot(true);
    connect(&FRetry, &QTimer::timeout, this, [this] {
        guarded([this] {
            if (writeUnsaved())
                emit recorded();
        });
    });
    FSteady.start();
    setClock({});
    FGame.started = QDateTime::currentDateTimeUtc();
}

GameRecorder::~GameRecorder()
{
    FHasher.clear();
    FHasher.waitForDone();
}

void GameRecorder::setClock(std::function<qint64()> clock)
{
    FClock = clock ? std::move(clock) : std::function<qint64()>([this] { return FSteady.elapsed(); });
    FPlayed = 0;
    FRunningSince = FClock();
}

void GameRecorder::setHeld(bool held)
{
    if (held == FHeld)
        return;
    const qint64 now = FClock();
    if (held)
        FPlayed += now - FRunningSince;
    else
        FRunningSince = now;
    FHeld = held;
}

qint64 GameRecorder::playedMs() const
{
    return FPlayed + (FHeld ? 0 : FClock() - FRunningSince);
}

void GameRecorder::begin()
{
    if (FBegun)
        return;
    FBegun = true;
    const Setup a = setup ? setup() : Setup{};
    FGame.level = a.level;
    FGame.dictation = a.dictation;
    FListFile = a.listFile;
    FListFingerprint = a.listFingerprint;
    // Without the import's fingerprint: the file as it is now, should it be written over
    // before the game ends, hashed from now on.
    FListStamp.clear();
    if (!FListFile.isEmpty() && FListFingerprint.isEmpty()) {
        FListStamp = stampOf(FListFile);
        knownFingerprint(FListFile, FListStamp);
    }
}

QString GameRecorder::stampOf(const QString &file)
{
    const QFileInfo info(file);
    return QStringLiteral("%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QString GameRecorder::knownFingerprint(const QString &file, const QString &stamp)
{
    // Hashed once per version of the file, never on the window's thread.
    auto found = FFingerprints.constFind(stamp);
    if (found != FFingerprints.constEnd())
        return *found;
    if (!FHashing.contains(stamp)) {
        FHashing.insert(stamp);
        FHasher.start([this, file, stamp] {
            const QString fingerprint = ResultsStore::fingerprint(file);
            {
                QMutexLocker lock(&FHashedLock);
                FHashed.insert(stamp, fingerprint);
            }
            QMetaObject::invokeMethod(this, [this] {
                guarded([this] {
                    if (collectHashes() && writeUnsaved())
                        emit recorded();
                });
            }, Qt::QueuedConnection);
        });
    }
    return QString();
}

bool GameRecorder::collectHashes()
{
    QHash<QString, QString> done;
    {
        QMutexLocker lock(&FHashedLock);
        done.swap(FHashed);
    }
    for (auto it = done.constBegin(); it != done.constEnd(); ++it) {
        FFingerprints.insert(it.key(), it.value());
        FHashing.remove(it.key());
        for (Unsaved &u : FUnsaved) {
            if (u.stamp == it.key()) {
                u.game.listFingerprint = it.value();
                u.stamp.clear();
            }
        }
    }
    if (done.isEmpty())
        return false;
    emit fingerprintKnown();
    return true;
}

GameRecord::Attempt &GameRecorder::attempt(const QStringList &row, int language, int answerLanguage)
{
    begin();
    FGame.language = language;
    FGame.answerLanguage = answerLanguage;
    const QString key = row.join(QChar(0x1f)) + QChar(0x1f) + QString::number(language) + QChar(0x1f)
        + QString::number(answerLanguage);
    auto found = FIndex.constFind(key);
    if (found != FIndex.constEnd())
        return FGame.attempts[*found];
    FIndex.insert(key, int(FGame.attempts.size()));
    GameRecord::Attempt y;
    y.row = row;
    y.language = language;
    y.answerLanguage = answerLanguage;
    FGame.attempts.append(y);
    return FGame.attempts.last();
}

void GameRecorder::hit(const QStringList &row, int language, int answerLanguage, int chars, int score)
{
    GameRecord::Attempt &y = attempt(row, language, answerLanguage);
    ++y.hits;
    ++y.runAfter;
    y.lastHit = QDateTime::currentDateTimeUtc();
    ++FGame.wordsHit;
    FGame.charsHit += chars;
    FGame.score = score;
}

void GameRecorder::miss(const QStringList &row, int language, int answerLanguage)
{
    GameRecord::Attempt &y = attempt(row, language, answerLanguage);
    ++y.misses;
    y.runBroken = true;
    y.runAfter = 0;
    y.lastMiss = QDateTime::currentDateTimeUtc();
    ++FGame.misses;
}

std::pair<QString, QString> GameRecorder::listKey(const QString &listFile, const QString &imported)
{
    if (listFile.isEmpty())
        return {};
    return {QFileInfo(listFile).fileName(),
            imported.isEmpty() ? knownFingerprint(listFile, stampOf(listFile)) : imported};
}

void GameRecorder::gameEnded(GameRecord::How how)
{
    const bool worthKeeping = FBegun && FGame.wordsHit > 0;
    if (worthKeeping) {
        FGame.how = how;
        FGame.playedMs = playedMs();
        Unsaved ended;
        if (!FListFile.isEmpty()) {
            FGame.listName = QFileInfo(FListFile).fileName();
            FGame.listFingerprint = FListFingerprint;
            if (FListFingerprint.isEmpty()) {
                FGame.listFingerprint = knownFingerprint(FListFile, FListStamp);
                if (FHashing.contains(FListStamp))
                    ended.stamp = FListStamp;
            }
        }
        ended.game = FGame;
        FUnsaved.append(ended);
        while (FUnsaved.size() > KeptUnsaved)
            FUnsaved.removeFirst();
    }
    FGame = GameRecord();
    FGame.started = QDateTime::currentDateTimeUtc();
    FPlayed = 0;
    FRunningSince = FClock();
    FBegun = false;
    FListFile.clear();
    FListStamp.clear();
    FListFingerprint.clear();
    FIndex.clear();
    if (!worthKeeping)
        return;
    writeUnsaved();
    emit recorded();
}

bool GameRecorder::writeUnsaved()
{
    // Oldest first; one whose list is still being hashed holds back the ones after it.
    bool tried = false;
    while (!FUnsaved.isEmpty() && FUnsaved.first().stamp.isEmpty()) {
        tried = true;
        if (!FStore->record(FUnsaved.first().game))
            break;
        FUnsaved.removeFirst();
    }
    if (!FUnsaved.isEmpty() && FUnsaved.first().stamp.isEmpty()) {
        if (!FRetry.isActive()) {
            FRetry.start(FRetryMs);
            FRetryMs = qMin(FRetryMs * 2, LastRetryMs);
        }
    } else {
        FRetry.stop();
        FRetryMs = FirstRetryMs;
    }
    return tried;
}

bool GameRecorder::flush(int ms)
{
    QElapsedTimer waited;
    waited.start();
    FHasher.waitForDone(ms);
    collectHashes();
    FStore->setBusyTimeout(int(qMax<qint64>(0, ms - waited.elapsed())));
    if (writeUnsaved())
        emit recorded();
    FStore->setBusyTimeout(EndWaitMs);
    return FUnsaved.isEmpty();
}
