#pragma once

#include "StaticText.h"

#include <QPointer>
#include <QStringList>

class TKLauta;
class Timer;

// A word block: shows one word and moves itself right on its own timer, coloured by the
// third of its parent that its right edge has reached. Near the right edge it counts a
// miss on its board and takes the board's next word, back at the left edge.
class TKPalikka : public StaticText
{
    Q_OBJECT
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(bool TimerActive READ TimerActive WRITE SetTimerActive)
    Q_PROPERTY(int TimerInterval READ TimerInterval WRITE SetTimerInterval)
    Q_PROPERTY(int Vauhti READ Vauhti WRITE SetVauhti)
    // The board by its object name, as a stored form names it.
    Q_PROPERTY(QString LaudanNimi READ boardName WRITE setBoardName)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)

public:
    static constexpr int DefaultTimerInterval = 10;

    explicit TKPalikka(QWidget *AOwner = nullptr);

    bool TimerActive() const { return FTimerOn; }
    void SetTimerActive(bool V);
    int TimerInterval() const { return FTickInterval; }
    void SetTimerInterval(int V);
    int Vauhti() const { return FSpeed; }
    // Accepted only while the block has a board; otherwise a warning, and the speed stays.
    void SetVauhti(int V);
    TKLauta *LaudanNimi() const;
    void SetLaudanNimi(TKLauta *V);

    QString boardName() const;
    void setBoardName(const QString &name);
    // Finds the board named by a stored form among the window's widgets.
    void ResolveLaudanNimi();

    // Takes the next word from the given board and parks at the left edge.
    void Seuraava(TKLauta *Board);
    // The word that hits this block: the answer taken with its word, or the word itself
    // when the board gave no answer of its own (an empty cell, or answers in the shown
    // language). An underlined word is its own answer while the board asks for answers.
    QString answer() const;
    // The three cells of the row the shown word came from.
    const QStringList &row() const { return FRow; }
    // Dictation: the block shows, also to assistive technology, the same neutral mark
    // whatever its word; its caption stays the word that hits it.
    void setDisplayMask(bool on);
    bool displayMask() const { return !shownText().isEmpty(); }
    static const char *const MaskMark;
    void VaihdetaankoVari();
    void VaihdaVari(int Number);
    void KelmosTimer();
    // True when a tick now would move, recolour and count nothing.
    bool TickChangesNothing() const;

    static TColor colorOf(int number);

signals:
    // At a miss, before the block takes its next word: the word shown and its answer.
    void missed(const QString &word, const QString &answer);

private:
    void markOwnAnswer(bool On);

    Timer *FTimer = nullptr;
    bool FTimerOn = false;
    int FTickInterval = 0;
    int FSpeed = 0;
    QPointer<TKLauta> FBoard;
    QString FBoardName;
    QString FAnswer;
    QStringList FRow;
};
