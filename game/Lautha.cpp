#include "Lautha.h"

#include "Aligner.h"
#include "Dialogs.h"
#include "FormFonts.h"
#include "GamePause.h"
#include "GameResults.h"
#include "GameSpeech.h"
#include "Guard.h"
#include "Help.h"
#include "KelAbout.h"
#include "Random.h"
#include "SpeechModule.h"
#include "TextCompare.h"
#include "Timer.h"
#include "WindowPlace.h"
#include "WordLists.h"

#include <QActionGroup>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

TFormTesti *FormTesti = nullptr;

namespace {
const char *const GameOverText = "hazaa, eli HighScore ei vielä PELITÄ !! :)";
const char *const HighScoreText = "HighScore ei pelitä tässä versiossa";
const char *const QuitWord = "quit";
const char *const AnswerLanguageKey = "answerLanguage";
const char *const MissedAnswersText = "Viimeksi ohi päässeet sanat ja niiden vastaukset:";
const char *const NoMissedAnswersText = "Yksikään sana ei ole vielä päässyt ohi, kun vastauskieli on ollut valittuna.";
// Seven digits: more than a long game scores.
const char *const WidestScore = "8888888";
constexpr int ClientWidth = 946;
constexpr int ClientHeight = 629;
constexpr QPoint MainStoredPosition(219, 422);
} // namespace

TFormTesti::TFormTesti(QWidget *parent, const QString &wordList)
    : QMainWindow(parent)
{
    setupUi(this);
    applyPixelHeights(this, {{nullptr, 11}, {LabelScore, 64}, {Label2, 64}, {Label3, 32},
                             {Label4, 19}, {Label5, 19}, {Label6, 16}, {Edit1, 19}});
    fitToLabel(Label2, Label2->text());
    fitToLabel(LabelScore, QString::fromLatin1(WidestScore));
    for (int i = 0; i < BlockCount; ++i) {
        TKPalikka *block = AnnaPalikka(i);
        applyPixelHeights(block, {{nullptr, 24}});
        block->ResolveLaudanNimi();
    }
    // The client area below the menu bar is what the layout fixes.
    resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    WindowPlace::place(this, MainStoredPosition);

    Timer1 = new Timer(this);
    Timer1->setInterval(TickInterval);
    connect(Timer1, &Timer::timeout, this, [this] { guarded([this] { Timer1Timer(); }); });
    // Its tick only shows the misses and ends a game at ten: idle while Label3 is up to date.
    Timer1->setIdleTest([this] {
        return !KLauta1->PeliLopussa() && Label3->text() == QString::number(KLauta1->RoskiksenTulos());
    });

    // Of the level items only Looser1 is a radio item; the language items are one group.
    auto *radio = new QActionGroup(this);
    radio->addAction(Looser1);
    auto *languages = new QActionGroup(this);
    for (QAction *a : {Suomi1, Svenska1, English1})
        languages->addAction(a);
    // Shortcuts work with the menu closed because the window holds the actions too.
    addActions({New1, Index1});

    bind(New1, &TFormTesti::New1Click);
    bind(Exit1, &TFormTesti::Exit1Click);
    bind(Exit2, &TFormTesti::Exit2Click);
    bind(Suomi1, &TFormTesti::Suomi1Click);
    bind(Svenska1, &TFormTesti::Svenska1Click);
    bind(English1, &TFormTesti::English1Click);
    bind(Looser1, &TFormTesti::Looser1Click);
    bind(Hacker1, &TFormTesti::Hacker1Click);
    bind(Guru1, &TFormTesti::Guru1Click);
    bind(Index1, &TFormTesti::Index1Click);
    bind(Game1, &TFormTesti::Game1Click);
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    // In a main window Qt's default-button rule does not reach Button1: Enter clicks it here.
    connect(Edit1, &QLineEdit::returnPressed, Button1, &QPushButton::click);
    Edit1->setFocus();
    bindAnswerLanguages();
    FPause = new GamePause(Pause1, KLauta1, Edit1, this);
    addAction(Pause1);

    // The player's word list takes the board's place before the table first opens: it is
    // read once the window shows, and the board waits for it.
    FWordLists = new WordLists(KLauta1, BuiltIn1, ListName1, this);
    FWordLists->setLanguageItems({Suomi1, Svenska1, English1}, {Suomi2, Svenska2, English2}, Sameasshown1);
    FWordLists->setPause(FPause);
    addAction(OpenList1);
    bind(OpenList1, &TFormTesti::OpenList1Click);
    bind(BuiltIn1, &TFormTesti::BuiltIn1Click);
    FResults = new GameResults(KLauta1, File1, {Looser1, Hacker1, Guru1}, this, WordLists::dataDir());
    FResults->listFile = [this] { return FWordLists->file(); };
    FResults->listFingerprint = [this] { return FWordLists->contentHash(); };
    FResults->setPause(FPause);
    FResults->openList = [this](const QString &file) { openWordList(file); };
    // The game in play ends with the words it had, before the new list gives any.
    connect(FWordLists, &WordLists::switched, this,
            [this] { guarded([this] { FResults->gameEnded(GameRecord::List); }); });
    connect(FWordLists, &WordLists::done, this,
            [this](bool switched, bool first) { guarded([this, switched, first] { listDone(switched, first); }); });

    QList<QWidget *> blocks;
    for (int i = 0; i < BlockCount; ++i)
        blocks << AnnaPalikka(i);
    FSpeech = new GameSpeech(Options1, blocks, this, [] { return loadSpeechModule(); });
    FSpeech->wordToType = [this](int i) { return Speaker::Phrase{AnnaPalikka(i)->answer(), typedLanguage(AnnaPalikka(i))}; };
    FSpeech->dictationChanged = [this](bool on) { guarded([this, on] { chooseDictation(on); }); };
    FResults->dictation = [this] { return FSpeech->dictation(); };
    FSpeech->setTypedLanguage(typedLanguage());
    FSpeech->restore();

    bool waits = false;
    guarded([this, &wordList, &waits] { waits = FWordLists->atStart(wordList); });

    // Laid out before the first background is made, so that it is made at the board's size.
    Aligner::layOut(this);
    guarded([this] { FormCreate(); });
    if (waits)
        QTimer::singleShot(0, this, [this] { guarded([this] { openStartList(); }); });
    else
        guarded([this] { FWordLists->sayIfEmpty(); });
}

