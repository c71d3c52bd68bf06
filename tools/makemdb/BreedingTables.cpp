/*
 * Reads a breeding SQLite file read-only and turns it into the Jet tables that JetWriter writes.
 * definitions() fixes each table's columns and Jet types. fill() pulls the rows and widens the
 * text columns. read() runs both for every table that is not omitted, then applies the test
 * options. The connection is opened under a fresh name and removed on both the success and the
 * failure paths.
 */
#include "makemdb/BreedingTables.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

using Column = JetWriter::Column;
using Table = JetWriter::Table;
using Type = JetWriter::Type;

// Serves both as the width of the photographie column and as the limit fill() checks after
// widening.
constexpr int kLongestText = 255; // a Jet text column holds no more

// The fourth field marks the autonumber column; JetWriter records the largest value found in it as
// the table's last autonumber.
Column key(const char *name)
{
    return {QString::fromLatin1(name), Type::Long, 0, true};
}
// The length is only a starting width; fill() raises it to the longest value actually read, never
// lowers it.
Column text(const char *name, int length = 50)
{
    return {QString::fromLatin1(name), Type::Text, length};
}
// For fixed-size, memo and other variable types, where the length is not used.
Column of(const char *name, Type type)
{
    return {QString::fromLatin1(name), type};
}

// The column order here is also the SELECT list and the order of values in every row, so each name
// must exist under the same spelling in the SQLite table. Rows start empty and are filled by
// fill().
QList<Table> definitions()
{
    const Type Integer = Type::Integer, Long = Type::Long, Double = Type::Double, Date = Type::DateTime,
               YesNo = Type::YesNo, Memo = Type::Memo;
    // Liaisons is refFicheLiaison followed by Car1 to Car13, each a 50-character text.
    QList<Column> characteristics{of("refFicheLiaison", Long)};
    for (int n = 1; n <= 13; ++n)
        characteristics.append({QStringLiteral("Car%1").arg(n), Type::Text, 50});
    // SoinIndividuel and SoinCollectif differ only in their key name and in the column they point
    // from: refFiche for one record, refVoliere for one aviary.
    const auto treatment = [&](const char *key_, const char *target) {
        return QList<Column>{key(key_),
                             of("refSoin", Long),
                             of(target, Long),
                             of("dateAdministration", Date),
                             text("periodicite", 10),
                             of("prevenir", YesNo),
                             of("TraitementFini", YesNo),
                             of("observation", Memo)};
    };
    return {
        {QStringLiteral("Identites"),
         {key("refFiche"), text("numeroBague", 15), text("sexe", 10), text("variete"), text("souche"),
          of("jourNaissance", Integer), of("moisNaissance", Integer), of("anneeNaissance", Integer),
          text("photographie", kLongestText), of("vivant", YesNo), of("vente", YesNo), of("consomation", YesNo),
          of("refPharmacie", Long), of("MemoIdentites", Memo)},
         {}},
        {QStringLiteral("Liaisons"), characteristics, {}},
        {QStringLiteral("Caracteristiques"),
         {of("indexLabel", Integer), text("nomCaracteristique"), of("valeurDuPoint", Double)},
         {}},
        {QStringLiteral("Couples"), {key("refCouple"), of("refMale", Long), of("refFemelle", Long)}, {}},
        {QStringLiteral("DetailAccouplements"),
         {key("refLiaisonCouple"), of("refCouple", Long), of("jourAccouplement", Integer),
          of("moisAccouplement", Integer), text("Annee", 10), of("refVoliere", Long), of("numeroCase", Integer)},
         {}},
        {QStringLiteral("EnfantsParents"),
         {of("refFicheEnfant", Long), of("refCouple", Long), of("refDetailAccouplement", Long)},
         {}},
        {QStringLiteral("Volieres"), {key("refVoliere"), text("nomVoliere"), of("nombreMaxCase", Integer)}, {}},
        {QStringLiteral("Pontes"),
         {key("refPonte"), of("refDetailAccouplement", Long), of("datePonte", Date), of("nombreOeuf", Double),
          of("vivant", Double), of("mort", Double), of("oeufClair", Double), of("ConfirmationEclosion", YesNo)},
         {}},
        {QStringLiteral("Params"),
         {of("DelaiEclosion", Integer), of("prevenirEclosion", YesNo), of("prevenirTraitement", YesNo)},
         {}},
        {QStringLiteral("Soins"),
         {key("refSoin"), text("nomSoin"), text("nbjourRappel", 10), of("prevenirTraitement", YesNo),
          of("detailAdministration", Memo)},
         {}},
        {QStringLiteral("SoinIndividuel"), treatment("detailSoinIndividuel", "refFiche"), {}},
        {QStringLiteral("SoinCollectif"), treatment("detailSoinCollectif", "refVoliere"), {}},
        {QStringLiteral("Souches"), {text("nomSouche")}, {}},
        {QStringLiteral("Varietes"), {text("nomVariete")}, {}},
        {QStringLiteral("Expositions"), {text("nomExpo")}, {}},
        {QStringLiteral("Championats"), {text("nomChampionat")}, {}},
        {QStringLiteral("Prix"), {text("nomPrix"), of("equivPoints", Double)}, {}},
        {QStringLiteral("ResultatExpositions"),
         {key("refResultat"), of("refFiche", Long), text("refChampionatDe"), text("refExpo"), text("resultatExpo"),
          of("pointObtenu", Double), of("dateExpo", Date), of("commentaires", Memo)},
         {}},
        {QStringLiteral("Requetes"),
         {key("refRequete"), text("nomRequete", 30), of("commentaire", Memo), of("sourceRequete", Memo)},
         {}},
    };
}

