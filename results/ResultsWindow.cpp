/*
 * Builds the non-modal Results window and keeps it in step with the store and the game's current
 * selection. refresh asks the selection callback what is in play, remembers it in FShown, fills
 * the best-games table and marks the chart and missed-words pages stale; loadPage reads those two
 * pages only when one of them is shown. showBeside places the window once per lifetime: at the
 * geometry saved in QSettings, or else beside the game window through placeBeside and the strip
 * helpers. fitInto then pulls it inside the screen once its frame is known. The geometry is saved
 * again on every non-spontaneous hide and when the window is destroyed while visible.
 */
#include "ResultsWindow.h"

#include "Dialogs.h"
#include "ProgressChart.h"
#include "QtFinnish.h"
#include "ResultsStore.h"
#include "WindowPlace.h"

#include <QAction>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

// The line above the tabs. A list's name can be as long as a file name: the line elides
// it to the width it has, and its tooltip gives it whole, so that a long name never
// widens the window past the screen.
class ResultsHeading : public QLabel
{
public:
    explicit ResultsHeading(QWidget *parent)
        : QLabel(parent)
    {
        // Ignored horizontally, so the label's text never sets the width the layout gives it; with
        // the zero-width minimumSizeHint below, only the height is fixed.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setTextFormat(Qt::PlainText);
    }

    // Keeps the parts apart because fit() must rebuild the line at every resize from the whole
    // name, not from an already elided one.
    void setList(const QString &listName, const QString &level)
    {
        FName = listName;
        FLevel = level;
        setToolTip(whole());
        fit();
    }

    // Zero width, so a long list name cannot raise the window's minimum width.
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }

private:
    QString whole() const { return text(FName); }
    QString text(const QString &name) const
    {
        return QStringLiteral("Sanalista: %1 · taso: %2").arg(name, FLevel);
    }

    // The room for the name is the width left after the fixed words and level. For example, a 300
    // px line whose text with an empty name takes 180 px leaves 120 px, and the name is elided in
    // the middle to that. A negative room is clamped to 0.
    void fit()
    {
        const int room = contentsRect().width() - fontMetrics().horizontalAdvance(text(QString()));
        setText(text(fontMetrics().elidedText(FName, Qt::ElideMiddle, std::max(0, room))));
    }

    QString FName;
    QString FLevel;
};