bool TFormTesti::boardWaits() const
{
    return FWordLists->waiting();
}

// The start's list, read while the window shows.
void TFormTesti::openStartList()
{
    FWordLists->openAtStart();
}

// A list asked for is done with. The first one ends the board's wait at start, idle as
// every start is, with the game's own words when it could not play.
void TFormTesti::listDone(bool switched, bool first)
{
    if (first) {
        if (!switched)
            KLauta1->SetTableActive(true);
        NollaaPeli();
        FWordLists->sayIfEmpty();
    } else if (switched) {
        newGameWithList();
    }
}

void TFormTesti::bind(QAction *action, void (TFormTesti::*handler)())
{
    connect(action, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
}

TKPalikka *TFormTesti::AnnaPalikka(int i) const
{
    TKPalikka *const blocks[BlockCount] = {KPalikka1, KPalikka2, KPalikka3, KPalikka4, KPalikka5,
                                           KPalikka6, KPalikka7, KPalikka8, KPalikka9, KPalikka10};
    return blocks[i];
}

QString TFormTesti::PalikanSana(int i) const
{
    if (i >= FPalikkaMaara)
        return QString::fromLatin1(QuitWord);
    // The word that hits the block: its caption unless an answer language is chosen.
    return AnnaPalikka(i)->answer();
}

void TFormTesti::FormCreate()
{
    if (!boardWaits())
        KLauta1->SetTableActive(true);
    FPalikkaMaara = BlockCount;
    FMaksimiVauhti = 5;
    FPisteRaja = FirstScoreLimit;
    FPisteet = 0;
    KLauta1->SetPolku(KLauta1->KuvanPolku());
    NollaaPeli();
}

void TFormTesti::Button1Click()
{
    const QString typed = Edit1->text();
    // Every block can be hit, also one whose word is "quit"; none while the board waits.
    for (int i = 0; i < FPalikkaMaara && !boardWaits(); ++i) {
        if (sameTextAscii(typed, PalikanSana(i))) {
            Edit1->setPlaceholderText(QString());
            LisaaPisteet(i);
            FSpeech->hit(PalikanSana(i), typedLanguage(AnnaPalikka(i)));
            Osuma(i);
            break;
        }
    }
    Edit1->clear();
}

void TFormTesti::LisaaPisteet(int i)
{
    // Characters as the player sees them: the table gives its words composed.
    const int characters = int(PalikanSana(i).toUcs4().size());
    FPisteet += PointsPerCharacter * characters;
    LabelScore->setText(QString::number(FPisteet));
    FResults->hit(AnnaPalikka(i), characters, FPisteet);
    if (FPisteet >= FPisteRaja) {
        KLauta1->AnnaSeuraavaBitmap();
        FMaksimiVauhti += 1;
        FPisteRaja *= 2;
    }
}

void TFormTesti::Osuma(int i)
{
    TKPalikka *hit = AnnaPalikka(i);
    hit->Seuraava(hit->LaudanNimi());
    TKPalikka *next = AnnaPalikka((i + SpeedUpStep) % FPalikkaMaara);
    if (next->Vauhti() < FMaksimiVauhti)
        next->SetVauhti(next->Vauhti() + 1);
}

void TFormTesti::Timer1Timer()
{
    Label3->setText(QString::number(KLauta1->RoskiksenTulos()));
    if (KLauta1->PeliLopussa()) {
        Timer1->setEnabled(false);
        PysaytaPalikat();
        FResults->gameEnded(GameRecord::GameOver);
        ShowInformation(QString::fromUtf8(GameOverText));
        NollaaPeli();
    }
}

void TFormTesti::NollaaPeli()
{
    KLauta1->NollaaRoskis();
    FPisteet = 0;
    LabelScore->setText(QStringLiteral("0"));
    Timer1->setEnabled(true);
    FSpeech->newGame();
    // Damaged words were said once at creation: a new game does not say it again in the
    // blocks' own words, which the player could do nothing with.
    if (wordsDamaged())
        return;
    for (int i = 0; i < BlockCount; ++i) {
        TKPalikka *block = AnnaPalikka(i);
        // A board waiting for its list has no word to give yet.
        if (boardWaits())
            block->setCaption(QString());
        else
            block->Seuraava(block->LaudanNimi());
        // Wholly out of sight, one pixel further out than after a hit.
        block->move(-block->width(), block->y());
    }
}

void TFormTesti::PysaytaPalikat()
{
    for (int i = 0; i < BlockCount; ++i)
        AnnaPalikka(i)->SetVauhti(0);
}

void TFormTesti::KaynnistaPeli()
{
    if (boardWaits() || wordsDamaged())
        return;
    Random::seedFromClock();
    AnnaPalikka(Random::below(BlockCount))->SetVauhti(LaunchSpeed);
}

// The language of the word that hits BLOCK, or of the words to type when none is given:
// the answer language, unless the block's row has no answer and its word is its own.
int TFormTesti::typedLanguage(const TKPalikka *block) const
{
    const int answer = KLauta1->answerLanguage();
    if (answer < 0 || (block && block->row().value(answer).isEmpty()))
        return KLauta1->Kieli();
    return answer;
}

// Heard or seen words are games of different kinds: a switch starts a new one.
void TFormTesti::chooseDictation(bool on)
{
    for (int i = 0; i < BlockCount; ++i)
        AnnaPalikka(i)->setDisplayMask(on);
    // At start-up the first game is yet to be made.
    if (FPalikkaMaara == 0)
        return;
    FResults->gameEnded(GameRecord::Dictation);
    New1Click();
}

bool TFormTesti::wordsDamaged() const
{
    // A creation that stopped at the word table leaves the block count 0.
    return FPalikkaMaara == 0 && KLauta1->tableDamaged();
}

void TFormTesti::New1Click()
{
    FResults->gameEnded(GameRecord::NewGame);
    FPause->setPaused(false);
    PysaytaPalikat();
    NollaaPeli();
    KaynnistaPeli();
}

void TFormTesti::Button2Click()
{
    New1Click();
}

void TFormTesti::chooseLevel(QAction *chosen, int cap)
{
    // A checkable item unticks itself when clicked while ticked: set every mark here.
    for (QAction *a : {Looser1, Hacker1, Guru1})
        a->setChecked(a == chosen);
    FResults->gameEnded(GameRecord::Level);
    FMaksimiVauhti = cap;
    PysaytaPalikat();
    NollaaPeli();
}

void TFormTesti::Looser1Click()
{
    chooseLevel(Looser1, 3);
}

void TFormTesti::Hacker1Click()
{
    chooseLevel(Hacker1, 5);
}

void TFormTesti::Guru1Click()
{
    chooseLevel(Guru1, 12);
}

void TFormTesti::chooseLanguage(QAction *chosen, int language)
{
    chosen->setChecked(true);
    FResults->gameEnded(GameRecord::Language);
    PysaytaPalikat();
    KLauta1->SetKieli(language);
    NollaaPeli();
    FSpeech->setTypedLanguage(typedLanguage());
}

void TFormTesti::Suomi1Click()
{
    chooseLanguage(Suomi1, 0);
}

void TFormTesti::Svenska1Click()
{
    chooseLanguage(Svenska1, 1);
}

void TFormTesti::English1Click()
{
    chooseLanguage(English1, 2);
}

void TFormTesti::Exit2Click()
{
    close();
}

void TFormTesti::Exit1Click()
{
    ShowInformation(QString::fromUtf8(HighScoreText));
}

void TFormTesti::Game1Click()
{
    if (!FormAboutKelmos)
        return;
    FormAboutKelmos->show();
    FormAboutKelmos->raise();
    FormAboutKelmos->activateWindow();
}

void TFormTesti::Index1Click()
{
    Help::setHelpFile(QStringLiteral("kelmos.HLP"));
    Help::showTopic(QStringLiteral("Kelmoksen_sisallysluettelo"));
}

void TFormTesti::bindAnswerLanguages()
{
    const std::pair<QAction *, int> items[] = {{Sameasshown1, -1}, {Suomi2, 0}, {Svenska2, 1}, {English2, 2}};
    auto *group = new QActionGroup(this);
    bool known = false;
    const int saved = QSettings().value(QLatin1String(AnswerLanguageKey)).toInt(&known);
    for (const auto &[action, language] : items) {
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, action = action, language = language] { guarded([&] { chooseAnswerLanguage(action, language); }); });
        // Restored before the first reset, so the first blocks already carry answers.
        if (known && language == saved) {
            action->setChecked(true);
            KLauta1->setAnswerLanguage(language);
        }
    }
    bind(Missedanswers1, &TFormTesti::Missedanswers1Click);
    for (int i = 0; i < BlockCount; ++i)
        connect(AnnaPalikka(i), &TKPalikka::missed, this, &TFormTesti::blockMissed);
}

