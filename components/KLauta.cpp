#include "KLauta.h"

#include "Bitmap.h"
#include "Dialogs.h"
#include "FileSearch.h"
#include "KelmosError.h"
#include "PaintBox.h"
#include "Table.h"
#include "TableBinding.h"
#include "TableError.h"

#include <QPainter>

namespace {
// The board reads the words at positions 0, 1 and 2: Finnish, Swedish, English.
constexpr int WordColumns = 3;
const char *const NoPicturesFound = "Tiedostosta ei löydy maskin mukaisia kuvia";
// The path separator named at the end is this platform's.
const char *const PictureNotLoaded =
    "Tiedostosta ei löydy maskin mukaisia kuvia, tai polun lopusta puuttuu  / -merkki";
} // namespace

TKLauta::TKLauta(QWidget *AOwner)
    : Panel(AOwner)
{
    FTaulu = new Table(this);
    FPaintBox = new PaintBox(this);
    setAlign(Kelmos::alClient);
    FPaintBox->resize(1024, 768);
    SetPBAlign(Kelmos::alClient);
    FPaintBox->setEnabled(false);
    SetDbName(QString());
    SetKTableName(TableBinding::initialTableName());
    SetTableActive(false);
    FKuvaIndeksi = 0;
    connect(FPaintBox, &PaintBox::paint, this, &TKLauta::KLautaPaint);
    SetMaski(QStringLiteral("*.bmp"));
    FRoskis = 0;
}

void TKLauta::bindTable()
{
    const TableBinding::Source source = TableBinding::source(FTietokanta, FTaulunNimi);
    try {
        FTaulu->setSource(source.file, source.table);
    } catch (const KelmosError &e) {
        TableBinding::writerFailed(e);
    }
}

void TKLauta::SetDbName(const QString &V)
{
    FTietokanta = V;
    bindTable();
}

void TKLauta::SetKTableName(const QString &V)
{
    FTaulunNimi = V;
    bindTable();
}

void TKLauta::SetTableActive(bool V)
{
    FTauluAuki = V;
    try {
        FTaulu->setActive(V);
    } catch (const KelmosError &e) {
        TableBinding::writerFailed(e);
    }
}

bool TKLauta::tableEmpty() const
{
    return FTaulu->isActive() && FTaulu->isEmpty();
}

QString TKLauta::switchTable(const QString &dbName, const QString &tableName, bool needWords)
{
    const TableBinding::Source source = TableBinding::source(dbName, tableName);
    auto *trial = new Table(this);
    const auto refuse = [trial](const QString &why) {
        delete trial;
        return why;
    };
    try {
        trial->setSource(source.file, source.table);
        trial->setActive(true);
    } catch (const TableError &e) {
        const QString reason = e.finnishReason();
        return refuse(reason.left(1).toUpper() + reason.mid(1) + QLatin1Char('.'));
    } catch (const KelmosError &) {
        return refuse(QStringLiteral("Tiedosto on vioittunut."));
    }
    if (trial->fieldCount() < WordColumns)
        return refuse(QStringLiteral("Sanataulussa on alle kolme saraketta (suomi, ruotsi, englanti)."));
    if (needWords && trial->isEmpty())
        return refuse(QStringLiteral("Sanataulussa ei ole yhtään sanaa."));
    // The opened cursor itself takes the old one's place: nothing is opened twice.
    delete FTaulu;
    FTaulu = trial;
    FTietokanta = dbName;
    FTaulunNimi = tableName;
    FTauluAuki = true;
    skipEmptyRows();
    return QString();
}

void TKLauta::setSkipsEmpty(bool V)
{
    FSkipsEmpty = V;
    skipEmptyRows();
}

// Moves the cursor on to the next row that shows a word, or to the end.
void TKLauta::skipEmptyRows()
{
    if (!FSkipsEmpty || !FTaulu->isActive() || FKieliNro < 0 || FKieliNro >= FTaulu->fieldCount())
        return;
    while (!FTaulu->eof() && FTaulu->field(FKieliNro).isEmpty())
        FTaulu->next();
}

