/*
 * Builds Access files with the makemdb tool from SQLite breedings and reads them back through
 * mdbtools, both its command-line programs and libmdb directly. initTestCase generates one
 * breeding with the makebreeding tool and fills the fixture's own breeding with hard values.
 * everyRowAsTheSource converts each breeding in several Jet versions, then compares version, table
 * list, field types, autonumber keys and every row with the SQLite source. optionsForOddInputs
 * checks omitted tables, an extra table and an extra column, and refusals checks exit codes and
 * error messages for bad command lines and bad inputs. The sources and the outputs live in one
 * temporary directory kept for the whole run, so initTestCase has to run first.
 */
#include "support/BreedingFixture.h"
#include "support/CsvReader.h"
#include "support/TestMain.h"

#include "core/common/Sql.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <mdbtools.h>

// The Access fixtures of the import tests, read back by an independent reader, mdbtools:
// every table of a breeding with its fields and Jet types, and every row value for value as
// the .sqlite holds it, in Jet 3 and Jet 4, from the generated breeding and from a small one
// of awkward values (é œ €, quotes and line breaks, empty dates, dates before 1900, memos inline,
// on one long value page and on a chain of them, rows longer than 256 bytes, a table spread
// over more pages than one usage bitmap covers).
class tst_makemdb : public QObject
{
    Q_OBJECT

    struct Field
    {
        QString name;
        QString type; // as mdb-schema writes it
    };
    using Schema = QList<std::pair<QString, QList<Field>>>;

    // Written by mdb-export through -0 in place of Null, and returned by expected() for Null, so
    // both sides of a comparison use the same mark.
    static const QString &nullMark()
    {
        static const QString mark = QStringLiteral("@NULL@");
        return mark;
    }

    // Holds the generated breeding and every .mdb written by the data-driven tests; QTemporaryDir
    // removes it with the test object.
    QTemporaryDir m_dir;
    // Path of the breeding made by makebreeding; also the source of optionsForOddInputs and of the
    // copies that refusals alters.
    QString m_generated;
    // The breeding that initTestCase fills with awkward values; its database file is the second
    // source of everyRowAsTheSource.
    BreedingFixture m_hand;

