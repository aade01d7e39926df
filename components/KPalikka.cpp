#include "KPalikka.h"

#include "Dialogs.h"
#include "Guard.h"
#include "KLauta.h"
#include "Random.h"
#include "Timer.h"

namespace {

const char *const NoBoardWarning =
    "Olet unohtanut antaa Kelmos -laudan nimen (->property LaudanNimi). "
    "Tarkista myös, että KLaudan tietokanta on aktiivinen (=TableActive -> True)";

const TColor Colors[] = {clGreen, clYellow, clRed, clMaroon, clOlive,
                         clNavy, clLime, clPurple, clTeal, clWhite};
constexpr int ColorCount = int(sizeof Colors / sizeof Colors[0]);

// Keeps positions far inside the range in which sums of them cannot overflow.
constexpr qint64 PositionLimit = 1 << 24;

int clampedPosition(qint64 x)
{
    return int(qBound(-PositionLimit, x, PositionLimit));
}

} // namespace

const char *const TKPalikka::MaskMark = "• • •";

TKPalikka::TKPalikka(QWidget *AOwner)
    : StaticText(AOwner)
{
    setBorderStyle(Kelmos::sbsSunken);
    QFont f = font();
    f.setPointSize(18);
    setFont(f);
    setAutoSize(true);
    FTimer = new Timer(this);
    connect(FTimer, &Timer::timeout, this, [this] { guarded([this] { KelmosTimer(); }); });
    FTimer->setIdleTest([this] { return TickChangesNothing(); });
    SetTimerInterval(DefaultTimerInterval);
    SetTimerActive(true);
}

void TKPalikka::SetTimerActive(bool V)
{
    FTimerOn = V;
    FTimer->setEnabled(V);
}

void TKPalikka::SetTimerInterval(int V)
{
    FTickInterval = V;
    FTimer->setInterval(V);
}

void TKPalikka::SetVauhti(int V)
{
    if (FBoard)
        FSpeed = V;
    else
        ShowWarning(QString::fromUtf8(NoBoardWarning));
}

TKLauta *TKPalikka::LaudanNimi() const
{
    return FBoard;
}

void TKPalikka::SetLaudanNimi(TKLauta *V)
{
    FBoard = V;
    FBoardName.clear();
}

QString TKPalikka::boardName() const
{
    return FBoard ? FBoard->objectName() : FBoardName;
}

void TKPalikka::setBoardName(const QString &name)
{
    if (FBoard && FBoard->objectName() == name)
        return;
    FBoard = nullptr;
    FBoardName = name;
    ResolveLaudanNimi();
}

void TKPalikka::ResolveLaudanNimi()
{
    if (FBoard || FBoardName.isEmpty())
        return;
    if (auto *board = window()->findChild<TKLauta *>(FBoardName)) {
        FBoard = board;
        FBoardName.clear();
    }
}

void TKPalikka::Seuraava(TKLauta *Board)
{
    if (!Board)
        return;
    if (Board->Lopussa())
        Board->Ensimmaiseen();
    setCaption(Board->OtaSolu());
    // The answer comes from the word's own row, read before the cursor moves on.
    const bool answers = Board->answerLanguage() >= 0;
    FAnswer = answers ? Board->takeAnswer() : QString();
    markOwnAnswer(answers && FAnswer.isEmpty());
    FRow = Board->takeRow();
    Board->Seuraava();
    move(1 - width(), y());
}

QString TKPalikka::answer() const
{
    return FAnswer.isEmpty() ? caption() : FAnswer;
}

void TKPalikka::setDisplayMask(bool on)
{
    setShownText(on ? QString::fromUtf8(MaskMark) : QString());
}

void TKPalikka::markOwnAnswer(bool On)
{
    // An underline leaves the block's size as it is.
    if (font().underline() == On)
        return;
    QFont f = font();
    f.setUnderline(On);
    setFont(f);
}

void TKPalikka::VaihdetaankoVari()
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    // Exact integer forms of R < W/3, R >= W/3 and R >= 2W/3.
    const qint64 W = parent->width();
    const qint64 R = qint64(x()) + width();
    if (3 * R < W)
        VaihdaVari(0);
    if (3 * R >= W)
        VaihdaVari(1);
    if (3 * R >= 2 * W)
        VaihdaVari(Random::below(ColorCount));
}

void TKPalikka::VaihdaVari(int Number)
{
    setColor(colorOf(Number));
}

TColor TKPalikka::colorOf(int number)
{
    return number >= 0 && number < ColorCount ? Colors[number] : clGreen;
}

bool TKPalikka::TickChangesNothing() const
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return true;
    if (FSpeed != 0 || x() != clampedPosition(x()) || (!FBoard && !FBoardName.isEmpty()))
        return false;
    // Standing: only the zone colour or a miss could change, and the last third redraws its colour.
    const qint64 W = parent->width();
    const qint64 R = qint64(x()) + width();
    if (R >= W || 3 * R >= 2 * W)
        return false;
    return color() == colorOf(3 * R < W ? 0 : 1);
}

void TKPalikka::KelmosTimer()
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    ResolveLaudanNimi();
    move(clampedPosition(qint64(x()) + FSpeed), y());
    VaihdetaankoVari();
    const qint64 W = parent->width();
    const qint64 R = qint64(x()) + width();
    if (W - FSpeed > R)
        return;
    // A miss; a block without a board has nowhere to count it or to refill from.
    if (!FBoard)
        return;
    FBoard->Roskis();
    VaihdaVari(0);
    emit missed(caption(), answer());
    try {
        Seuraava(FBoard);
    } catch (...) {
        move(1 - width(), y());
        throw;
    }
}
