/*
 * Checks the cleaning shared by every list. cleanCell reduces one cell to the form a player can
 * type. cleanRow cleans a row of three cells and returns an empty string when the row is kept, or
 * else the reason it is left out. A WordCleaner remembers the rows it has kept, so duplicates are
 * found across calls on the same object. Each test makes a fresh cleaner, so nothing carries over
 * between cases.
 */
#include "WordCleaner.h"

#include <QtTest>

// A word as a player can type it, the same for every list.
class tst_WordCleaner : public QObject
{
    Q_OBJECT

private slots:
    void cleansCells_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("clean");
        QTest::newRow("plain") << "kissa" << "kissa";
        // Runs of white space inside a cell, tabs included, become one space, and both ends are
        // trimmed.
        QTest::newRow("ends trimmed, inner run one space") << "  musta \t  kissa " << "musta kissa";
        QTest::newRow("tab between words") << "hyvää\tpäivää" << "hyvää päivää";
        // Line breaks that a quoted cell can hold count as white space, so the trailing one is
        // trimmed like a space.
        QTest::newRow("quoted line breaks") << "hyvää\r\nhuomenta\n" << "hyvää huomenta";
        QTest::newRow("no-break, em and ideographic spaces")
            << QString::fromUtf16(u"\u00A0musta\u2003\u3000kissa\u00A0") << "musta kissa";
        QTest::newRow("control characters") << QString::fromUtf16(u"\u0001kis\u001Bsa\u007F\u0085") << "kissa";
        QTest::newRow("control between spaces") << QStringLiteral("musta \x01 kissa") << "musta kissa";
        QTest::newRow("zero-width space and marks")
            << QString::fromUtf16(u"\u200Bkis\u200Bsa\u200F\u202E\u00AD\uFEFF") << "kissa";
        QTest::newRow("private use and unassigned") << QString::fromUtf16(u"ki\uE000ssa\U000E0001\u0378") << "kissa";
        QTest::newRow("replacement character") << QString::fromUtf16(u"k\uFFFDissa") << "kissa";
        // Output is composed: a letter followed by a combining mark comes out as one precomposed
        // letter.
        QTest::newRow("composed") << QString::fromUtf16(u"ka\u0308si") << QString::fromUtf16(u"k\u00E4si");
        // A joiner between Latin letters is dropped; the next row drops non-joiners between
        // Cyrillic and between Greek letters in the same way.
        QTest::newRow("joiner between Latin letters") << QString::fromUtf16(u"kis\u200Dsa") << "kissa";
        QTest::newRow("non-joiners between Cyrillic and Greek letters")
            << QString::fromUtf16(u"ко\u200C\u200Cт \u03B3\u200C\u03AC\u03C4\u03B1")
            << QString::fromUtf16(u"кот \u03B3\u03AC\u03C4\u03B1");
        // A combining mark between the letter and the joiner does not save the joiner, and the
        // result is the composed word.
        QTest::newRow("joiner after an accented letter") << QString::fromUtf16(u"ka\u0308\u200Dsi")
                                                         << QString::fromUtf16(u"k\u00E4si");
        // This row and the next two show that joiners elsewhere, as in Persian, Devanagari and
        // emoji sequences, come through unchanged.
        QTest::newRow("non-joiner in Persian kept") << QString::fromUtf16(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645")
                                                    << QString::fromUtf16(u"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645");
        QTest::newRow("joiner in Devanagari kept") << QString::fromUtf16(u"\u0915\u094D\u200D\u0937")
                                                   << QString::fromUtf16(u"\u0915\u094D\u200D\u0937");
        QTest::newRow("zero-width joiners kept") << QString::fromUtf16(u"\U0001F469\u200D\U0001F4BB")
                                                 << QString::fromUtf16(u"\U0001F469\u200D\U0001F4BB");
        QTest::newRow("other scripts") << QString::fromUtf16(u" привет ") << QString::fromUtf16(u"привет");
        // A cell of nothing but white space, no-break space included, cleans to an empty string.
        QTest::newRow("only white space") << " \t\u00A0" << "";
    }

    void cleansCells()
    {
        QFETCH(QString, cell);
        QFETCH(QString, clean);
        QCOMPARE(WordCleaner::cleanCell(cell), clean);
    }