    // Expected tables in file order, each with its fields and the type mdb-schema prints for them.
    // It serves both as the expected schema and to build each table's SELECT on the source, so the
    // field order here is also the column order that rows are compared in.
    static Schema breedingSchema()
    {
        // Parses "name: type; name: type" into fields, cutting each entry at its first colon and
        // trimming both halves: "refFiche: Long Integer" gives name refFiche and type Long
        // Integer.
        const auto fields = [](const QString &list) {
            QList<Field> result;
            for (const QString &entry : list.split(u';')) {
                const qsizetype colon = entry.indexOf(u':');
                result.append({entry.left(colon).trimmed(), entry.mid(colon + 1).trimmed()});
            }
            return result;
        };
        QString characteristics = QStringLiteral("refFicheLiaison: Long Integer");
        // Liaisons holds its key, then Car1 to Car13 as Text (50), 14 fields in all.
        for (int n = 1; n <= 13; ++n)
            characteristics += QStringLiteral("; Car%1: Text (50)").arg(n);
        // Shared by both care tables: %1 is refFiche for SoinIndividuel and refVoliere for
        // SoinCollectif, each after its own detail key.
        const QString treatment = QStringLiteral(
            "refSoin: Long Integer; %1: Long Integer; dateAdministration: DateTime; periodicite: Text (10); "
            "prevenir: Boolean; TraitementFini: Boolean; observation: Memo/Hyperlink (255)");
        return {
            {QStringLiteral("Identites"),
             fields(QStringLiteral("refFiche: Long Integer; numeroBague: Text (15); sexe: Text (10); variete: Text (50); "
                                   "souche: Text (50); jourNaissance: Integer; moisNaissance: Integer; "
                                   "anneeNaissance: Integer; photographie: Text (255); vivant: Boolean; vente: Boolean; "
                                   "consomation: Boolean; refPharmacie: Long Integer; MemoIdentites: Memo/Hyperlink (255)"))},
            {QStringLiteral("Liaisons"), fields(characteristics)},
            {QStringLiteral("Caracteristiques"),
             fields(QStringLiteral("indexLabel: Integer; nomCaracteristique: Text (50); valeurDuPoint: Double"))},
            {QStringLiteral("Couples"),
             fields(QStringLiteral("refCouple: Long Integer; refMale: Long Integer; refFemelle: Long Integer"))},
            {QStringLiteral("DetailAccouplements"),
             fields(QStringLiteral("refLiaisonCouple: Long Integer; refCouple: Long Integer; jourAccouplement: Integer; "
                                   "moisAccouplement: Integer; Annee: Text (10); refVoliere: Long Integer; "
                                   "numeroCase: Integer"))},
            {QStringLiteral("EnfantsParents"),
             fields(QStringLiteral("refFicheEnfant: Long Integer; refCouple: Long Integer; "
                                   "refDetailAccouplement: Long Integer"))},
            {QStringLiteral("Volieres"),
             fields(QStringLiteral("refVoliere: Long Integer; nomVoliere: Text (50); nombreMaxCase: Integer"))},
            {QStringLiteral("Pontes"),
             fields(QStringLiteral("refPonte: Long Integer; refDetailAccouplement: Long Integer; datePonte: DateTime; "
                                   "nombreOeuf: Double; vivant: Double; mort: Double; oeufClair: Double; "
                                   "ConfirmationEclosion: Boolean"))},
            {QStringLiteral("Params"),
             fields(QStringLiteral("DelaiEclosion: Integer; prevenirEclosion: Boolean; prevenirTraitement: Boolean"))},
            {QStringLiteral("Soins"),
             fields(QStringLiteral("refSoin: Long Integer; nomSoin: Text (50); nbjourRappel: Text (10); "
                                   "prevenirTraitement: Boolean; detailAdministration: Memo/Hyperlink (255)"))},
            {QStringLiteral("SoinIndividuel"),
             fields(QStringLiteral("detailSoinIndividuel: Long Integer; ") + treatment.arg(QStringLiteral("refFiche")))},
            {QStringLiteral("SoinCollectif"),
             fields(QStringLiteral("detailSoinCollectif: Long Integer; ") + treatment.arg(QStringLiteral("refVoliere")))},
            {QStringLiteral("Souches"), fields(QStringLiteral("nomSouche: Text (50)"))},
            {QStringLiteral("Varietes"), fields(QStringLiteral("nomVariete: Text (50)"))},
            {QStringLiteral("Expositions"), fields(QStringLiteral("nomExpo: Text (50)"))},
            {QStringLiteral("Championats"), fields(QStringLiteral("nomChampionat: Text (50)"))},
            {QStringLiteral("Prix"), fields(QStringLiteral("nomPrix: Text (50); equivPoints: Double"))},
            {QStringLiteral("ResultatExpositions"),
             fields(QStringLiteral("refResultat: Long Integer; refFiche: Long Integer; refChampionatDe: Text (50); "
                                   "refExpo: Text (50); resultatExpo: Text (50); pointObtenu: Double; "
                                   "dateExpo: DateTime; commentaires: Memo/Hyperlink (255)"))},
            {QStringLiteral("Requetes"),
             fields(QStringLiteral("refRequete: Long Integer; nomRequete: Text (30); commentaire: Memo/Hyperlink (255); "
                                   "sourceRequete: Memo/Hyperlink (255)"))},
        };
    }
    // The keys Access numbers itself.
    static QStringList autoNumbers()
    {
        // In lower case and in table order, as the postgres output of mdb-schema is compared with
        // them. refCouple and refVoliere appear once each, although DetailAccouplements,
        // EnfantsParents and SoinCollectif also hold them.
        return {QStringLiteral("reffiche"), QStringLiteral("refcouple"), QStringLiteral("refliaisoncouple"),
                QStringLiteral("refvoliere"), QStringLiteral("refponte"), QStringLiteral("refsoin"),
                QStringLiteral("detailsoinindividuel"), QStringLiteral("detailsoincollectif"),
                QStringLiteral("refresultat"), QStringLiteral("refrequete")};
    }

