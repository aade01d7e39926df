#include "ProgressChart.h"

#include <QLocale>
#include <QPainter>

#include <cmath>
#include <limits>

namespace {
const QColor ScoreColor(0x1f, 0x5f, 0xbf);
const QColor SpeedColor(0xc0, 0x50, 0x10);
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

void ProgressChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int line = fm.height();
    const int pad = line / 2;

    // Legend on top.
    int x = pad;
    const int legendY = pad;
    for (const auto &[color, text] : {std::pair{ScoreColor, QStringLiteral("Pisteet")},
                                      std::pair{SpeedColor, QStringLiteral("Merkkiä minuutissa")}}) {
        p.fillRect(QRect(x, legendY + line / 4, line, line / 2), color);
        x += line + pad / 2;
        p.setPen(palette().color(QPalette::Text));
        p.drawText(QPoint(x, legendY + fm.ascent()), text);
        x += fm.horizontalAdvance(text) + line;
    }

    if (FGames.isEmpty()) {
        p.drawText(rect().adjusted(pad, 2 * line, -pad, -pad), Qt::AlignCenter,
                   QStringLiteral("Tällä sanalistalla ei ole vielä pelattu yhtään kirjattua peliä."));
        return;
    }

    int topScore = 0;
    double topSpeed = 0;
    for (const ResultsStore::Game &g : FGames) {
        topScore = std::max(topScore, g.score);
        topSpeed = std::max(topSpeed, g.charsPerMinute);
    }
    const int ticks = std::max(2, (height() - 4 * line) / (2 * line));
    const double scoreStep = niceStep(topScore, ticks);
    const double speedStep = niceStep(topSpeed, ticks);
    const double scoreTop = std::max(1.0, std::ceil(topScore / scoreStep)) * scoreStep;
    const double speedTop = std::max(1.0, std::ceil(topSpeed / speedStep)) * speedStep;

    const QLocale locale;
    const int leftWidth = fm.horizontalAdvance(locale.toString(qint64(scoreTop))) + pad;
    const int rightWidth = fm.horizontalAdvance(locale.toString(qint64(speedTop))) + pad;
    const QRect plot(QPoint(pad + leftWidth, legendY + line + pad),
                     QPoint(width() - pad - rightWidth, height() - pad - line - pad));
    if (plot.width() < line || plot.height() < line)
        return;

    const QColor grid = palette().color(QPalette::Mid);
    p.setPen(grid);
    p.drawRect(plot);
    auto yOf = [&plot](double value, double top) { return plot.bottom() - value / top * plot.height(); };
    for (double v = 0; v <= scoreTop + 0.5; v += scoreStep) {
        const int y = int(std::lround(yOf(v, scoreTop)));
        p.setPen(grid);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(ScoreColor);
        p.drawText(QRect(pad, y - line / 2, leftWidth - pad / 2, line), Qt::AlignRight | Qt::AlignVCenter,
                   locale.toString(qint64(v)));
    }
    p.setPen(SpeedColor);
    for (double v = 0; v <= speedTop + 0.5; v += speedStep) {
        const int y = int(std::lround(yOf(v, speedTop)));
        p.drawText(QRect(plot.right() + pad / 2, y - line / 2, rightWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                   locale.toString(qint64(v)));
    }

    const int n = int(FGames.size());
    auto xOf = [&plot, n](int i) { return n == 1 ? plot.center().x() : plot.left() + double(i) * plot.width() / (n - 1); };

    // Dates below, as many as fit side by side at this font's size.
    const QString format = QStringLiteral("d.M.yyyy");
    const int labelWidth = fm.horizontalAdvance(QStringLiteral("30.12.2000"));
    p.setPen(palette().color(QPalette::Text));
    for (int i : dateLabels(n, plot.width(), labelWidth)) {
        const int cx = int(std::lround(xOf(i)));
        const int left = std::clamp(cx - labelWidth / 2, 0, std::max(0, width() - labelWidth));
        p.drawLine(cx, plot.bottom(), cx, plot.bottom() + pad / 2);
        p.drawText(QRect(left, plot.bottom() + pad / 2, labelWidth, line), Qt::AlignCenter,
                   FGames.at(i).started.toLocalTime().toString(format));
    }

    const qreal penWidth = std::max(1.0, line / 8.0);
    for (const auto &[color, speed] : {std::pair{ScoreColor, false}, std::pair{SpeedColor, true}}) {
        // More games than pixel columns: each column keeps its lowest and highest value.
        QPolygonF path;
        int column = std::numeric_limits<int>::min();
        double low = 0;
        double high = 0;
        // A lambda may not capture a structured binding before C++20.
        const double top = speed ? speedTop : scoreTop;
        auto flush = [&] {
            if (column == std::numeric_limits<int>::min())
                return;
            path << QPointF(column, yOf(low, top));
            if (high != low)
                path << QPointF(column, yOf(high, top));
        };
        for (int i = 0; i < n; ++i) {
            const double v = speed ? FGames.at(i).charsPerMinute : FGames.at(i).score;
            const int c = int(std::lround(xOf(i)));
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
        p.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap));
        // Segment by segment: a wide pen along one long zigzag path is stroked as a whole, slowly.
        QVector<QLineF> segments;
        segments.reserve(path.size());
        for (int i = 1; i < path.size(); ++i)
            segments << QLineF(path.at(i - 1), path.at(i));
        // A dense line zigzags at every pixel: smoothing would only blur it, at great cost.
        p.setRenderHint(QPainter::Antialiasing, segments.size() < plot.width() / 2);
        p.drawLines(segments);
        if (n == 1)
            p.drawEllipse(path.first(), penWidth * 2, penWidth * 2);
    }
}
