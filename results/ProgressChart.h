#pragma once

#include "ResultsStore.h"

#include <QVector>
#include <QWidget>

class QPainter;

// Score and characters per minute, game by game in the order recorded: two value axes,
// dates below, a legend above. Each game is a faint line, the average of the last games
// a bold one over it, so that the trend shows through the spread. Painted once per
// change, nothing moves.
class ProgressChart : public QWidget
{
    Q_OBJECT
public:
    // Games in the average drawn over the games themselves.
    static constexpr int AverageSpan = 10;

    explicit ProgressChart(QWidget *parent = nullptr);

    void setGames(const QVector<ResultsStore::Game> &games);
    const QVector<ResultsStore::Game> &games() const { return FGames; }

    // The games whose dates label the axis for a plot WIDTH wide, LABELWIDTH for each label.
    static QVector<int> dateLabels(int count, int width, int labelWidth);
    // A round step that gives at most about MAXSTEPS steps up to TOP.
    static double niceStep(double top, int maxSteps);
    // Each value replaced by the mean of it and the SPAN - 1 values before it (fewer at
    // the start).
    static QVector<double> movingAverage(const QVector<double> &values, int span);

    QSize sizeHint() const override { return QSize(560, 320); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // One value axis: the top of its scale and its step.
    struct Scale
    {
        double top = 1;
        double step = 1;
    };
    // One measure game by game, its average and its highest: worked out once per change.
    struct Series
    {
        QVector<double> values;
        QVector<double> means;
        double highest = 0;
    };

    int paintLegend(QPainter &p);
    void paintAxes(QPainter &p, const QRect &plot, const Scale &score, const Scale &speed);
    void paintDates(QPainter &p, const QRect &plot);
    void paintSeries(QPainter &p, const QRect &plot, const QVector<double> &values, double top,
                     const QColor &color, qreal penWidth);
    QPolygonF path(const QRect &plot, const QVector<double> &values, double top) const;
    double xOf(const QRect &plot, int game) const;

    QVector<ResultsStore::Game> FGames;
    Series FScores;
    Series FSpeeds;
};