    // Runs a program to its end, waiting up to two minutes. It returns -1 on a timeout, on a crash
    // or when the program fails to start, and the exit code otherwise; stdout and stderr are
    // handed back only when a buffer is given.
    static int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                   QByteArray *errors = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            return -1;
        if (output)
            *output = process.readAllStandardOutput();
        if (errors)
            *errors = process.readAllStandardError();
        // After a crash the exit code means nothing, so only a normal exit passes its code on.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    static int makeMdb(const QStringList &arguments, QByteArray *errors = nullptr)
    {
        // The tool's path comes from the build through the NIDAREL_MAKEMDB macro.
        return run(QStringLiteral(NIDAREL_MAKEMDB), arguments, nullptr, errors);
    }
    // Runs one mdbtools program and returns its stdout even when it fails, after a warning with
    // the command, the code and stderr; the caller's comparison then fails on the short or empty
    // output.
    static QByteArray mdb(const QString &tool, const QStringList &arguments)
    {
        QByteArray output, errors;
        const int code = run(tool, arguments, &output, &errors);
        if (code != 0)
            qWarning("%s %s: %d %s", qPrintable(tool), qPrintable(arguments.join(u' ')), code, errors.constData());
        return output;
    }

    // mdb-export's rows as a spreadsheet's CSV: ";" between fields, CR LF between rows, text
    // in double quotes, Null as an unquoted mark.
    static QList<QStringList> exported(const QString &file, const QString &table)
    {
        // -T fixes dates to the form expected() builds, 2024-04-02 00:00:00 for a plain day. The
        // first row read back is the header of field names, so data rows start at index 1.
        return readCsv("\xEF\xBB\xBF" + mdb(QStringLiteral("mdb-export"),
                                            {QStringLiteral("-d"), QStringLiteral(";"), QStringLiteral("-R"),
                                             QStringLiteral("\r\n"), QStringLiteral("-T"),
                                             QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-0"), nullMark(),
                                             file, table}));
    }

    // mdb-schema's tables: name, then each field with its type ("Long Integer", "Text (15)"...).
    static Schema schemaOf(const QString &file)
    {
        Schema schema;
        // Matches a header line such as "CREATE TABLE [Identites]" and captures the name; names
        // must be made of word characters.
        static const QRegularExpression table(QStringLiteral("^CREATE TABLE \\[(\\w+)\\]$"));
        // Matches a field line such as "[refFiche] Long Integer," and captures name and type. The
        // lazy type capture leaves out an optional NOT NULL and the trailing comma, so "Text (15)
        // NOT NULL," gives "Text (15)".
        static const QRegularExpression field(QStringLiteral("^\\s*\\[(\\w+)\\]\\s+(.+?)( NOT NULL)?,?\\s*$"));
        const QString text = QString::fromUtf8(mdb(QStringLiteral("mdb-schema"), {file}));
        // Fields go to the last table seen; a field line before any table is dropped, and lines
        // matching neither pattern are skipped.
        for (const QString &line : text.split(u'\n')) {
            if (const QRegularExpressionMatch m = table.match(line); m.hasMatch())
                schema.append({m.captured(1), {}});
            else if (const QRegularExpressionMatch m = field.match(line); m.hasMatch() && !schema.isEmpty())
                schema.last().second.append({m.captured(1), m.captured(2)});
        }
        return schema;
    }

    // A date column as the file holds it, days since 30 December 1899 (negative before), read
    // with libmdb: its text forms, and so mdb-export, show no day before 1900.
    static QList<std::optional<double>> storedDates(const QString &file, const QString &table, const QString &column)
    {
        QList<std::optional<double>> values;
        // On failure an empty list comes back, and the caller's size check then fails on it.
        MdbHandle *handle = mdb_open(QFile::encodeName(file).constData(), MDB_NOFLAGS);
        if (!handle)
            return values;
        // libmdb takes a non-const char pointer, so the Latin-1 name is kept in a named array.
        QByteArray name = table.toLatin1();
        if (MdbTableDef *definition = mdb_read_table_by_name(handle, name.data(), MDB_TABLE)) {
            // Columns have to be read and the table rewound before rows can be fetched.
            mdb_read_columns(definition);
            mdb_rewind_table(definition);
            MdbColumn *found = nullptr;
            // Exact, case-sensitive match on the name. If no column matches, found stays null, no
            // row is read and the list comes back empty.
            for (guint i = 0; i < definition->num_cols; ++i) {
                auto *candidate = static_cast<MdbColumn *>(g_ptr_array_index(definition->columns, i));
                if (column == QLatin1String(candidate->name))
                    found = candidate;
            }
            // Each fetched row leaves the column's bytes in the handle's page buffer at
            // cur_value_start. A length of zero is a Null date; otherwise the bytes are read as a
            // double, so 29 December 1899 gives -1.
            while (found && mdb_fetch_row(definition))
                values.append(found->cur_value_len ? std::optional(mdb_get_double(handle->pg_buf, found->cur_value_start))
                                                   : std::nullopt);
            mdb_free_tabledef(definition);
        }
        mdb_close(handle);
        return values;
    }