    void leavesOutRows_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("reason");
        const QString emoji = QString::fromUtf16(u"\U0001F431");
        const QString decomposed = QString::fromUtf16(u"a\u0308");
        // An empty reason means the row is kept; one non-empty cell is enough.
        QTest::newRow("one word is enough") << QStringList{"", " kissa", ""} << "";
        // Cells that clean to empty, a lone zero-width space included, give the no-word reason.
        QTest::newRow("no word") << QStringList{" ", "\u200B", "\t"} << "rivillä ei ole yhtään sanaa";
        const QString astral = QString::fromUtf16(u"\U00020000"); // a CJK letter outside the BMP
        const auto pictograph = [](const QString &word, const char *code) {
            return QStringLiteral("sanassa ”%1” on kuvamerkki tai emoji (U+%2), jota ei voi kirjoittaa näppäimistöllä")
                .arg(word, QLatin1String(code));
        };
        // The limit counts characters, not UTF-16 units: 40 letters outside the BMP are 80 units
        // and still pass.
        QTest::newRow("40 astral letters are 40 characters") << QStringList{astral.repeated(40), "", ""} << "";
        QTest::newRow("emoji") << QStringList{"kissa", "katt " + emoji, "cat"} << pictograph("katt " + emoji, "1F431");
        QTest::newRow("symbol") << QStringList{QString::fromUtf16(u"hymy\u263A"), "", ""}
                                << pictograph(QString::fromUtf16(u"hymy\u263A"), "263A");
        // The reason names the first pictographic code point it finds: here the selector after the
        // digit, and for the flag the first of its two regional indicators.
        QTest::newRow("keycap: presentation selector") << QStringList{QString::fromUtf16(u"1\uFE0F\u20E3"), "", ""}
                                                       << pictograph(QString::fromUtf16(u"1\uFE0F\u20E3"), "FE0F");
        QTest::newRow("flag") << QStringList{QString::fromUtf16(u"\U0001F1EB\U0001F1EE"), "", ""}
                              << pictograph(QString::fromUtf16(u"\U0001F1EB\U0001F1EE"), "1F1EB");
        QTest::newRow("letters of every script") << QStringList{QString::fromUtf16(u"日本語"), QString::fromUtf16(u"привет"),
                                                                QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627")}
                                                 << "";
        // 41 emoji pass the 40-character limit; the message shows the first 10 characters and an
        // ellipsis.
        QTest::newRow("41 emoji") << QStringList{emoji.repeated(41), "", ""}
                                  << "sana ”" + emoji.repeated(10) + "…” on liian pitkä: 41 merkkiä, enintään 40 merkkiä sallitaan";
        // The first 10 characters are k and nine emoji. A cut at 10 UTF-16 units would split the
        // fifth emoji's surrogate pair, so the cut is made by characters.
        QTest::newRow("shown beginning not cut inside a pair")
            << QStringList{"k" + emoji.repeated(40), "", ""}
            << "sana ”k" + emoji.repeated(9) + "…” on liian pitkä: 41 merkkiä, enintään 40 merkkiä sallitaan";
        // Each letter with its combining mark is two characters before composing and one after, so
        // 80 becomes 40 and the row passes.
        QTest::newRow("length after composing") << QStringList{decomposed.repeated(40), "x", "y"} << "";
        // Trimming comes before counting: 2 + 40 + 2 = 44 characters clean to 40.
        QTest::newRow("spaces do not count at the ends") << QStringList{"  " + QString(40, 'k') + "  ", "", ""} << "";
    }

    void leavesOutRows()
    {
        QFETCH(QStringList, row);
        QFETCH(QString, reason);
        WordCleaner cleaner;
        // Every data row holds exactly three entries, so these at() calls stay in range.
        WordCleaner::Cells cells{row.at(0), row.at(1), row.at(2)};
        QCOMPARE(cleaner.cleanRow(cells), reason);
    }

    void leavesOutDuplicatesAfterCleaning()
    {
        WordCleaner cleaner;
        const auto take = [&](const QString &a, const QString &b, const QString &c) {
            WordCleaner::Cells cells{a, b, c};
            return cleaner.cleanRow(cells);
        };
        const QString duplicate = QStringLiteral("sama rivi on listassa jo aiemmin");
        QCOMPARE(take("kissa", "katt", "cat"), QString());
        // The leading space and the trailing tab clean away, so this row equals the first one and
        // is refused.
        QCOMPARE(take(" kissa", "katt\t", "cat"), duplicate);
        // Case is kept when rows are compared: a capital K makes a different row.
        QCOMPARE(take("Kissa", "katt", "cat"), QString());
        // The cells stay apart: moving a word to the next column is another row.
        QCOMPARE(take("", "kissa", ""), QString());
        QCOMPARE(take("kissa", "", ""), QString());
        QCOMPARE(take("", "", "kissa"), QString());
        // This call repeats the first of the three rows above exactly, so it is the one refused.
        QCOMPARE(take("", "kissa", ""), duplicate);
    }
};

QTEST_GUILESS_MAIN(tst_WordCleaner)
#include "tst_WordCleaner.moc"