void TFormTesti::chooseAnswerLanguage(QAction *chosen, int language)
{
    // As a language choice: the ten new blocks all carry answers of the new kind.
    chosen->setChecked(true);
    FResults->gameEnded(GameRecord::AnswerLanguage);
    PysaytaPalikat();
    KLauta1->setAnswerLanguage(language);
    QSettings().setValue(QLatin1String(AnswerLanguageKey), language);
    NollaaPeli();
    FSpeech->setTypedLanguage(typedLanguage());
}

void TFormTesti::blockMissed(const QString &word, const QString &answer)
{
    if (KLauta1->answerLanguage() < 0)
        return;
    if (const auto *block = qobject_cast<const TKPalikka *>(sender()))
        FSpeech->missed(word, KLauta1->Kieli(), answer, typedLanguage(block));
    // The learner sees the answer that got away until the next hit or miss.
    const QString pair = word + QString::fromUtf8(" → ") + answer;
    Edit1->setPlaceholderText(pair);
    FMissedAnswers.append(pair);
    while (FMissedAnswers.size() > KeptMissedAnswers)
        FMissedAnswers.removeFirst();
}

void TFormTesti::Missedanswers1Click()
{
    // The list is read at leisure: the game waits behind it.
    const GamePause::Hold hold(FPause);
    if (FMissedAnswers.isEmpty()) {
        ShowNotice(QString::fromUtf8(NoMissedAnswersText));
        return;
    }
    ShowNotice(QString::fromUtf8(MissedAnswersText) + QLatin1String("\n\n") + FMissedAnswers.join(QLatin1Char('\n')));
}

void TFormTesti::OpenList1Click()
{
    const QString file = FWordLists->chooseFile(this);
    if (!file.isEmpty())
        openWordList(file);
}

void TFormTesti::openWordList(const QString &file)
{
    FWordLists->open(file);
}

void TFormTesti::BuiltIn1Click()
{
    FWordLists->useBuiltIn();
}

// The board plays another list: the game on the old one has ended at the switch.
void TFormTesti::newGameWithList()
{
    // A creation that stopped at a word table that would not open is finished now.
    if (FPalikkaMaara == 0)
        FormCreate();
    New1Click();
}