void TKLauta::SetKieli(int V)
{
    FKieliNro = V;
    skipEmptyRows();
}

void TKLauta::SetPBAlign(Kelmos::TAlign V)
{
    FPBTasaus = V;
    FPaintBox->setAlign(V);
}

bool TKLauta::Lopussa()
{
    return FTaulu->eof();
}

void TKLauta::Ensimmaiseen()
{
    FTaulu->first();
    skipEmptyRows();
}

QString TKLauta::OtaSolu()
{
    return FTaulu->field(FKieliNro);
}

void TKLauta::Seuraava()
{
    FTaulu->next();
    skipEmptyRows();
}

void TKLauta::setAnswerLanguage(int V)
{
    FAnswerLanguage = V;
}

QString TKLauta::takeAnswer()
{
    if (FAnswerLanguage < 0)
        return OtaSolu();
    // A word list without the answer's column still plays: its blocks take their shown words.
    if (FAnswerLanguage >= FTaulu->fieldCount())
        return QString();
    return FTaulu->field(FAnswerLanguage);
}

bool TKLauta::tableDamaged() const
{
    return FTaulu->isDamaged();
}

QStringList TKLauta::takeRow()
{
    QStringList cells;
    for (int i = 0; i < 3; ++i)
        cells << (i < FTaulu->fieldCount() ? FTaulu->field(i) : QString());
    return cells;
}

int TKLauta::Roskis()
{
    return ++FRoskis;
}

void TKLauta::NollaaRoskis()
{
    FRoskis = 0;
}

bool TKLauta::PeliLopussa() const
{
    return FRoskis >= MissLimit;
}

int TKLauta::RoskiksenTulos() const
{
    return FRoskis;
}

void TKLauta::SetMaski(const QString &V)
{
    FMaski = V;
}

void TKLauta::SetPolku(const QString &V)
{
    FPolku = V;
    FPaintBox->setEnabled(true);
    FKuvaLista.clear();
    GetFileList();
    AnnaSeuraavaBitmap();
}

void TKLauta::GetFileList()
{
    const QStringList found = findFiles(FPolku + FMaski);
    try {
        for (const QString &name : found)
            FKuvaLista.append(name);
    } catch (...) {
        ShowWarning(QString::fromUtf8(NoPicturesFound));
        throw;
    }
}

QString TKLauta::AnnaSeuraavaBitmap()
{
    if (FKuvaIndeksi < FKuvaLista.size()) {
        FKuvanNimi = FKuvaLista.at(FKuvaIndeksi);
    } else {
        FKuvaIndeksi = 0;
        if (!FKuvaLista.isEmpty())
            FKuvanNimi = FKuvaLista.first();
    }
    FKuva = QImage();
    TeeKuva(FPolku + FKuvanNimi);
    const QString name = FKuvanNimi;
    ++FKuvaIndeksi;
    return name;
}

void TKLauta::TeeKuva(const QString &P)
{
    FKuva = QImage(FPaintBox->size(), QImage::Format_RGB32);
    const QImage picture = loadBitmap(P);
    if (picture.isNull()) {
        FKuva.fill(toQColor(color()));
        ShowWarning(QString::fromUtf8(PictureNotLoaded));
        FPaintBox->setEnabled(false);
        FPaintBox->setOpaqueArea(QSize());
        return;
    }
    tileInto(FKuva, picture);
    // A picture that loads always stays on show, also after an earlier failure.
    FPaintBox->setEnabled(true);
    FPaintBox->setOpaqueArea(FKuva.size());
    FPaintBox->updateWhole();
}

void TKLauta::KLautaPaint(QPainter &Canvas, const QRect &Area)
{
    // The paint box's own flag: a disabled window must not hide the background.
    if (!FPaintBox->isEnabledTo(this) || FKuva.isNull())
        return;
    // Only the exposed part, at the background's own size: a grown board shows its face beyond it.
    const QRect part = Area.intersected(FKuva.rect());
    if (!part.isEmpty())
        Canvas.drawImage(part.topLeft(), FKuva, part);
}