namespace {

// The columns are sized here to the headers alone, since the table has no rows yet; refresh and
// loadPage size them again after filling.
QTableWidget *makeTable(const QStringList &headers, const QString &name, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the buttons; the arrows move within it.
    table->setTabKeyNavigation(false);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnsToContents();
    table->setAccessibleName(name);
    return table;
}

// Numeric cells are right-aligned so that digits line up in a column.
QTableWidgetItem *cell(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString defaultAskFile(QWidget *parent)
{
    // Suggests kelmos-tulokset.csv in the home folder; an empty result means the dialog was
    // cancelled.
    return finnishSaveFileName(parent, QStringLiteral("Tallenna tulokset CSV-tiedostoksi"),
                               QDir::home().filePath(QStringLiteral("kelmos-tulokset.csv")),
                               QStringLiteral("CSV-tiedostot (*.csv);;Kaikki tiedostot (*)"));
}

// The four strips of AREA beside OBSTACLE: right, left, below, above.
QVector<QRect> stripsBeside(const QRect &obstacle, const QRect &area)
{
    // QRect's right() and bottom() are inclusive, so +1 and -1 start each strip at the first pixel
    // outside the obstacle. For example, in an area spanning x 0–1919 with an obstacle at x
    // 100–899, the right strip spans 900–1919 and the left strip 0–99. An obstacle touching the
    // area's edge leaves an invalid strip on that side.
    return {QRect(QPoint(obstacle.right() + 1, area.top()), area.bottomRight()).intersected(area),
            QRect(area.topLeft(), QPoint(obstacle.left() - 1, area.bottom())).intersected(area),
            QRect(QPoint(area.left(), obstacle.bottom() + 1), area.bottomRight()).intersected(area),
            QRect(area.topLeft(), QPoint(area.right(), obstacle.top() - 1)).intersected(area)};
}

// The largest window between MINIMUM and WANTED that one of the strips beside OBSTACLE
// holds, level with ANCHOR's top where it can; an empty rectangle when none holds it.
QRect shrunkBeside(const QRect &obstacle, const QRect &anchor, QSize wanted, QSize minimum, const QRect &area)
{
    QRect best;
    for (const QRect &strip : stripsBeside(obstacle, area)) {
        // Strips smaller than the minimum in either direction are skipped, so a window is never
        // squeezed below it.
        if (!strip.isValid() || strip.width() < minimum.width() || strip.height() < minimum.height())
            continue;
        const QSize size = wanted.boundedTo(strip.size());
        // Compares by area. A tie keeps the earlier strip, so right wins over left, and left over
        // below and above.
        if (best.isValid() && size.width() * size.height() <= best.width() * best.height())
            continue;
        // Each candidate starts at the strip's left edge, level with the anchor's top, and is
        // clamped to lie wholly inside the strip.
        best = QRect(WindowPlace::clamped(QPoint(strip.left(), anchor.top()), size, strip), size);
    }
    return best;
}

} // namespace

const char *const ResultsWindow::GeometryKey = "results/window";

// The selection callback may be empty; refresh then shows an empty selection, and follow refreshes
// at every call.
ResultsWindow::ResultsWindow(ResultsStore *store, std::function<Selection()> selection, QWidget *parent)
    : QWidget(parent, Qt::Window), askFile(defaultAskFile), FStore(store), FSelection(std::move(selection))
{
    setWindowTitle(QStringLiteral("Tulokset"));
    setObjectName(QStringLiteral("ResultsWindow"));
    auto *layout = new QVBoxLayout(this);
    // Hidden until setProblem is given a non-empty sentence.
    FProblem = new QLabel(this);
    FProblem->setWordWrap(true);
    FProblem->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    FProblem->hide();
    layout->addWidget(FProblem);
    FHeading = new ResultsHeading(this);
    layout->addWidget(FHeading);

    FTabs = new QTabWidget(this);
    // The fifth column has no header; it holds the marker of the latest game.
    FBest = makeTable({QStringLiteral("Pisteet"), QStringLiteral("Päivä"), QStringLiteral("Sanoja"),
                       QStringLiteral("Merkkiä minuutissa"), QString()},
                      QStringLiteral("Parhaat"), FTabs);
    FTabs->addTab(FBest, QStringLiteral("&Parhaat"));
    FChart = new ProgressChart(FTabs);
    FTabs->addTab(FChart, QStringLiteral("&Kehitys"));
    FMissed = makeTable({QStringLiteral("Suomi"), QStringLiteral("Ruotsi"), QStringLiteral("Englanti"),
                         QStringLiteral("Osumat"), QStringLiteral("Hudit")},
                        QStringLiteral("Hudit"), FTabs);
    FTabs->addTab(FMissed, QStringLiteral("&Hudit"));
    layout->addWidget(FTabs, 1);
    // Lets a deferred page load when the player switches to it.
    connect(FTabs, &QTabWidget::currentChanged, this, &ResultsWindow::loadPage);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FCsv = new QPushButton(QStringLiteral("&Tallenna CSV…"), this);
    buttons->addWidget(FCsv);
    FClose = new QPushButton(QStringLiteral("&Sulje"), this);
    buttons->addWidget(FClose);
    layout->addLayout(buttons);
    connect(FCsv, &QPushButton::clicked, this, &ResultsWindow::saveCsv);
    connect(FClose, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes it like the game's other boxes, wherever the focus is inside.
    auto *escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    // The starting size: showBeside uses it as the wanted size when no geometry has been saved.
    resize(640, 440);
}

ResultsWindow::~ResultsWindow()
{
    // The game's end deletes a window still open: it is not hidden before.
    if (isVisible())
        keepGeometry();
}

QLabel *ResultsWindow::headingLabel() const
{
    return FHeading;
}

QString ResultsWindow::dateText(const QDateTime &when)
{
    // Converted to local time first, then written with day, month and hour without leading zeros
    // and the parts separated by dots, independent of the system locale.
    return when.toLocalTime().toString(QStringLiteral("d.M.yyyy H.mm"));
}

void ResultsWindow::setProblem(const QString &problem)
{
    FProblem->setText(problem);
    FProblem->setVisible(!problem.isEmpty());
}

void ResultsWindow::follow()
{
    // FShown is the selection recorded at the last refresh.
    if (!FSelection || FSelection() != FShown)
        refresh();
}

void ResultsWindow::refresh()
{
    // FShown is stored here so that follow can compare against it and loadPage reads the same
    // list, even if the selection changes before a page is opened.
    const Selection now = FSelection ? FSelection() : Selection{};
    FShown = now;
    FHeading->setList(now.listName.isEmpty() ? QStringLiteral("pelin omat sanat") : now.listName,
                      now.dictation ? now.level + QStringLiteral(" · sanelu") : now.level);

    // Read before the best games so that the latest game's row can be marked and bolded wherever
    // it ranks.
    const qint64 latest = FStore->latestGame();
    const QVector<ResultsStore::Game> best = FStore->best(now.listName, now.fingerprint, now.level, BestCount, now.dictation);
    FBest->setRowCount(int(best.size()));
    for (int r = 0; r < best.size(); ++r) {
        const ResultsStore::Game &g = best.at(r);
        FBest->setItem(r, 0, cell(QString::number(g.score), true));
        FBest->setItem(r, 1, cell(dateText(g.started)));
        FBest->setItem(r, 2, cell(QString::number(g.wordsHit), true));
        FBest->setItem(r, 3, cell(QString::number(g.charsPerMinute, 'f', 1), true));
        FBest->setItem(r, 4, cell(g.id == latest ? QStringLiteral("◀ viimeisin peli") : QString()));
        if (g.id == latest) {
            // All five cells of the row were just set, so item(r, c) is never null here.
            for (int c = 0; c < FBest->columnCount(); ++c) {
                QFont f = FBest->item(r, c)->font();
                f.setBold(true);
                FBest->item(r, c)->setFont(f);
            }
        }
    }
    FBest->resizeColumnsToContents();

    // The other pages are read when they are shown: the first paint waits for one query.
    FStale = true;
    // On the best page (index 0) loadPage does nothing and the other pages wait. On the chart or
    // missed page, they are reread at once.
    loadPage(FTabs->currentIndex());
    // Shows the store's problem as it stands after these reads; an empty one hides the line.
    setProblem(FStore->problem());
}

void ResultsWindow::loadPage(int index)
{
    // Index 0 is the best table, which refresh always fills. Once loaded, both other pages are up
    // to date until the next refresh, so switching between them rereads nothing.
    if (!FStale || index == 0)
        return;
    FStale = false;
    // The list and level the heading names, even if the game has moved on since.
    FChart->setGames(FStore->progress(FShown.listName, FShown.fingerprint, FShown.dictation));

    const QVector<ResultsStore::Miss> missed = FStore->mostMissed(MissedCount);
    FMissed->setRowCount(int(missed.size()));
    for (int r = 0; r < missed.size(); ++r) {
        const ResultsStore::Miss &h = missed.at(r);
        // value() gives an empty string for a row with fewer than three cells, so short rows leave
        // blank cells instead of failing.
        for (int c = 0; c < 3; ++c)
            FMissed->setItem(r, c, cell(h.row.value(c)));
        FMissed->setItem(r, 3, cell(QString::number(h.hits), true));
        FMissed->setItem(r, 4, cell(QString::number(h.misses), true));
    }
    FMissed->resizeColumnsToContents();
}

QRect ResultsWindow::placeBeside(const QRect &anchor, const QRect &keepClear, QSize wanted, QSize minimum,
                                 const QRect &area)
{
    // The wanted size is first bounded to the area, so a small screen still yields a window that
    // fits.
    const QSize size = wanted.boundedTo(area.size());
    const QRect whole(WindowPlace::beside(anchor, size, area, keepClear), size);
    // The first choice is full size, not covering the game window at all.
    if (!whole.intersects(anchor))
        return whole;
    // The minimum cannot exceed the size being placed.
    const QSize least = minimum.boundedTo(size);
    // Next, the largest shrunk window in a strip beside the whole game window.
    QRect spot = shrunkBeside(anchor, anchor, size, least, area);
    if (spot.isValid())
        return spot;
    // Over the game window's lower part, its board and menu bar in sight.
    if (!whole.intersects(keepClear))
        return whole;
    // As a last try, a strip beside only the kept-clear part. If no strip holds even the minimum,
    // the full-size spot is returned although it overlaps.
    spot = shrunkBeside(keepClear, anchor, size, least, area);
    return spot.isValid() ? spot : whole;
}

void ResultsWindow::showBeside(QWidget *game, QWidget *keepClear)
{
    // Placement happens only at the first call; later calls just show and raise the window where
    // the player left it.
    if (!FPlaced) {
        FPlaced = true;
        const QRect stored = QSettings().value(QLatin1String(GeometryKey)).toRect();
        // A stored rectangle whose centre is on no current screen falls back to the game's screen,
        // then to the primary screen. With no screen at all, the window is shown without
        // placement.
        QScreen *screen = stored.isValid() ? QGuiApplication::screenAt(stored.center()) : nullptr;
        if (!screen && game)
            screen = game->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            const QSize least = minimumSizeHint().boundedTo(area.size());
            QRect spot;
            if (stored.isValid()) {
                // The saved size is grown to at least the minimum size hint, then bounded to the
                // area; its top-left is clamped so the window lies inside the area.
                const QSize size = stored.size().expandedTo(least).boundedTo(area.size());
                spot = QRect(WindowPlace::clamped(stored.topLeft(), size, area), size);
            } else if (game) {
                // From the top of the frame, title and menu bar, down to the board's foot.
                const QRect anchor = game->frameGeometry();
                QRect clear = anchor;
                if (keepClear)
                    clear.setBottom(keepClear->mapToGlobal(QPoint(0, keepClear->height() - 1)).y());
                spot = placeBeside(anchor, clear, size(), least, area);
            } else {
                // With neither saved geometry nor a game window, the current position and size are
                // kept but pulled inside the area.
                spot = QRect(WindowPlace::clamped(pos(), size().boundedTo(area.size()), area),
                             size().boundedTo(area.size()));
            }
            resize(spot.size());
            // The size is applied even when WindowPlace does not allow placing; only the move is
            // skipped then.
            if (WindowPlace::canPlace())
                move(spot.topLeft());
            show();
            // Its frame is known once shown: the window keeps inside the area with it.
            fitInto(area);
        }
    }
    show();
    raise();
    activateWindow();
}

void ResultsWindow::fitInto(const QRect &area)
{
    // The frame's extra width and height over the client size, meaning borders and title bar. It
    // is known only after show().
    const QSize frame = frameGeometry().size() - size();
    const QSize room = area.size() - frame;
    // For example, in an area 1040 px high with a 30 px title bar, a client height of 1050 is cut
    // to 1010 so the whole frame fits.
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    if (WindowPlace::canPlace())
        move(WindowPlace::clamped(frameGeometry().topLeft(), frameGeometry().size(), area));
}

void ResultsWindow::hideEvent(QHideEvent *event)
{
    // Hides made by the program, such as close(), save the geometry. Spontaneous hides coming from
    // the window system, such as minimising, do not.
    if (!event->spontaneous())
        keepGeometry();
    QWidget::hideEvent(event);
}

void ResultsWindow::keepGeometry() const
{
    // The frame's top-left with the client size: the pair showBeside reads back, using move() for
    // the frame's position and resize() for the client.
    QSettings().setValue(QLatin1String(GeometryKey), QRect(frameGeometry().topLeft(), size()));
}

void ResultsWindow::saveCsv()
{
    const QString file = askFile(this);
    if (file.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only at commit(). If any step
    // fails, an existing file of that name is left as it was.
    QSaveFile out(file);
    // The checks short-circuit: a file that will not open is never written, and a failed write is
    // never committed, so the destructor discards the temporary file.
    if (!out.open(QIODevice::WriteOnly) || !FStore->writeCsv(&out) || !out.commit()) {
        ShowCaution(QStringLiteral("Tuloksia ei voitu tallentaa tiedostoon %1.").arg(QDir::toNativeSeparators(file)));
    }
}
