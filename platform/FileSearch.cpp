#include "FileSearch.h"

#include <QDirIterator>

namespace {

// Whole characters, not UTF-16 units, each in its case-folded form.
QList<uint> folded(QStringView text)
{
    QList<uint> chars = text.toUcs4();
    for (uint &c : chars)
        c = QChar::toCaseFolded(c);
    return chars;
}

} // namespace

bool matchesWildcards(QStringView mask, QStringView name)
{
    const QList<uint> p = folded(mask);
    const QList<uint> n = folded(name);
    const uint star = '*';
    const uint any = '?';
    qsizetype pi = 0, ni = 0;
    // The last star seen and the name position it has swallowed up to: on a mismatch
    // the star takes one character more. Linear in practice, no recursion.
    qsizetype lastStar = -1, swallowed = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] != star && (p[pi] == any || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == star) {
            lastStar = pi++;
            swallowed = ni;
        } else if (lastStar >= 0) {
            pi = lastStar + 1;
            ni = ++swallowed;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == star)
        ++pi;
    return pi == p.size();
}

QStringList findFiles(const QString &pattern)
{
    const int slash = pattern.lastIndexOf(QLatin1Char('/'));
    const QString directory = slash < 0 ? QStringLiteral(".") : pattern.left(slash + 1);
    const QString mask = pattern.mid(slash + 1);

    QStringList names;
    // No QDir::Hidden and no QDir::System: dot-files, sockets, devices and broken links stay out.
    QDirIterator it(directory, QDir::Files);
    while (it.hasNext()) {
        it.next();
        const QString fileName = it.fileName();
        if (matchesWildcards(mask, fileName))
            names.append(fileName);
    }
    return names;
}
