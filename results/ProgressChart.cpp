#include "ProgressChart.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QColor ScoreColor(0x1f, 0x5f, 0xbf);
const QColor SpeedColor(0xc0, 0x50, 0x10);
// The single games stay readable under the average without competing with it.
constexpr int FaintAlpha = 80;

QColor faint(QColor color)
{
    color.setAlpha(FaintAlpha);
    return color;
}
} // namespace

ProgressChart::ProgressChart(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setAccessibleName(QStringLiteral("Kehitys"));
}

void ProgressChart::setGames(const QVector<ResultsStore::Game> &games)
{
    FGames = games;
    FScores = Series();
    FSpeeds = Series();
    FScores.values.reserve(FGames.size());
    FSpeeds.values.reserve(FGames.size());
    for (const ResultsStore::Game &g : FGames) {
        FScores.values << g.score;
        FSpeeds.values << g.charsPerMinute;
    }
    for (Series *series : {&FScores, &FSpeeds}) {
        series->means = movingAverage(series->values, AverageSpan);
        if (!series->values.isEmpty())
            series->highest = *std::max_element(series->values.cbegin(), series->values.cend());
    }
    update();
}

double ProgressChart::niceStep(double top, int maxSteps)
{
    if (top <= 0 || maxSteps < 1)
        return 1;
    const double raw = top / maxSteps;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw)
            return std::max(1.0, m * power);
    }
    return std::max(1.0, 10 * power);
}

QVector<int> ProgressChart::dateLabels(int count, int width, int labelWidth)
{
    QVector<int> at;
    if (count <= 0 || labelWidth <= 0)
        return at;
    // Each label gets its own width and a gap of half a label.
    const int fit = std::max(1, width / (labelWidth + labelWidth / 2));
    if (count == 1 || fit == 1) {
        at << 0;
        return at;
    }
    const int labels = std::min(count, fit);
    for (int i = 0; i < labels; ++i)
        at << int(std::lround(double(i) * (count - 1) / (labels - 1)));
    return at;
}

QVector<double> ProgressChart::movingAverage(const QVector<double> &values, int span)
{
    QVector<double> means;
    means.reserve(values.size());
    span = std::max(1, span);
    // A running sum: thousands of games stay one pass.
    double sum = 0;
    for (int i = 0; i < values.size(); ++i) {
        sum += values.at(i);
        if (i >= span)
            sum -= values.at(i - span);
        means << sum / std::min(i + 1, span);
    }
    return means;
}

void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int line = fontMetrics().height();
    const int pad = line / 2;
    const int legendBottom = paintLegend(p);

    if (FGames.isEmpty()) {
        p.setPen(palette().color(QPalette::Text));
        p.drawText(rect().adjusted(pad, legendBottom, -pad, -pad), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("Tällä sanalistalla ei ole vielä pelattu yhtään kirjattua peliä."));
        return;
    }

    const int ticks = std::max(2, (height() - legendBottom - 2 * line) / (2 * line));
    auto scaleOf = [ticks](const Series &series) {
        Scale s;
        s.step = niceStep(series.highest, ticks);
        s.top = std::max(1.0, std::ceil(series.highest / s.step)) * s.step;
        return s;
    };
    const Scale score = scaleOf(FScores);
    const Scale speed = scaleOf(FSpeeds);

    const QFontMetrics fm = fontMetrics();
    const int leftWidth = fm.horizontalAdvance(QString::number(qint64(score.top))) + pad;
    const int rightWidth = fm.horizontalAdvance(QString::number(qint64(speed.top))) + pad;
    const QRect plot(QPoint(pad + leftWidth, legendBottom + pad),
                     QPoint(width() - pad - rightWidth, height() - pad - line - pad));
    if (plot.width() < line || plot.height() < line)
        return;

    paintAxes(p, plot, score, speed);
    paintDates(p, plot);
    const qreal thin = std::max(1.0, line / 12.0);
    const qreal bold = std::max(2.0, line / 5.0);
    paintSeries(p, plot, FScores.values, score.top, faint(ScoreColor), thin);
    paintSeries(p, plot, FSpeeds.values, speed.top, faint(SpeedColor), thin);
    paintSeries(p, plot, FScores.means, score.top, ScoreColor, bold);
    paintSeries(p, plot, FSpeeds.means, speed.top, SpeedColor, bold);
}