// Every error of this file is raised as JetWriter::Failure, the one type callers of read() catch.
[[noreturn]] void fail(const QString &message)
{
    throw JetWriter::Failure{message};
}

// The rows of one table, in the order of its keys; text columns widen to their longest value.
void fill(Table &table, const QSqlDatabase &db)
{
    // Value i of each fetched row lands under column i, because the query lists the columns in
    // definition order.
    QStringList names;
    for (const Column &column : std::as_const(table.columns))
        names << column.name;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // ORDER BY rowid keeps the rows in SQLite's row order. A missing table or column makes exec
    // fail, and the driver's text is reported.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), table.name)))
        fail(QStringLiteral("table %1 illisible : %2").arg(table.name, query.lastError().text()));
    while (query.next()) {
        QVariantList row;
        row.reserve(names.size());
        for (int i = 0; i < names.size(); ++i)
            row.append(query.value(i));
        table.rows.append(row);
    }
    // Example: variete starts at 50; a longest value of 62 characters makes it 62, while one of
    // 300 exceeds 255 and fails.
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        Column &column = table.columns[i];
        if (column.type != Type::Text)
            continue;
        for (const QVariantList &row : std::as_const(table.rows))
            column.length = std::max(column.length, int(row[i].toString().size()));
        if (column.length > kLongestText)
            fail(QStringLiteral("%1.%2 : un texte de %3 caractères ne tient pas dans un champ Texte")
                     .arg(table.name, column.name)
                     .arg(column.length));
    }
}

} // namespace

namespace BreedingTables {

QList<Table> read(const QString &breedingPath, const Options &options)
{
    // Checked before opening, so a missing path gets its own message instead of a driver error.
    if (!QFileInfo(breedingPath).isFile())
        fail(QStringLiteral("%1 : fichier introuvable").arg(breedingPath));
    // A unique connection name keeps this read apart from any other connection open in the
    // process.
    const QString connection = QUuid::createUuid().toString();
    QList<Table> tables;
    {
        // The QSqlDatabase lives in its own block so that it is destroyed before removeDatabase
        // below; Qt warns when a connection still in use is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(breedingPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            fail(QStringLiteral("%1 : %2").arg(breedingPath, db.lastError().text()));
        // On any failure the connection is closed and removed before rethrowing, the same cleanup
        // as the normal path.
        try {
            for (Table &table : definitions()) {
                // An omitted table is neither queried nor returned, so the SQLite file need not
                // have it. The name is matched case-insensitively.
                if (options.omittedTables.contains(table.name, Qt::CaseInsensitive))
                    continue;
                fill(table, db);
                tables.append(table);
            }
        } catch (...) {
            db.close();
            QSqlDatabase::removeDatabase(connection);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);

    // "Couples.Note" adds a Text(50) column Note whose rows hold "Note 1", "Note 2", and so on.
    // The split is at the first dot, so the column name keeps any further dots.
    for (const QString &extra : options.extraColumns) {
        const QString tableName = extra.section(u'.', 0, 0);
        const QString columnName = extra.section(u'.', 1);
        const auto table = std::find_if(tables.begin(), tables.end(), [&](const Table &t) {
            return t.name.compare(tableName, Qt::CaseInsensitive) == 0;
        });
        // An unknown table also covers one dropped by omittedTables, since only returned tables
        // are searched.
        if (table == tables.end() || columnName.isEmpty())
            fail(QStringLiteral("--extra-column %1 : table inconnue ou colonne sans nom").arg(extra));
        table->columns.append({columnName, Type::Text, 50});
        for (qsizetype i = 0; i < table->rows.size(); ++i)
            table->rows[i].append(QStringLiteral("%1 %2").arg(columnName).arg(i + 1));
    }
    // Extra tables go after every real one; their first column is an autonumber key, whose values
    // are 1 and 2.
    for (const QString &name : options.extraTables)
        tables.append({name,
                       {key("refInconnu"), text("texteInconnu"), of("valeurInconnue", Type::Double)},
                       {{1, QStringLiteral("%1 1").arg(name), 1.5}, {2, QStringLiteral("%1 2").arg(name), 2.5}}});
    return tables;
}

} // namespace BreedingTables
