#pragma once

#include "PeliTulos.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

#include <functional>

class TulosKanta;

// Counts a game's hits and misses in memory and records the game in one go when it ends,
// if it scored a hit. Play itself touches no file and starts no timer.
class TulosKirjuri : public QObject
{
    Q_OBJECT
public:
    // What a game is played with, asked at its first hit or miss: every change of these
    // ends the game first.
    struct Asetelma
    {
        QString level;
        QString listFile; // empty: the game's own words
    };

    explicit TulosKirjuri(TulosKanta *kanta, QObject *parent = nullptr);

    std::function<Asetelma()> asetelma;

    // ROW is the word's three cells; SCORE the game's score after the hit.
    void hit(const QStringList &row, int kieli, int vastausKieli, int chars, int score);
    void miss(const QStringList &row, int kieli, int vastausKieli);
    // Records the game that ends now when it scored a hit, and starts the next one's clock.
    void gameEnded(PeliTulos::How how);

    // Games that could not be written yet; each later end tries them again, oldest first.
    int unsaved() const { return int(FUnsaved.size()); }
    static constexpr int KeptUnsaved = 100;

    // The list's name and fingerprint; both empty for the game's own words. A list about
    // to be written over is asked first, so that a game on it keeps the words it had.
    std::pair<QString, QString> listKey(const QString &listFile);

signals:
    // After every attempt to record, written or not.
    void recorded();

private:
    PeliTulos::Yritys &attempt(const QStringList &row, int kieli, int vastausKieli);
    void begin();
    static QString stampOf(const QString &file);
    QString fingerprintOf(const QString &file, const QString &stamp);

    TulosKanta *FKanta;
    PeliTulos FPeli;
    bool FBegun = false;
    QString FListFile;
    QString FListStamp;
    QHash<QString, int> FIndex;
    QElapsedTimer FClock;
    QVector<PeliTulos> FUnsaved;
    QHash<QString, QString> FFingerprints; // path|size|mtime -> fingerprint
};
