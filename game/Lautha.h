#pragma once

#include "ui_Lautha.h"

#include <QMainWindow>

class WordLists;
class GamePause;
class Timer;
class GameResults;
class GameSpeech;

// The game window and its game: reset, launch, word matching, scoring, speed-ups, levels,
// languages and the game over. The blocks move on their own; everything else is here.
class TFormTesti : public QMainWindow, public Ui::TFormTesti
{
    Q_OBJECT
public:
    static constexpr int BlockCount = 10;
    static constexpr int PointsPerCharacter = 11;
    static constexpr int FirstScoreLimit = 20;
    static constexpr int LaunchSpeed = 2;
    static constexpr int SpeedUpStep = 3;
    static constexpr int TickInterval = 99;

    // WORDLIST, when given, is the word list of this run (the command line's FILE).
    explicit TFormTesti(QWidget *parent = nullptr, const QString &wordList = QString());

    Timer *Timer1 = nullptr;

    // Event handlers.
    void Button1Click();
    void FormCreate();
    void Exit2Click();
    void New1Click();
    void Button2Click();
    void Timer1Timer();
    void Suomi1Click();
    void Svenska1Click();
    void English1Click();
    void Hacker1Click();
    void Looser1Click();
    void Guru1Click();
    void Exit1Click();
    void Game1Click();
    void Index1Click();
    void OpenList1Click();
    void BuiltIn1Click();

    // Starts reading the word list FILE and returns. Once read, the game in play ends and
    // a new one starts with its words; a list that cannot play leaves the game as it is.
    void openWordList(const QString &file);
    WordLists *wordLists() const { return FWordLists; }
    GameResults *results() const { return FResults; }

    // Answers in another language than the words shown.
    static constexpr int KeptMissedAnswers = 20;
    void Missedanswers1Click();
    QStringList missedAnswers() const { return FMissedAnswers; }

    GamePause *pause() const { return FPause; }
    GameSpeech *speech() const { return FSpeech; }

    int score() const { return FPisteet; }
    int scoreLimit() const { return FPisteRaja; }
    int speedCap() const { return FMaksimiVauhti; }
    TKPalikka *AnnaPalikka(int i) const;

private:
    QString PalikanSana(int i) const;
    void LisaaPisteet(int i);
    void Osuma(int i);
    void NollaaPeli();
    void PysaytaPalikat();
    void KaynnistaPeli();
    bool wordsDamaged() const;
    void chooseLevel(QAction *chosen, int cap);
    void chooseLanguage(QAction *chosen, int language);
    void bind(QAction *action, void (TFormTesti::*handler)());
    void bindAnswerLanguages();
    void chooseAnswerLanguage(QAction *chosen, int language);
    void blockMissed(const QString &word, const QString &answer);
    void newGameWithList();
    void openStartList();
    void listDone(bool switched, bool first);
    bool boardWaits() const;
    int typedLanguage(const TKPalikka *block = nullptr) const;
    void chooseDictation(bool on);

    int FPalikkaMaara = 0;
    int FMaksimiVauhti = 0;
    int FPisteRaja = 0;
    int FPisteet = 0;
    QStringList FMissedAnswers;
    WordLists *FWordLists = nullptr;
    GamePause *FPause = nullptr;
    GameResults *FResults = nullptr;
    GameSpeech *FSpeech = nullptr;
};

extern TFormTesti *FormTesti;