    // A source value as mdb-export writes it back.
    static QString expected(const QVariant &value, const QString &type)
    {
        // Tested before Null, so a Null source boolean is expected as 0, since a null variant
        // converts to false.
        if (type == QLatin1String("Boolean"))
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        if (value.isNull())
            return nullMark();
        // A plain day such as 2024-04-02 gives "2024-04-02 00:00:00"; a value with a time is
        // parsed as ISO and printed again in the export's format.
        if (type == QLatin1String("DateTime")) {
            const QString text = value.toString();
            const QDate day = QDate::fromString(text, Qt::ISODate);
            // An empty text, as the fixture's cleared dateAdministration, is expected as Null.
            return text.isEmpty() ? nullMark()
                   : day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
                                   : QDateTime::fromString(text, Qt::ISODate).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        // Integer and Long Integer both contain "Integer" and print as plain decimals; the -7 set
        // on refPharmacie is expected as "-7".
        if (type.contains(QLatin1String("Integer")))
            return QString::number(value.toLongLong());
        // mdbtools' tools print a text of no characters as Null; the file keeps it apart.
        return value.toString().isEmpty() ? nullMark() : value.toString();
    }

    // Every table of the file against the breeding it was written from, value for value.
    static void compareWithSource(const QString &file, const QString &source)
    {
        // Day zero of the stored date numbers: 29 December 1899 is stored as -1, and any earlier
        // day as a larger negative number.
        const QDate epoch(1899, 12, 30);
        // A named connection, removed by the guard below on every way out, including a failed
        // check that returns early.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("source"));
        db.setDatabaseName(source);
        QVERIFY(db.open());
        const auto close = qScopeGuard([&] {
            // The handle has to be released before removeDatabase, or Qt warns that the connection
            // is still in use.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("source"));
        });
        for (const auto &[table, fields] : breedingSchema()) {
            QStringList names;
            for (const Field &f : fields)
                names << f.name;
            QSqlQuery query =
                Sql::run(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), table));
            const QList<QStringList> rows = exported(file, table);
            // The stored dates of a column are read with libmdb at most once per table, and only
            // for a column that holds a day before 1900.
            QHash<QString, QList<std::optional<double>>> dates;
            QVERIFY2(!rows.isEmpty(), qPrintable(table));
            // The header has to list the fields in schema order.
            QCOMPARE(rows.first(), names);
            // n counts source rows from 1, which is also their index in rows, just past the
            // header.
            int n = 1;
            for (; query.next(); ++n) {
                // Stops before rows is indexed past its end when the file holds fewer rows than
                // the source.
                QVERIFY2(n < rows.size(), qPrintable(QStringLiteral("%1: %2 rows only").arg(table).arg(rows.size() - 1)));
                const QStringList &row = rows[n];
                QCOMPARE(row.size(), fields.size());
                for (int i = 0; i < fields.size(); ++i) {
                    const QString where = QStringLiteral("%1 row %2 %3").arg(table).arg(n).arg(fields[i].name);
                    const QVariant value = query.value(i);
                    const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
                    // Only a DateTime that parses as a day before the epoch is checked here; every
                    // other date goes through expected().
                    if (fields[i].type == QLatin1String("DateTime") && day.isValid() && day < epoch) {
                        if (!dates.contains(fields[i].name))
                            dates.insert(fields[i].name, storedDates(file, table, fields[i].name));
                        const QList<std::optional<double>> &stored = dates[fields[i].name];
                        // stored has no header row, so row n is stored[n - 1]. A Null stored value
                        // never equals the day count and fails.
                        QVERIFY2(n <= stored.size() && stored[n - 1] == double(epoch.daysTo(day)),
                                 qPrintable(QStringLiteral("%1: %2 for %3")
                                                .arg(where)
                                                .arg(n <= stored.size() ? stored[n - 1].value_or(0) : 0)
                                                .arg(value.toString())));
                    } else if (fields[i].type == QLatin1String("Double") && !value.isNull()) {
                        // Doubles are compared as numbers, so 2.5 passes whatever digits
                        // mdb-export prints; a Null double falls to expected() and has to be the
                        // Null mark.
                        bool ok = false;
                        QVERIFY2(row[i].toDouble(&ok) == value.toDouble() && ok,
                                 qPrintable(QStringLiteral("%1: %2 for %3").arg(where, row[i], value.toString())));
                    } else {
                        // Messages are cut to 80 characters, since memos here run to 100 KiB.
                        QVERIFY2(row[i] == expected(value, fields[i].type),
                                 qPrintable(QStringLiteral("%1: %2 for %3").arg(where, row[i].left(80),
                                                                               value.toString().left(80))));
                    }
                }
            }
            // After the loop n is one past the last source row, which is the exported row count
            // with its header: 3 source rows leave n at 4, against 4 exported rows. An extra row
            // in the file fails here.
            QCOMPARE(rows.size(), n);
        }
    }

