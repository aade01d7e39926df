#pragma once

#include "Panel.h"

#include <QImage>
#include <QStringList>

class PaintBox;
class QPainter;
class Table;

// The board on which the word blocks move. It owns the word table with its one row
// cursor, the miss counter and the tiled background picture; it knows nothing of blocks,
// scoring or typed input.
class TKLauta : public Panel
{
    Q_OBJECT
    // Declared in the order a stored form applies them: the names before TableActive.
    Q_PROPERTY(QString DbName READ DbName WRITE SetDbName)
    Q_PROPERTY(QString TableName READ TableName WRITE SetKTableName)
    Q_PROPERTY(bool TableActive READ TableActive WRITE SetTableActive)
    Q_PROPERTY(int Kieli READ Kieli WRITE SetKieli)
    Q_PROPERTY(Kelmos::TAlign PBAlign READ PBAlign WRITE SetPBAlign)
    Q_PROPERTY(QString KuvanPolku READ KuvanPolku WRITE SetPolku)
    Q_PROPERTY(QString KuvanMaski READ KuvanMaski WRITE SetMaski)

public:
    static constexpr int MissLimit = 10;

    explicit TKLauta(QWidget *AOwner = nullptr);

    QString DbName() const { return FTietokanta; }
    void SetDbName(const QString &V);
    QString TableName() const { return FTaulunNimi; }
    void SetKTableName(const QString &V);
    // The value last written, whether or not the table opened.
    bool TableActive() const { return FTauluAuki; }
    void SetTableActive(bool V);
    // True when the word table is open and had no row when it was opened.
    bool tableEmpty() const;
    // Plays the table TABLENAME of DBNAME, named as DbName and TableName name it, only once
    // it has opened on a cursor of its own with three word columns and, when NEEDWORDS, a
    // row: the table in play stays as it was otherwise. Gives why not in Finnish, as a
    // sentence, or "" once the board has switched.
    QString switchTable(const QString &dbName, const QString &tableName, bool needWords);
    // A player's own list passes over rows whose shown cell is empty; the game's own table
    // plays every row, as it always has. Not published, like answerLanguage.
    bool skipsEmpty() const { return FSkipsEmpty; }
    void setSkipsEmpty(bool V);
    // True when the word table's file was found damaged when it was last opened or read.
    bool tableDamaged() const;
    int Kieli() const { return FKieliNro; }
    void SetKieli(int V);
    Kelmos::TAlign PBAlign() const { return FPBTasaus; }
    void SetPBAlign(Kelmos::TAlign V);
    QString KuvanPolku() const { return FPolku; }
    void SetPolku(const QString &V);
    QString KuvanMaski() const { return FMaski; }
    void SetMaski(const QString &V);

    // The word cursor, shared by every block of this board.
    virtual bool Lopussa();
    virtual void Ensimmaiseen();
    virtual QString OtaSolu();
    virtual void Seuraava();
    // The column a block's answer is read from; not published, so no stored form holds it.
    // Below 0 the shown word is the answer.
    int answerLanguage() const { return FAnswerLanguage; }
    void setAnswerLanguage(int V);
    // The cell at answerLanguage of the current row; "" where the table has no such column.
    QString takeAnswer();
    // The current row's three cells (Finnish, Swedish, English): the word's key in the results.
    QStringList takeRow();

    int Roskis();
    void NollaaRoskis();
    bool PeliLopussa() const;
    int RoskiksenTulos() const;

    // Background pictures.
    void GetFileList();
    QString AnnaSeuraavaBitmap();
    void TeeKuva(const QString &P);
    void KLautaPaint(QPainter &Canvas, const QRect &Area);

    PaintBox *paintBox() const { return FPaintBox; }
    const QImage &background() const { return FKuva; }
    const QStringList &pictureNames() const { return FKuvaLista; }
    int pictureIndex() const { return FKuvaIndeksi; }
    QString pictureName() const { return FKuvanNimi; }

private:
    void bindTable();
    void skipEmptyRows();

    Table *FTaulu = nullptr;
    QString FTietokanta;
    QString FTaulunNimi;
    bool FTauluAuki = false;
    int FKieliNro = 0;
    int FAnswerLanguage = -1;
    bool FSkipsEmpty = false;
    PaintBox *FPaintBox = nullptr;
    Kelmos::TAlign FPBTasaus = Kelmos::alNone;
    QStringList FKuvaLista;
    QString FPolku;
    QString FMaski;
    int FKuvaIndeksi = 0;
    QString FKuvanNimi;
    int FRoskis = 0;
    QImage FKuva;
};
