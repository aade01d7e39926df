#include "ResultsWindow.h"

#include "Dialogs.h"
#include "ProgressChart.h"
#include "ResultsStore.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidget *makeTable(const QStringList &headers, const QString &name, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAccessibleName(name);
    return table;
}

QTableWidgetItem *cell(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString defaultAskFile(QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Tallenna tulokset CSV-tiedostoksi"),
                                        QDir::home().filePath(QStringLiteral("kelmos-tulokset.csv")),
                                        QStringLiteral("CSV-tiedostot (*.csv);;Kaikki tiedostot (*)"));
}

} // namespace

ResultsWindow::ResultsWindow(ResultsStore *store, std::function<Selection()> selection, QWidget *parent)
    : QWidget(parent, Qt::Window), askFile(defaultAskFile), FStore(store), FSelection(std::move(selection))
{
    setWindowTitle(QStringLiteral("Tulokset"));
    setObjectName(QStringLiteral("ResultsWindow"));
    auto *layout = new QVBoxLayout(this);
    FProblem = new QLabel(this);
    FProblem->setWordWrap(true);
    FProblem->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    FProblem->hide();
    layout->addWidget(FProblem);
    FHeading = new QLabel(this);
    FHeading->setWordWrap(true);
    layout->addWidget(FHeading);

    FTabs = new QTabWidget(this);
    FBest = makeTable({QStringLiteral("Pisteet"), QStringLiteral("Päivä"), QStringLiteral("Sanoja"),
                       QStringLiteral("Merkkiä minuutissa"), QString()},
                      QStringLiteral("Parhaat"), FTabs);
    FTabs->addTab(FBest, QStringLiteral("Parhaat"));
    FChart = new ProgressChart(FTabs);
    FTabs->addTab(FChart, QStringLiteral("Kehitys"));
    FMissed = makeTable({QStringLiteral("Suomi"), QStringLiteral("Ruotsi"), QStringLiteral("Englanti"),
                         QStringLiteral("Osumat"), QStringLiteral("Hudit")},
                        QStringLiteral("Hudit"), FTabs);
    FTabs->addTab(FMissed, QStringLiteral("Hudit"));
    layout->addWidget(FTabs, 1);
    connect(FTabs, &QTabWidget::currentChanged, this, &ResultsWindow::loadPage);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    FCsv = new QPushButton(QStringLiteral("Tallenna CSV…"), this);
    buttons->addWidget(FCsv);
    auto *close = new QPushButton(QStringLiteral("Sulje"), this);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(FCsv, &QPushButton::clicked, this, &ResultsWindow::saveCsv);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    resize(640, 440);
}

void ResultsWindow::setProblem(const QString &problem)
{
    FProblem->setText(problem);
    FProblem->setVisible(!problem.isEmpty());
}

void ResultsWindow::refresh()
{
    const Selection now = FSelection ? FSelection() : Selection{};
    const QString list = now.listName.isEmpty() ? QStringLiteral("pelin omat sanat") : now.listName;
    FHeading->setText(QStringLiteral("Sanalista: %1 · taso: %2").arg(list, now.level)
                      + (now.dictation ? QStringLiteral(" · sanelu") : QString()));
    const QLocale locale;

    const qint64 latest = FStore->latestGame();
    const QVector<ResultsStore::Game> best = FStore->best(now.listName, now.fingerprint, now.level, BestCount, now.dictation);
    FBest->setRowCount(int(best.size()));
    for (int r = 0; r < best.size(); ++r) {
        const ResultsStore::Game &g = best.at(r);
        FBest->setItem(r, 0, cell(QString::number(g.score), true));
        FBest->setItem(r, 1, cell(locale.toString(g.started.toLocalTime(), QLocale::ShortFormat)));
        FBest->setItem(r, 2, cell(QString::number(g.wordsHit), true));
        FBest->setItem(r, 3, cell(QString::number(g.charsPerMinute, 'f', 1), true));
        FBest->setItem(r, 4, cell(g.id == latest ? QStringLiteral("◀ viimeisin peli") : QString()));
        if (g.id == latest) {
            for (int c = 0; c < FBest->columnCount(); ++c) {
                QFont f = FBest->item(r, c)->font();
                f.setBold(true);
                FBest->item(r, c)->setFont(f);
            }
        }
    }

    // The other pages are read when they are shown: the first paint waits for one query.
    FStale = true;
    loadPage(FTabs->currentIndex());
    setProblem(FStore->problem());
}

void ResultsWindow::loadPage(int index)
{
    if (!FStale || index == 0)
        return;
    FStale = false;
    const Selection now = FSelection ? FSelection() : Selection{};
    FChart->setGames(FStore->progress(now.listName, now.fingerprint, now.dictation));

    const QVector<ResultsStore::Miss> missed = FStore->mostMissed(MissedCount);
    FMissed->setRowCount(int(missed.size()));
    for (int r = 0; r < missed.size(); ++r) {
        const ResultsStore::Miss &h = missed.at(r);
        for (int c = 0; c < 3; ++c)
            FMissed->setItem(r, c, cell(h.row.value(c)));
        FMissed->setItem(r, 3, cell(QString::number(h.hits), true));
        FMissed->setItem(r, 4, cell(QString::number(h.misses), true));
    }
}

void ResultsWindow::saveCsv()
{
    const QString file = askFile(this);
    if (file.isEmpty())
        return;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || !FStore->writeCsv(&out) || !out.commit()) {
        ShowWarning(QStringLiteral("Tuloksia ei voitu tallentaa tiedostoon %1.").arg(QDir::toNativeSeparators(file)));
    }
}
