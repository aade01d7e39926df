#include "FileSearch.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace {

QRegularExpression wildcardExpression(const QString &mask)
{
    QString re;
    for (const QChar c : mask) {
        if (c == QLatin1Char('*'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

QStringList findFiles(const QString &pattern)
{
    const int slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QStringLiteral(".") : pattern.left(slash + 1);
    const QRegularExpression name = wildcardExpression(pattern.mid(slash + 1));

    QStringList names;
    // No QDir::Hidden and no QDir::System: dot-files, sockets, devices and broken links stay out.
    QDirIterator it(directory, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString fileName = it.fileName();
        if (name.match(fileName).hasMatch())
            names.append(fileName);
    }
    return names;
}
