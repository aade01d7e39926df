#include "Bitmap.h"
#include "FileSearch.h"
#include "KLauta.h"
#include "PaintBox.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString PictureNotLoaded = QString::fromUtf8(
    "Tiedostosta ei löydy maskin mukaisia kuvia, tai polun lopusta puuttuu  / -merkki");

const QRgb Red = qRgb(200, 0, 0);
const QRgb Green = qRgb(0, 160, 0);
const QRgb Blue = qRgb(0, 0, 220);
const QRgb Yellow = qRgb(230, 230, 0);
const QRgb Grey = qRgb(90, 90, 90);
// The board's face, unlike any picture used here.
const TColor Face = clTeal;

// Every pixel names its own place, so a copy put anywhere else shows.
QImage placeTile(int w, int h)
{
    QImage tile(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tile.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) & 0x0f) | ((y >> 8) << 4)));
    return tile;
}

QImage solid(QRgb colour)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

bool writeBmp(const QString &path, const QImage &image)
{
    return image.save(path, "BMP");
}

// The first pixel of the area that differs from the tile repeated from its corner, or "".
QString tilingMismatch(const QImage &image, const QRect &area, const QImage &tile)
{
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QRgb got = image.pixel(area.x() + x, area.y() + y) | 0xff000000;
            const QRgb want = tile.pixel(x % tile.width(), y % tile.height());
            if (got != want)
                return QStringLiteral("at (%1,%2): %3, not %4")
                    .arg(x).arg(y).arg(got, 8, 16).arg(want, 8, 16);
        }
    return QString();
}

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000;
}