int ProgressChart::paintLegend(QPainter &p)
{
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    const int pad = line / 2;
    const int sample = 2 * line;
    const qreal bold = std::max(2.0, line / 5.0);
    int x = pad;
    int y = pad;
    for (const auto &[color, text] : {std::pair{ScoreColor, QStringLiteral("Pisteet")},
                                      std::pair{SpeedColor, QStringLiteral("Merkkiä minuutissa")}}) {
        // The sample shows both lines: a faint zigzag under a bold straight one.
        const int mid = y + line / 2;
        p.setPen(QPen(faint(color), 1));
        p.drawPolyline(QPolygon({QPoint(x, mid + line / 4), QPoint(x + sample / 3, mid - line / 4),
                                 QPoint(x + 2 * sample / 3, mid + line / 4), QPoint(x + sample, mid - line / 4)}));
        p.setPen(QPen(color, bold, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(x, mid, x + sample, mid);
        x += sample + pad / 2;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QPoint(x, y + fm.ascent()), text);
        x += fm.horizontalAdvance(text) + line;
    }
    const QString note = QStringLiteral("ohut viiva: peli, paksu: %1 viimeisimmän pelin keskiarvo").arg(AverageSpan);
    if (x + fm.horizontalAdvance(note) > width() - pad) {
        x = pad;
        y += line;
    }
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(QPoint(x, y + fm.ascent()), note);
    return y + line;
}

void ProgressChart::paintAxes(QPainter &p, const QRect &plot, const Scale &score, const Scale &speed)
{
    const int line = fontMetrics().height();
    const int pad = line / 2;
    const QColor grid = palette().color(QPalette::Mid);
    p.setPen(grid);
    p.drawRect(plot);
    auto yOf = [&plot](double value, double top) { return int(std::lround(plot.bottom() - value / top * plot.height())); };
    // Plain numbers, as the scores read everywhere else.
    for (double v = 0; v <= score.top + 0.5; v += score.step) {
        const int y = yOf(v, score.top);
        p.setPen(grid);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(ScoreColor);
        p.drawText(QRect(pad, y - line / 2, plot.left() - pad - pad / 2, line), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(qint64(v)));
    }
    p.setPen(SpeedColor);
    for (double v = 0; v <= speed.top + 0.5; v += speed.step) {
        const int y = yOf(v, speed.top);
        p.drawText(QRect(plot.right() + pad / 2, y - line / 2, width() - plot.right(), line),
                   Qt::AlignLeft | Qt::AlignVCenter, QString::number(qint64(v)));
    }
}

double ProgressChart::xOf(const QRect &plot, int game) const
{
    const int n = int(FGames.size());
    return n == 1 ? plot.center().x() : plot.left() + double(game) * plot.width() / (n - 1);
}

void ProgressChart::paintDates(QPainter &p, const QRect &plot)
{
    // As many as fit side by side at this font's size.
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    const int pad = line / 2;
    const QString format = QStringLiteral("d.M.yyyy");
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("30.12.2000"));
    p.setPen(palette().color(QPalette::Text));
    for (int i : dateLabels(int(FGames.size()), plot.width(), labelWidth)) {
        const int cx = int(std::lround(xOf(plot, i)));
        const int left = std::clamp(cx - labelWidth / 2, 0, std::max(0, width() - labelWidth));
        p.drawLine(cx, plot.bottom(), cx, plot.bottom() + pad / 2);
        p.drawText(QRect(left, plot.bottom() + pad / 2, labelWidth, line), Qt::AlignCenter,
                   FGames.at(i).started.toLocalTime().toString(format));
    }
}

QPolygonF ProgressChart::path(const QRect &plot, const QVector<double> &values, double top) const
{
    // More games than pixel columns: each column keeps its lowest and highest value.
    auto yOf = [&plot, top](double value) { return plot.bottom() - value / top * plot.height(); };
    QPolygonF points;
    int column = std::numeric_limits<int>::min();
    double low = 0;
    double high = 0;
    auto flush = [&] {
        if (column == std::numeric_limits<int>::min())
            return;
        points << QPointF(column, yOf(low));
        if (high != low)
            points << QPointF(column, yOf(high));
    };
    for (int i = 0; i < values.size(); ++i) {
        const double v = values.at(i);
        const int c = int(std::lround(xOf(plot, i)));
        if (c != column) {
            flush();
            column = c;
            low = high = v;
        } else {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    flush();
    return points;
}

void ProgressChart::paintSeries(QPainter &p, const QRect &plot, const QVector<double> &values, double top,
                                const QColor &color, qreal penWidth)
{
    const QPolygonF points = path(plot, values, top);
    if (points.isEmpty())
        return;
    p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap));
    // Segment by segment: a wide pen along one long zigzag path is stroked as a whole, slowly.
    QVector<QLineF> segments;
    segments.reserve(points.size());
    for (int i = 1; i < points.size(); ++i)
        segments << QLineF(points.at(i - 1), points.at(i));
    // A dense line zigzags at every pixel: smoothing would only blur it, at great cost.
    p.setRenderHint(QPainter::Antialiasing, segments.size() < plot.width() / 2);
    p.drawLines(segments);
    if (values.size() == 1)
        p.drawEllipse(points.first(), penWidth * 2, penWidth * 2);
}
