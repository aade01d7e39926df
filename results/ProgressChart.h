#pragma once

#include "ResultsStore.h"

#include <QVector>
#include <QWidget>

// Score and characters per minute, game by game in the order recorded: two value axes,
// dates below, a legend above. Painted once per change, nothing moves.
class ProgressChart : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressChart(QWidget *parent = nullptr);

    void setGames(const QVector<ResultsStore::Game> &games);
    const QVector<ResultsStore::Game> &games() const { return FGames; }

    // The games whose dates label the axis for a plot WIDTH wide, LABELWIDTH for each label.
    static QVector<int> dateLabels(int count, int width, int labelWidth);
    // A round step that gives at most about MAXSTEPS steps up to TOP.
    static double niceStep(double top, int maxSteps);

    QSize sizeHint() const override { return QSize(560, 320); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVector<ResultsStore::Game> FGames;
};
