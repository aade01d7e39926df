#include "TableError.h"

TableError::TableError(Problem problem, const QString &file, const QString &table,
                       const QString &text)
    : KelmosError(text), FProblem(problem), FFile(file), FTable(table)
{
}

QString TableError::finnishReason() const
{
    switch (FProblem) {
    case Missing:
        return QStringLiteral("tiedostoa ei löydy");
    case Folder:
        return QStringLiteral("se on kansio eikä tiedosto");
    case Unreadable:
        return QStringLiteral("tiedostoa ei voi lukea");
    case NotDatabase:
        return QStringLiteral("se ei ole sanatietokanta");
    case NoTable:
        return QStringLiteral("siinä ei ole sanataulua ”%1”").arg(FTable);
    case Damaged:
        break;
    }
    return QStringLiteral("tiedosto on vioittunut");
}
