#include "GameRecorder.h"

#include "ResultsStore.h"

#include <QFileInfo>

GameRecorder::GameRecorder(ResultsStore *store, QObject *parent)
    : QObject(parent), FStore(store)
{
    FGame.started = QDateTime::currentDateTimeUtc();
    FClock.start();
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
    // The file as it is now, should it be written over before the game ends.
    FListStamp = FListFile.isEmpty() ? QString() : stampOf(FListFile);
}

QString GameRecorder::stampOf(const QString &file)
{
    const QFileInfo info(file);
    return QStringLiteral("%1|%2|%3").arg(info.absoluteFilePath()).arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QString GameRecorder::fingerprintOf(const QString &file, const QString &stamp)
{
    // Hashed once per version of the file, not at every game.
    auto found = FFingerprints.constFind(stamp);
    if (found != FFingerprints.constEnd())
        return *found;
    const QString fingerprint = ResultsStore::fingerprint(file);
    if (!fingerprint.isEmpty())
        FFingerprints.insert(stampOf(file), fingerprint);
    return fingerprint;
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

std::pair<QString, QString> GameRecorder::listKey(const QString &listFile)
{
    if (listFile.isEmpty())
        return {};
    return {QFileInfo(listFile).fileName(), fingerprintOf(listFile, stampOf(listFile))};
}

void GameRecorder::gameEnded(GameRecord::How how)
{
    const bool worthKeeping = FBegun && FGame.wordsHit > 0;
    if (worthKeeping) {
        FGame.how = how;
        FGame.playedMs = FClock.elapsed();
        if (!FListFile.isEmpty()) {
            FGame.listName = QFileInfo(FListFile).fileName();
            FGame.listFingerprint = fingerprintOf(FListFile, FListStamp);
        }
        FUnsaved.append(FGame);
        while (FUnsaved.size() > KeptUnsaved)
            FUnsaved.removeFirst();
    }
    FGame = GameRecord();
    FGame.started = QDateTime::currentDateTimeUtc();
    FClock.restart();
    FBegun = false;
    FListFile.clear();
    FListStamp.clear();
    FIndex.clear();
    if (!worthKeeping)
        return;
    while (!FUnsaved.isEmpty() && FStore->record(FUnsaved.first()))
        FUnsaved.removeFirst();
    emit recorded();
}
