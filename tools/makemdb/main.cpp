// nidarel-makemdb: writes a breeding file as the Access (Jet) file a breeder brings, for the
// import tests: the tables and fields of a breeding filled from any .sqlite breeding, and the
// odd inputs those tests need.
//   nidarel-makemdb --jet3|--jet4 [--omit-table T]... [--extra-table T]... [--extra-column T.C]...
//                   [--no-compression] BREEDING.sqlite OUT.mdb
#include "makemdb/BreedingTables.h"
#include "makemdb/JetWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <optional>

namespace {
// Prints the synopsis on standard error and returns 2, which main passes straight back so that a
// bad command line exits with 2 and a failed run with 1.
int usage()
{
    std::fputs("Usage : nidarel-makemdb --jet3|--jet4 [--omit-table TABLE] [--extra-table TABLE] "
               "[--extra-column TABLE.COLONNE] [--no-compression] ELEVAGE.sqlite SORTIE.mdb\n",
               stderr);
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    std::optional<JetWriter::Version> version;
    BreedingTables::Options options;
    bool compression = true;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Takes the argument after an option into the given list and advances i past it; it
        // returns false when the option is the last argument, which ends in usage.
        const auto next = [&](QStringList &into) {
            if (i + 1 >= args.size())
                return false;
            into << args[++i];
            return true;
        };
        bool ok = true;
        if (arg == QLatin1String("--jet3") || arg == QLatin1String("--jet4")) {
            // A second --jet3 or --jet4 is refused even when it repeats the first.
            ok = !version;
            version = arg == QLatin1String("--jet3") ? JetWriter::Version::Jet3 : JetWriter::Version::Jet4;
        } else if (arg == QLatin1String("--omit-table")) {
            ok = next(options.omittedTables);
        } else if (arg == QLatin1String("--extra-table")) {
            ok = next(options.extraTables);
        } else if (arg == QLatin1String("--extra-column")) {
            ok = next(options.extraColumns);
        } else if (arg == QLatin1String("--no-compression")) {
            compression = false;
        } else if (arg.startsWith(QLatin1String("--"))) {
            ok = false;
        } else {
            files << arg;
        }
        if (!ok)
            return usage();
    }
    // The first file is the .sqlite breeding read and the second the .mdb written, so anything but
    // exactly two is refused.
    if (!version || files.size() != 2)
        return usage();
    const QString &out = files[1];
    // An existing output is never overwritten; the run stops with 1 before reading anything.
    if (QFileInfo::exists(out)) {
        std::fprintf(stderr, "%s existe déjà\n", qPrintable(out));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    try {
        const QList<JetWriter::Table> tables = BreedingTables::read(files[0], options);
        JetWriter writer(*version);
        writer.setTextCompression(compression);
        const QByteArray bytes = writer.write(tables);
        // QSaveFile writes to a temporary file and only commit puts it at out, so a failed write
        // leaves no partial .mdb behind.
        QSaveFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            std::fprintf(stderr, "%s : %s\n", qPrintable(out), qPrintable(file.errorString()));
            return 1;
        }
        qsizetype rows = 0;
        for (const JetWriter::Table &table : tables)
            rows += table.rows.size();
        // Ko is whole kibibytes by integer division, so a 1500-byte file shows 1 Ko.
        std::printf("%s : Jet %d, %lld tables, %lld lignes, %lld Ko, en %lld ms\n", qPrintable(out),
                    *version == JetWriter::Version::Jet3 ? 3 : 4, static_cast<long long>(tables.size()),
                    static_cast<long long>(rows), static_cast<long long>(bytes.size() / 1024),
                    static_cast<long long>(clock.elapsed()));
    } catch (const JetWriter::Failure &failure) {
        // Only Failure is caught; its French message is printed unchanged.
        std::fprintf(stderr, "%s\n", qPrintable(failure.message));
        return 1;
    }
    return 0;
}
