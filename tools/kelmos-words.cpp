// kelmos-words: checks a word list as the game reads it, and builds a word database from it.
//   kelmos-words check FILE           the report; exit 0 all rows kept, 1 some left out,
//                                     2 the file cannot be read
//   kelmos-words build FILE -o OUT    the rows check keeps, into the word database OUT

#include "LocalPath.h"
#include "WordImport.h"

#include <QCoreApplication>
#include <QStringList>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace {

constexpr int Unreadable = 2;

const char Help[] =
    "Käyttö:\n"
    "  kelmos-words check TIEDOSTO\n"
    "  kelmos-words build TIEDOSTO -o TIETOKANTA.mdb\n"
    "  kelmos-words --help\n"
    "\n"
    "Tarkistaa sanalistan niin kuin Kelmos sen lukee ja tekee siitä sanatietokannan.\n"
    "\n"
    "  check   kertoo, mitkä rivit otetaan ja mitkä jätetään pois ja miksi\n"
    "  build   kirjoittaa otetut rivit SQLite-sanatietokantaan (taulu ”kelmos”)\n"
    "\n"
    "Sanalista voi olla tekstitaulukko (sarkain, pilkku tai puolipiste erottimena;\n"
    "sarakkeet suomi, ruotsi, englanti), sanatiedosto (sana rivillä; ensimmäinen\n"
    "rivi on otsikko, jos se ei ole muiden sanojen kaltainen) tai SQLite-sanatietokanta.\n"
    "\n"
    "Paluuarvo: 0 kaikki rivit otettiin, 1 osa riveistä jätettiin pois,\n"
    "2 tiedostoa ei voi lukea (tai käyttö on väärä).\n";

// A file name that is not UTF-8 is printed with the bytes it was given with.
void print(FILE *stream, const QString &text)
{
    std::fputs(LocalPath::toBytes(text).constData(), stream);
}

int usage(const QString &problem)
{
    print(stderr, QStringLiteral("kelmos-words: %1\n").arg(problem));
    std::fputs("Ohje: kelmos-words --help\n", stderr);
    return Unreadable;
}

int report(const WordImport::Report &report)
{
    print(report.exitCode() == Unreadable ? stderr : stdout, report.text());
    return report.exitCode();
}

// Qt takes C.UTF-8 in a locale whose text is not UTF-8 (plain C, as in a bare chroot or a
// cron job), with a warning on standard error at every start. The tool's output is UTF-8
// Finnish either way, so it takes C.UTF-8 itself and its error output stays its own.
void useUtf8Text()
{
    const char *set = std::setlocale(LC_CTYPE, "");
    if (set && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    ::unsetenv("LC_ALL");
    ::setenv("LC_CTYPE", "C.UTF-8", 1);
}

} // namespace

int main(int argc, char **argv)
{
    useUtf8Text();
    QCoreApplication app(argc, argv);
    // Not app.arguments(): it makes the bytes of a name that is not UTF-8 into U+FFFD.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << LocalPath::fromBytes(QByteArray(argv[i]));
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Help, stdout);
        return 0;
    }
    if (args.isEmpty())
        return usage(QStringLiteral("anna komento check tai build ja sanalistan nimi."));
    const QString command = args.takeFirst();
    if (command == QLatin1String("check")) {
        if (args.size() != 1)
            return usage(QStringLiteral("check tarvitsee yhden tiedoston nimen."));
        return report(WordImport::check(args.first()));
    }
    if (command == QLatin1String("build")) {
        const qsizetype o = args.indexOf(QStringLiteral("-o"));
        if (o < 0 || o + 1 >= args.size())
            return usage(QStringLiteral("build tarvitsee tietokannan nimen: -o TIETOKANTA.mdb"));
        const QString out = args.at(o + 1);
        args.remove(o, 2);
        if (args.size() != 1)
            return usage(QStringLiteral("build tarvitsee yhden sanalistan nimen."));
        const WordImport::Report built = WordImport::build(args.first(), out);
        const int code = report(built);
        if (code != Unreadable)
            print(stdout, QStringLiteral("%1: %2 kirjoitettiin.\n")
                              .arg(out, built.kept == 1 ? QStringLiteral("1 rivi")
                                                        : QStringLiteral("%1 riviä").arg(built.kept)));
        return code;
    }
    return usage(QStringLiteral("tuntematon komento ”%1”.").arg(command));
}
