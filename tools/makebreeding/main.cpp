// nidarel-makebreeding: writes a generated breeding file, for measuring the program on a
// breeding of many seasons and for showing it on a living one.
//   nidarel-makebreeding [--seasons N] [--scale N] [--aviaries N] [--seed N] [--last-year YYYY] OUT.sqlite
// --scale N keeps the same flock N times as many seasons (--scale 10: ten times the records and
// matings, each season as full as at 1).
#include "makebreeding/BreedingGenerator.h"

#include "core/common/NidarelError.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {
int usage()
{
    std::fputs("Usage : nidarel-makebreeding [--seasons N] [--scale N] [--aviaries N] [--seed N] "
               "[--last-year AAAA] "
               "SORTIE.sqlite\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    BreedingGenerator::Settings settings;
    settings.lastYear = QDate::currentDate().year();
    QString out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const auto number = [&](auto &target) {
            bool ok = false;
            if (i + 1 >= args.size())
                return false;
            const qlonglong value = args[++i].toLongLong(&ok);
            if (!ok || value < 0)
                return false;
            target = static_cast<std::remove_reference_t<decltype(target)>>(value);
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--seasons"))
            ok = number(settings.seasons);
        else if (arg == QLatin1String("--scale"))
            ok = number(settings.scale) && settings.scale >= 1;
        else if (arg == QLatin1String("--aviaries"))
            ok = number(settings.aviaries);
        else if (arg == QLatin1String("--seed"))
            ok = number(settings.seed);
        else if (arg == QLatin1String("--last-year"))
            ok = number(settings.lastYear);
        else if (arg.startsWith(QLatin1String("--")) || !out.isEmpty())
            ok = false;
        else
            out = arg;
        if (!ok)
            return usage();
    }
    if (out.isEmpty())
        return usage();

    QElapsedTimer clock;
    clock.start();
    try {
        // The program's own template, written from the compiled-in schema.
        QTemporaryDir work;
        const auto counts = BreedingGenerator::generate(settings, work.filePath(QStringLiteral("BaseModele.sqlite")),
                                                        QFileInfo(out).absoluteFilePath());
        std::printf("%s : %d saisons, %d fiches (%d produits), %d couples, %d accouplements, %d pontes, "
                    "%d soins individuels, %d soins collectifs, %d résultats d'exposition, en %lld ms\n",
                    qPrintable(out), settings.generatedSeasons(), counts.records, counts.products, counts.couples, counts.matings,
                    counts.layings, counts.treatments, counts.collectiveTreatments, counts.showResults,
                    static_cast<long long>(clock.elapsed()));
    } catch (const NidarelError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    return 0;
}