private slots:
    void initTestCase()
    {
        // mdbtools' programs have to be on the PATH; every check reads the files through them.
        QVERIFY(!QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty());
        m_generated = m_dir.filePath(QStringLiteral("Pigeons__Cauchois.sqlite"));
        // One season with a fixed seed and last year, so each run generates the same breeding;
        // optionsForOddInputs relies on its 1394 Identites rows.
        QCOMPARE(run(QStringLiteral(NIDAREL_MAKEBREEDING),
                     {QStringLiteral("--seasons"), QStringLiteral("1"), QStringLiteral("--seed"), QStringLiteral("7"),
                      QStringLiteral("--last-year"), QStringLiteral("2024"), m_generated}),
                 0);

        // The awkward values, beside a small season of every kind of row.
        const BreedingFixture::Season season = m_hand.season();
        const QSqlDatabase db = m_hand.db();
        const QString memo = QStringLiteral("Ligne %1 : un œuf à 3 € l'unité, « déjà » pondu.\n");
        QString longMemo;
        // Repeats the numbered line until the memo passes 100 KiB of characters, each line with
        // letters outside ASCII.
        for (int line = 1; longMemo.size() < 100 * 1024; ++line)
            longMemo += memo.arg(line);
        // Born in 1899, before the epoch; this record also takes the texts filled to their limits
        // below.
        const qint64 odd = m_hand.record(QStringLiteral("FR-é œ €"), 1899, QStringLiteral("Femelle"));
        // photographie gets exactly 255 characters, the full Text (255); refPharmacie gets a
        // negative value, and the day and month make 31 December.
        Sql::run(db,
                 QStringLiteral("UPDATE Identites SET variete = ?, souche = ?, photographie = ?, MemoIdentites = ?, "
                                "refPharmacie = ?, jourNaissance = 31, moisNaissance = 12 WHERE refFiche = ?"),
                 {QStringLiteral("é œ €"), QStringLiteral("Lignée « Bœuf » de l'Été à 20 €"), QString(255, u'p'),
                  longMemo, -7, odd});
        // Quotes, a comma and a line break in a memo, next to an empty photographie that
        // mdb-export shows as Null and expected() maps the same way.
        Sql::run(db, QStringLiteral("UPDATE Identites SET MemoIdentites = ?, photographie = '' WHERE refFiche = ?"),
                 {QStringLiteral("Dit \"le Grand\",\nné au nid 3"), season.male});
        QStringList cars;
        for (int n = 1; n <= 13; ++n)
            cars << QStringLiteral("Caractère n°%1 ").arg(n).leftJustified(50, u'-');
        Sql::run(db,
                 QStringLiteral("UPDATE Liaisons SET Car1=?, Car2=?, Car3=?, Car4=?, Car5=?, Car6=?, Car7=?, Car8=?, "
                                "Car9=?, Car10=?, Car11=?, Car12=?, Car13=? WHERE refFicheLiaison = ?"),
                 QVariantList(cars.begin(), cars.end()) << odd);
        // In Jet 3 its variable part ends short of 256 bytes and the row goes past them: the
        // reader then expects one jump table entry, a filler.
        const qint64 jumps = m_hand.record(QStringLiteral("FR-sauts"));
        QVariantList twenty;
        // Twelve texts of exactly 20 characters each, "Vingt caractères n01" to "n12", 240
        // characters in all.
        for (int n = 1; n <= 12; ++n)
            twenty << QStringLiteral("Vingt caractères n%1").arg(n, 2, 10, QChar(u'0'));
        Sql::run(db,
                 QStringLiteral("UPDATE Liaisons SET Car1=?, Car2=?, Car3=?, Car4=?, Car5=?, Car6=?, Car7=?, Car8=?, "
                                "Car9=?, Car10=?, Car11=?, Car12=? WHERE refFicheLiaison = ?"),
                 twenty << jumps);
        // A laying whose date is then set to Null, with a fractional egg count.
        const qint64 noDate = m_hand.laying(season.mating, QDate(2024, 4, 2));
        Sql::run(db, QStringLiteral("UPDATE Pontes SET datePonte = NULL, nombreOeuf = 2.5 WHERE refPonte = ?"), {noDate});
        // Two results before 1900, the second on the day just before the epoch, with fractional
        // and negative points.
        m_hand.showResult(odd, QStringLiteral("Exposition de 1850"), QStringLiteral("1er prix"), 0.1, QDate(1850, 6, 15));
        m_hand.showResult(odd, QStringLiteral("La veille de 1900"), QStringLiteral("1er prix"), -12.75, QDate(1899, 12, 29));
        const qint64 treated = m_hand.treatment(season.care, odd, QDate(2024, 3, 1));
        // An empty date text and a null observation on the same care.
        Sql::run(db, QStringLiteral("UPDATE SoinIndividuel SET dateAdministration = '', observation = ? WHERE "
                                    "detailSoinIndividuel = ?"),
                 {QString(), treated});
        // 1500 characters of one non-ASCII letter in one memo.
        Sql::run(db, QStringLiteral("UPDATE Soins SET detailAdministration = ? WHERE refSoin = ?"),
                 {QString(1500, u'é'), season.care});
        // Cares whose details take two long value pages each: the pages of the table lie too far
        // apart for one bitmap, so its usage map points to bitmap pages.
        Sql::begin(db);
        // 600 cares in one transaction, each detail 4000 copies of one letter that runs from a to
        // z by n modulo 26.
        for (int n = 0; n < 600; ++n)
            Sql::run(db, QStringLiteral("INSERT INTO Soins (nomSoin, nbjourRappel, detailAdministration) VALUES (?, 'J7', ?)"),
                     {QStringLiteral("Soin %1").arg(n), QString(4000, QChar(u'a' + n % 26))});
        Sql::commit(db);
        // A record with an explicit key and only the ring number and year set; the other fields
        // stay Null.
        Sql::run(db, QStringLiteral("INSERT INTO Identites (refFiche, numeroBague, anneeNaissance) VALUES (40000, "
                                    "'FR-40000', 2024)"));
    }

    void everyRowAsTheSource_data()
    {
        // generated chooses the source, options go to makemdb, and version is what mdb-ver has to
        // print.
        QTest::addColumn<bool>("generated");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("version");
        QTest::newRow("generated, Jet 3") << true << QStringList{QStringLiteral("--jet3")} << QStringLiteral("JET3");
        QTest::newRow("generated, Jet 4") << true << QStringList{QStringLiteral("--jet4")} << QStringLiteral("JET4");
        QTest::newRow("awkward values, Jet 3") << false << QStringList{QStringLiteral("--jet3")} << QStringLiteral("JET3");
        QTest::newRow("awkward values, Jet 4") << false << QStringList{QStringLiteral("--jet4")} << QStringLiteral("JET4");
        QTest::newRow("awkward values, Jet 4 uncompressed")
            << false << QStringList{QStringLiteral("--jet4"), QStringLiteral("--no-compression")}
            << QStringLiteral("JET4");
    }
    void everyRowAsTheSource()
    {
        QFETCH(bool, generated);
        QFETCH(QStringList, options);
        QFETCH(QString, version);
        // The awkward breeding is read from the fixture's own database file.
        const QString source = generated ? m_generated : m_hand.db().databaseName();
        // Each data row writes its own file named after its tag, so no run meets an output that
        // already exists, which the tool refuses.
        const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".mdb"));
        QByteArray errors;
        QCOMPARE(makeMdb(options + QStringList{source, file}, &errors), 0);

        QCOMPARE(QString::fromUtf8(mdb(QStringLiteral("mdb-ver"), {file})).trimmed(), version);
        const Schema schema = breedingSchema();
        QStringList tables;
        for (const auto &[name, fields] : schema)
            tables << name;
        // -1 prints one table per line; the file has to list exactly the schema's tables, in the
        // same order.
        QCOMPARE(QString::fromUtf8(mdb(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file})).split(u'\n', Qt::SkipEmptyParts),
                 tables);
        // Flattens a schema into "Table.field: type" lines, so a mismatch names the exact field.
        const auto lines = [](const Schema &tables) {
            QStringList result;
            for (const auto &[table, fields] : tables)
                for (const Field &field : fields)
                    result << QStringLiteral("%1.%2: %3").arg(table, field.name, field.type);
            return result;
        };
        QCOMPARE(lines(schemaOf(file)), lines(schema));
        // The keys are autonumbers: SERIAL to the PostgreSQL schema.
        const QString postgres = QString::fromUtf8(mdb(QStringLiteral("mdb-schema"), {file, QStringLiteral("postgres")}));
        // Captures the quoted name of each column that mdb-schema turns into SERIAL.
        static const QRegularExpression serial(QStringLiteral("\"(\\w+)\"\\s+SERIAL"));
        QStringList serials;
        for (auto m = serial.globalMatch(postgres); m.hasNext();)
            serials << m.next().captured(1);
        // Names, letters and order have to match autoNumbers exactly.
        QCOMPARE(serials, autoNumbers());

        compareWithSource(file, source);
    }

    void optionsForOddInputs_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("Jet 3") << QStringLiteral("--jet3");
        QTest::newRow("Jet 4") << QStringLiteral("--jet4");
    }
    void optionsForOddInputs()
    {
        QFETCH(QString, version);
        const QString file = m_dir.filePath(QStringLiteral("odd-%1.mdb").arg(QTest::currentDataTag()));
        // Pontes is omitted by its exact name and Requetes by a lower-case one, and the checks
        // below expect both gone; Inconnue is added as a table and remarque as a column of
        // Identites.
        QCOMPARE(makeMdb({version, QStringLiteral("--omit-table"), QStringLiteral("Pontes"), QStringLiteral("--omit-table"),
                          QStringLiteral("requetes"), QStringLiteral("--extra-table"), QStringLiteral("Inconnue"),
                          QStringLiteral("--extra-column"), QStringLiteral("Identites.remarque"), m_generated, file}),
                 0);
        const QStringList tables =
            QString::fromUtf8(mdb(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), file})).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(!tables.contains(QStringLiteral("Pontes")));
        QVERIFY(!tables.contains(QStringLiteral("Requetes")));
        // The 19 tables of the schema, less the two omitted, plus Inconnue, give 18.
        QCOMPARE(tables.size(), 18);
        QCOMPARE(tables.last(), QStringLiteral("Inconnue"));
        // The extra table's content is fixed: three fields and two rows.
        QCOMPARE(exported(file, QStringLiteral("Inconnue")),
                 (QList<QStringList>{{QStringLiteral("refInconnu"), QStringLiteral("texteInconnu"), QStringLiteral("valeurInconnue")},
                                     {QStringLiteral("1"), QStringLiteral("Inconnue 1"), QStringLiteral("1.5")},
                                     {QStringLiteral("2"), QStringLiteral("Inconnue 2"), QStringLiteral("2.5")}}));
        const QList<QStringList> records = exported(file, QStringLiteral("Identites"));
        QCOMPARE(records.first().last(), QStringLiteral("remarque"));
        // The header plus the 1394 rows of the generated breeding. The extra column holds
        // "remarque n" on row n, and the last row carries key 1394.
        QCOMPARE(records.size(), 1395);
        QCOMPARE(records[1].last(), QStringLiteral("remarque 1"));
        QCOMPARE(records.last().last(), QStringLiteral("remarque 1394"));
        QCOMPARE(records.last().first(), QStringLiteral("1394"));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // A relative name, resolved in the working directory that refusals gives the tool, so its
        // presence can be checked there.
        const QString out = QStringLiteral("refused.mdb");
        // A bad command line gives exit code 2 and the usage text; a bad input gives 1 and a
        // specific message.
        QTest::newRow("no version") << QStringList{QStringLiteral("in.sqlite"), out} << 2 << QStringLiteral("Usage : ");
        QTest::newRow("two versions") << QStringList{QStringLiteral("--jet3"), QStringLiteral("--jet4"), QStringLiteral("in.sqlite"), out}
                                      << 2 << QStringLiteral("Usage : ");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--jet4"), QStringLiteral("--jet5"), QStringLiteral("in.sqlite"), out}
                                        << 2 << QStringLiteral("Usage : ");
        QTest::newRow("no breeding") << QStringList{QStringLiteral("--jet4"), QStringLiteral("absent.sqlite"), out} << 1
                                     << QStringLiteral("fichier introuvable");
        // random.sqlite is written by refusals with bytes that aren't an SQLite database.
        QTest::newRow("not a breeding") << QStringList{QStringLiteral("--jet4"), QStringLiteral("random.sqlite"), out} << 1
                                        << QStringLiteral("table Identites illisible");
        // The breeding with a kanji is refused in Jet 3, and the next row accepts it in Jet 4.
        QTest::newRow("outside Windows-1252") << QStringList{QStringLiteral("--jet3"), QStringLiteral("kanji.sqlite"), out}
                                              << 1 << QStringLiteral("« 漢 » ne s'écrit pas dans la page de codes Windows-1252");
        // Exit 0 and an empty message, which any stderr contains.
        QTest::newRow("same text in Jet 4") << QStringList{QStringLiteral("--jet4"), QStringLiteral("kanji.sqlite"), out}
                                            << 0 << QString();
        QTest::newRow("text over 255") << QStringList{QStringLiteral("--jet4"), QStringLiteral("long.sqlite"), out} << 1
                                       << QStringLiteral("Identites.variete : un texte de 256 caractères");
        QTest::newRow("letters in a number field")
            << QStringList{QStringLiteral("--jet4"), QStringLiteral("letters.sqlite"), out} << 1
            << QStringLiteral("Identites.anneeNaissance : « deux mille » n'est pas un nombre entier");
        // Input and output are both the generated breeding, a file that already exists.
        QTest::newRow("output exists") << QStringList{QStringLiteral("--jet4"), m_generated, m_generated} << 1
                                       << QStringLiteral("existe déjà");
    }
    void refusals()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Copies the generated breeding under a name and applies one change to the copy through a
        // connection named after the file, removed before the tool runs.
        const auto breeding = [&](const QString &name, const QString &change, const QVariantList &values) {
            QVERIFY(QFile::copy(m_generated, dir.filePath(name)));
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dir.filePath(name));
            QVERIFY(db.open());
            Sql::run(db, change, values);
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        };
        // Each change goes to the record with key 5.
        const QString update = QStringLiteral("UPDATE Identites SET %1 = ? WHERE refFiche = 5");
        breeding(QStringLiteral("kanji.sqlite"), update.arg(QStringLiteral("variete")), {QStringLiteral("Pie 漢")});
        // 256 characters, one past the 255 of the largest text field.
        breeding(QStringLiteral("long.sqlite"), update.arg(QStringLiteral("variete")), {QString(256, u'x')});
        // Words where a whole number belongs; the SQLite copy keeps them as text.
        breeding(QStringLiteral("letters.sqlite"), update.arg(QStringLiteral("anneeNaissance")),
                 {QStringLiteral("deux mille")});
        QFile random(dir.filePath(QStringLiteral("random.sqlite")));
        QVERIFY(random.open(QIODevice::WriteOnly));
        // 4096 bytes of one repeated value, which SQLite can't read as a breeding.
        random.write(QByteArray(4096, '\x5a'));
        random.close();

        QProcess tool;
        // Relative input and output names resolve in this directory, where the altered copies are.
        tool.setWorkingDirectory(dir.path());
        tool.start(QStringLiteral(NIDAREL_MAKEMDB), arguments);
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), exitCode);
        // Only part of stderr has to match, and an empty message matches any output.
        QVERIFY2(QString::fromUtf8(tool.readAllStandardError()).contains(message), qPrintable(message));
        // A refused run leaves no output behind; only the accepted run writes refused.mdb.
        QCOMPARE(QFileInfo::exists(dir.filePath(QStringLiteral("refused.mdb"))), exitCode == 0);
    }
};

NIDAREL_TEST_MAIN(tst_makemdb)
#include "tst_makemdb.moc"
