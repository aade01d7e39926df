// The floor: what Qt 6 Widgets itself costs for the scene of a game of Kelmos, written
// the plain way. A 946 x 629 window, a background tiled once at 914 x 425 and painted
// rectangle by rectangle, ten 24-pixel sunken labels moved right by one 100-ms timer.
// Usage: floor PICTURE.bmp
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Background : public QWidget
{
public:
    Background(const QImage &tile, QWidget *parent)
        : QWidget(parent), FImage(914, 425, QImage::Format_RGB32)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(16, 16, 914, 425);
        QPainter p(&FImage);
        p.fillRect(FImage.rect(), Qt::darkGray);
        if (!tile.isNull())
            p.drawTiledPixmap(FImage.rect(), QPixmap::fromImage(tile));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (const QRect &r : event->region())
            p.drawImage(r.topLeft(), FImage, r);
    }

private:
    QImage FImage;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(946, 629);
    auto *board = new Background(QImage(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString()), &window);

    QList<QLabel *> labels;
    for (int i = 0; i < 10; ++i) {
        auto *label = new QLabel(QStringLiteral("sana%1").arg(i), board);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        QFont f = label->font();
        f.setPixelSize(24);
        label->setFont(f);
        label->setAutoFillBackground(true);
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, Qt::darkGreen);
        label->setPalette(pal);
        label->adjustSize();
        label->move(-label->width() + 40 * i, 10 + 41 * i);
        labels << label;
    }
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        for (QLabel *label : std::as_const(labels)) {
            int x = label->x() + 2;
            if (x + label->width() >= board->width())
                x = 1 - label->width();
            label->move(x, label->y());
        }
    });
    timer.start(100);
    window.show();
    return app.exec();
}