QImage grabbed(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Opaque, so a repaint of its window alone passes it by.
class PaintCounter : public QWidget
{
public:
    explicit PaintCounter(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

// Listing, cycling, tiling and painting the board's background pictures.
class tst_Pictures : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir FRoot;
    QString FOdd; // a folder of entries that are no ordinary pictures

    // A folder of pictures, one colour per name; returns its path with the separator.
    QString pictures(const QString &folder, const QMap<QString, QRgb> &colours)
    {
        const QString dir = FRoot.filePath(folder);
        QDir().mkpath(dir);
        for (auto it = colours.cbegin(); it != colours.cend(); ++it)
            if (!writeBmp(dir + '/' + it.key(), solid(it.value())))
                qFatal("cannot write %s", qPrintable(it.key()));
        return dir + '/';
    }

    static void showBoard(TKLauta &b, QSize paintBoxSize)
    {
        b.setColor(Face);
        b.resize(paintBoxSize + QSize(2, 2));
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QCOMPARE(b.paintBox()->geometry(), QRect(QPoint(1, 1), paintBoxSize));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FRoot.isValid());
        FOdd = FRoot.filePath("odd");
        QDir().mkpath(FOdd);
        const QImage good = solid(Green);
        for (const char *name : {"KUVA.BMP", "Mixed.Bmp", "a.bmp", "ab.bmp", ".y.bmp", "note.txt"})
            QVERIFY(writeBmp(FOdd + '/' + name, good));
        QVERIFY(QDir(FOdd).mkdir("x.bmp"));
        QVERIFY(QFile::link(FOdd + "/KUVA.BMP", FOdd + "/link.bmp"));
        QVERIFY(QFile::link(FOdd + "/gone.bmp", FOdd + "/dead.bmp"));
        QVERIFY(QFile::link(FOdd + "/x.bmp", FOdd + "/dirlink.bmp"));
        QCOMPARE(::mkfifo(QFile::encodeName(FOdd + "/f.bmp").constData(), 0644), 0);
        const QByteArray socketPath = QFile::encodeName(FOdd + "/s.bmp");
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(socketPath.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }

    void threePicturesCycle()
    {
        const QMap<QString, QRgb> colours{{"a.bmp", Red}, {"b.bmp", Green}, {"c.bmp", Blue}};
        BoxWatcher boxes;
        TKLauta b;
        b.SetPolku(pictures("three", colours));
        const QStringList names = b.pictureNames();
        QCOMPARE(sorted(names), QStringList(colours.keys()));

        QStringList shown{b.pictureName()};
        QVector<QRgb> seen{at(b.background(), 0, 0)};
        for (int i = 0; i < 4; ++i) {
            shown << b.AnnaSeuraavaBitmap();
            seen << at(b.background(), 1023, 767);
        }
        QCOMPARE(shown, QStringList({names[0], names[1], names[2], names[0], names[1]}));
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(seen[i], colours.value(shown[i]));
        QCOMPARE(b.pictureIndex(), 2);
        QVERIFY(b.paintBox()->isEnabled());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void onePictureAlwaysShows()
    {
        BoxWatcher boxes;
        TKLauta b;
        b.SetPolku(pictures("one", {{"only.bmp", Yellow}}));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(b.AnnaSeuraavaBitmap(), QString("only.bmp"));
            QCOMPARE(b.pictureIndex(), 1);
            QCOMPARE(at(b.background(), 500, 400), Yellow);
        }
        QVERIFY(b.paintBox()->isEnabled());
        QVERIFY(boxes.boxes.isEmpty());
    }

    void nothingFoundLoadsTheBarePrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("loads");
        const QString none = FRoot.filePath("none");
        QDir().mkpath(none + "/pics");
        QVERIFY(writeBmp(none + "/pics/p.bmp", solid(Red)));
        QVERIFY(writeBmp(none + "/picture.txt", solid(Blue)));
        QTest::newRow("no name matches") << none + "/" << false;
        QTest::newRow("folder without separator") << none + "/pics" << false;
        QTest::newRow("missing folder") << none + "/absent/" << false;
        QTest::newRow("prefix names a fifo") << FOdd + "/f.bmp" << false;
        // Proof of the bare load: a prefix that is itself a picture shows.
        QTest::newRow("prefix names a picture") << none + "/picture.txt" << true;
    }

    void nothingFoundLoadsTheBarePrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, loads);
        BoxWatcher boxes;
        bool enabledWhileOpen = false;
        TKLauta b;
        boxes.whileOpen = [&](QMessageBox *) { enabledWhileOpen = b.paintBox()->isEnabled(); };
        b.SetPolku(prefix);
        QVERIFY(b.pictureNames().isEmpty());
        QCOMPARE(b.pictureName(), QString());
        QCOMPARE(b.pictureIndex(), 1);
        QCOMPARE(b.background().size(), QSize(1024, 768));
        QCOMPARE(b.paintBox()->isEnabled(), loads);
        if (loads) {
            QVERIFY(boxes.boxes.isEmpty());
            QCOMPARE(at(b.background(), 3, 3), Blue);
            return;
        }
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes[0].title, QString("Warning"));
        QCOMPARE(boxes.boxes[0].text, PictureNotLoaded);
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::Warning);
        // Disabled only once the box is closed.
        QVERIFY(enabledWhileOpen);
    }

    void newPrefixKeepsTheCursor_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected");
        QTest::newRow("five names: the third") << 5 << 2;
        QTest::newRow("two names: the first") << 2 << 0;
    }

    void newPrefixKeepsTheCursor()
    {
        QFETCH(int, count);
        QFETCH(int, expected);
        const QRgb palette[] = {Red, Green, Blue, Yellow, Grey};
        QMap<QString, QRgb> colours;
        for (int i = 0; i < count; ++i)
            colours.insert(QStringLiteral("n%1.bmp").arg(i), palette[i]);
        const QString next = pictures(QStringLiteral("next%1").arg(count), colours);

        BoxWatcher boxes;
        TKLauta b;
        b.SetPolku(pictures("first", {{"a.bmp", Red}, {"b.bmp", Green}}));
        b.AnnaSeuraavaBitmap();
        QCOMPARE(b.pictureIndex(), 2);
        b.SetPolku(next);
        const QStringList names = b.pictureNames();
        QCOMPARE(names.size(), count);
        QCOMPARE(b.pictureName(), names[expected]);
        QCOMPARE(at(b.background(), 0, 0), colours.value(names[expected]));
        QCOMPARE(b.pictureIndex(), expected + 1);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void secondListingDoubles()
    {
        BoxWatcher boxes;
        TKLauta b;
        b.SetPolku(pictures("three", {{"a.bmp", Red}, {"b.bmp", Green}, {"c.bmp", Blue}}));
        const QStringList names = b.pictureNames();
        b.GetFileList();
        QCOMPARE(b.pictureNames(), names + names);
        QStringList shown;
        for (int i = 0; i < 6; ++i)
            shown << b.AnnaSeuraavaBitmap();
        QCOMPARE(shown, QStringList({names[1], names[2], names[0], names[1], names[2], names[0]}));
        QCOMPARE(b.pictureIndex(), 1);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void maskTakesEffectAtTheNextListing()
    {
        const QString dir = pictures("mask", {{"one.bmp", Red}, {"two.bmp", Green}, {"three.pic", Blue}});
        BoxWatcher boxes;
        TKLauta b;
        b.SetPolku(dir);
        const QStringList names = b.pictureNames();
        QCOMPARE(sorted(names), QStringList({"one.bmp", "two.bmp"}));
        b.SetMaski("*.pic");
        QCOMPARE(b.KuvanMaski(), QString("*.pic"));
        QCOMPARE(b.pictureNames(), names);
        QCOMPARE(b.AnnaSeuraavaBitmap(), names[1]);
        b.SetPolku(dir);
        QCOMPARE(b.pictureNames(), QStringList({"three.pic"}));
        QCOMPARE(b.pictureName(), QString("three.pic"));
        QCOMPARE(at(b.background(), 0, 0), Blue);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void onlyOrdinaryFilesMatch_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("expected");
        const QStringList bmps{"KUVA.BMP", "Mixed.Bmp", "a.bmp", "ab.bmp", "link.bmp"};
        QTest::newRow("*.bmp") << "*.bmp" << bmps;
        QTest::newRow("*.BMP") << "*.BMP" << bmps;
        QTest::newRow("*.b?p") << "*.b?p" << bmps;
        QTest::newRow("?.bmp") << "?.bmp" << QStringList{"a.bmp"};
        QTest::newRow("k*") << "k*" << QStringList{"KUVA.BMP"};
        QTest::newRow("*") << "*" << bmps + QStringList{"note.txt"};
    }

    void onlyOrdinaryFilesMatch()
    {
        QFETCH(QString, mask);
        QFETCH(QStringList, expected);
        BoxWatcher boxes;
        TKLauta b;
        b.SetMaski(mask);
        b.SetPolku(FOdd + '/');
        QCOMPARE(sorted(b.pictureNames()), sorted(expected));
        // Every name listed loads, the link to a picture too.
        for (int i = 1; i < expected.size(); ++i)
            b.AnnaSeuraavaBitmap();
        QCOMPARE(b.pictureIndex(), expected.size());
        QVERIFY2(boxes.boxes.isEmpty(), qPrintable(boxes.texts().join('|')));
        QCOMPARE(at(b.background(), 0, 0), Green);
    }

    void wildcards_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("match");
        QTest::newRow("star, other case") << "*.bmp" << "KUVA.BMP" << true;
        QTest::newRow("star, nothing before") << "*.bmp" << ".bmp" << true;
        QTest::newRow("whole name only") << "*.bmp" << "a.bmpx" << false;
        QTest::newRow("no star, exact") << "a.bmp" << "A.Bmp" << true;
        QTest::newRow("no star, longer name") << "a.bmp" << "aa.bmp" << false;
        QTest::newRow("question mark, one") << "?.bmp" << "a.bmp" << true;
        QTest::newRow("question mark, none") << "?.bmp" << ".bmp" << false;
        QTest::newRow("question mark, two") << "?.bmp" << "ab.bmp" << false;
        QTest::newRow("question mark, one letter of two units") << "?.bmp" << QString::fromUtf8("\xf0\x9f\x90\xa7.bmp") << true;
        QTest::newRow("star must backtrack") << "*a*b.bmp" << "xaxbxab.bmp" << true;
        QTest::newRow("star, backtracking fails") << "*a*b.bmp" << "xaxbx.bmp" << false;
        QTest::newRow("stars only") << "**" << "" << true;
        QTest::newRow("empty mask") << "" << "a" << false;
        QTest::newRow("empty both") << "" << "" << true;
        QTest::newRow("non-ASCII letters fold") << QString::fromUtf8("k\xc3\xa4*") << QString::fromUtf8("K\xc3\x84YR\xc3\x84.bmp") << true;
        QTest::newRow("dots are plain") << "a.b" << "axb" << false;
        QTest::newRow("brackets are plain") << "[ab].bmp" << "[ab].BMP" << true;
        QTest::newRow("brackets are no class") << "[ab].bmp" << "a.bmp" << false;
    }
    void wildcards()
    {
        QFETCH(QString, mask);
        QFETCH(QString, name);
        QFETCH(bool, match);
        QCOMPARE(matchesWildcards(mask, name), match);
    }

    // Each rectangle of an exposed region is drawn by itself, with the same pixels as a
    // paint of the whole, and nothing beyond the region.
    void regionPaintedRectangleByRectangle()
    {
        const QImage picture = placeTile(30, 20);
        const QString dir = FRoot.filePath("region");
        QDir().mkpath(dir);
        QVERIFY(writeBmp(dir + "/r.bmp", picture));
        BoxWatcher boxes;
        TKLauta b;
        showBoard(b, QSize(300, 200));
        b.SetPolku(dir + '/');
        QVERIFY(boxes.boxes.isEmpty());

        QRegion strips;
        for (int i = 0; i < 10; ++i)
            strips += QRect(20 + 25 * i, 10 + 17 * i, 1, 24);
        QVector<QRect> painted;
        connect(b.paintBox(), &PaintBox::paint, this, [&](QPainter &, const QRect &area) { painted << area; });
        QImage shot(b.paintBox()->size(), QImage::Format_RGB32);
        shot.fill(Qt::magenta);
        // render() puts the region's bounding rectangle at the offset given.
        b.paintBox()->render(&shot, strips.boundingRect().topLeft(), strips, QWidget::DrawChildren);
        QRegion covered;
        for (const QRect &r : painted)
            covered += r;
        QCOMPARE(covered, strips);
        QCOMPARE(painted.size(), strips.rectCount());
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb want = strips.contains(QPoint(x, y)) ? at(b.background(), x, y) : QColor(Qt::magenta).rgb();
                if (at(shot, x, y) != want)
                    QFAIL(qPrintable(QString("(%1,%2): %3, not %4").arg(x).arg(y).arg(at(shot, x, y), 8, 16).arg(want, 8, 16)));
            }
    }

    void tiling_data()
    {
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<QSize>("box");
        QTest::newRow("100x100 over 950x430") << QSize(100, 100) << QSize(950, 430);
        QTest::newRow("100x100 over 1000x400") << QSize(100, 100) << QSize(1000, 400);
        QTest::newRow("7x5 over 950x430") << QSize(7, 5) << QSize(950, 430);
        QTest::newRow("one tile clipped") << QSize(300, 200) << QSize(250, 150);
    }

    void tiling()
    {
        QFETCH(QSize, tile);
        QFETCH(QSize, box);
        const QImage picture = placeTile(tile.width(), tile.height());
        const QString dir = FRoot.filePath("tile%1x%2").arg(tile.width()).arg(tile.height());
        QDir().mkpath(dir);
        QVERIFY(writeBmp(dir + "/t.bmp", picture));

        BoxWatcher boxes;
        TKLauta b;
        b.paintBox()->resize(box);
        b.SetPolku(dir + '/');
        QVERIFY(boxes.boxes.isEmpty());
        const QImage &bg = b.background();
        QCOMPARE(bg.size(), box);
        // Seams and the clipped right and bottom edges first, for a readable failure.
        const int W = box.width(), H = box.height(), w = tile.width(), h = tile.height();
        for (int x : {0, w - 1, w, w + 1, W - w, W - 1})
            for (int y : {0, h - 1, h, h + 1, H - h, H - 1}) {
                const int cx = qBound(0, x, W - 1), cy = qBound(0, y, H - 1);
                QCOMPARE(at(bg, cx, cy), picture.pixel(cx % w, cy % h));
            }
        const QString mismatch = tilingMismatch(bg, bg.rect(), picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void tileIntoEqualsPlainLoop_data()
    {
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<QSize>("target");
        for (QSize t : {QSize(1, 1), QSize(7, 5), QSize(100, 100), QSize(300, 200)})
            QTest::addRow("%dx%d over 950x430", t.width(), t.height()) << t << QSize(950, 430);
        QTest::newRow("7x5 over 3x2") << QSize(7, 5) << QSize(3, 2);
        QTest::newRow("1x1 over 1x1") << QSize(1, 1) << QSize(1, 1);
    }

    void tileIntoEqualsPlainLoop()
    {
        QFETCH(QSize, tile);
        QFETCH(QSize, target);
        const QImage picture = placeTile(tile.width(), tile.height());
        QImage plain(target, QImage::Format_RGB32);
        plain.fill(Qt::magenta);
        {
            QPainter p(&plain);
            for (int i = 0; i <= target.width() / tile.width(); ++i)
                for (int j = 0; j <= target.height() / tile.height(); ++j)
                    p.drawImage(i * tile.width(), j * tile.height(), picture);
        }
        QImage ours(target, QImage::Format_RGB32);
        ours.fill(Qt::cyan);
        tileInto(ours, picture);
        QCOMPARE(ours, plain);
    }

    void goodPictureAfterAFailedOneStaysOnShow()
    {
        const QString dir = FRoot.filePath("recover");
        QDir().mkpath(dir);
        QFile bad(dir + "/k.bmp");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("BM but no picture");
        bad.close();

        BoxWatcher boxes;
        TKLauta b;
        showBoard(b, QSize(200, 150));
        b.SetPolku(dir + '/');
        QCOMPARE(boxes.texts(), QStringList{PictureNotLoaded});
        QVERIFY(!b.paintBox()->isEnabled());
        QCOMPARE(at(grabbed(b), 100, 75), toQColor(Face).rgb());

        const QImage picture = placeTile(30, 20);
        QVERIFY(QFile::remove(dir + "/k.bmp"));
        QVERIFY(writeBmp(dir + "/k.bmp", picture));
        QCOMPARE(b.AnnaSeuraavaBitmap(), QString("k.bmp"));
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(b.paintBox()->isEnabled());
        const QString mismatch = tilingMismatch(grabbed(b), QRect(1, 1, 200, 150), picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A new picture on a board over half its window repaints the window with it; a small
    // board repaints alone.
    void newPictureRepaintsTheWindowOfALargeBoard_data()
    {
        QTest::addColumn<QSize>("board");
        QTest::addColumn<bool>("windowRepainted");
        QTest::newRow("most of the window") << QSize(380, 260) << true;
        QTest::newRow("a corner of it") << QSize(120, 80) << false;
    }
    void newPictureRepaintsTheWindowOfALargeBoard()
    {
        QFETCH(QSize, board);
        QFETCH(bool, windowRepainted);
        const QString dir = pictures("whole", {{"a.bmp", Red}, {"b.bmp", Green}});
        QWidget window;
        window.resize(400, 300);
        auto *b = new TKLauta(&window);
        b->setAlign(Kelmos::alNone);
        b->setGeometry(QRect(QPoint(0, 0), board));
        auto *other = new PaintCounter(&window);
        other->setGeometry(0, 280, 400, 20);
        BoxWatcher boxes;
        b->SetPolku(dir);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(other->paints > 0);

        bool boxPainted = false;
        connect(b->paintBox(), &PaintBox::paint, this, [&] { boxPainted = true; });
        other->paints = 0;
        // The second picture as the file system lists them (tmpfs lists the newest first).
        QCOMPARE(b->AnnaSeuraavaBitmap(), findFiles(dir + "*.bmp").at(1));
        QTRY_VERIFY(boxPainted);
        QCOMPARE(other->paints > 0, windowRepainted);
        QVERIFY(boxes.boxes.isEmpty());
    }

    void backgroundKeepsTheSizeItWasMadeAt()
    {
        const QImage picture = placeTile(30, 20);
        const QString dir = FRoot.filePath("sizes");
        QDir().mkpath(dir);
        QVERIFY(writeBmp(dir + "/s.bmp", picture));

        BoxWatcher boxes;
        TKLauta b;
        QCOMPARE(b.paintBox()->size(), QSize(1024, 768));
        b.SetPolku(dir + '/');
        QCOMPARE(b.background().size(), QSize(1024, 768));
        // Shown smaller: the paint box fills the bevel and clips the old background.
        showBoard(b, QSize(200, 150));
        QCOMPARE(b.background().size(), QSize(1024, 768));
        QString mismatch = tilingMismatch(grabbed(b), QRect(1, 1, 200, 150), picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // Remade at 200x150, then grown: the board's face shows beyond the background.
        b.AnnaSeuraavaBitmap();
        QCOMPARE(b.background().size(), QSize(200, 150));
        const qint64 made = b.background().cacheKey();
        b.resize(302, 252);
        QTRY_COMPARE(b.paintBox()->size(), QSize(300, 250));
        const QImage shot = grabbed(b);
        mismatch = tilingMismatch(shot, QRect(1, 1, 200, 150), picture);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        const QRgb face = toQColor(Face).rgb();
        for (QPoint p : {QPoint(201, 1), QPoint(300, 250), QPoint(1, 151), QPoint(250, 100)})
            QCOMPARE(at(shot, p.x(), p.y()), face);
        // A paint only copies: nothing was remade.
        QCOMPARE(b.background().cacheKey(), made);
        QCOMPARE(b.background().size(), QSize(200, 150));
        QVERIFY(boxes.boxes.isEmpty());
    }
};

QTEST_MAIN(tst_Pictures)
#include "tst_Pictures.moc"
