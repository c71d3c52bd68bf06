/*
 * Describes which columns of each Access table are taken over and what kind each holds, and turns
 * every value read from the file into the kind its field expects, with a French note whenever a
 * value is changed or dropped. all() builds the table list once; find() and Table::field() look
 * names up without regard to case. convert() is called per value with its field and the column's
 * Jet type and hands it to one converter by the field's kind. Each converter returns a value and a
 * note; a value it cannot use goes through empty(), which applies the field's whenEmpty default if
 * there is one and otherwise leaves the value null.
 */
#include "core/import/AccessMapping.h"

#include "core/import/JetDate.h"

#include <QDate>
#include <QLocale>
#include <cmath>

namespace AccessMapping {

namespace {

using MdbStream::JetType;

// Key fields get no whenEmpty, so a missing or unusable key becomes null.
Field key(const char *name)
{
    return {QString::fromLatin1(name), Kind::Key};
}
// An invalid whenEmpty, the default here, means an empty value stays null; any valid one replaces
// empty or unusable values.
Field of(const char *name, Kind kind, QVariant whenEmpty = {})
{
    return {QString::fromLatin1(name), kind, std::move(whenEmpty)};
}

QList<Table> build()
{
    // Local names let the table list below read as column name plus kind.
    const Kind Integer = Kind::Integer, Number = Kind::Number, Text = Kind::Text, Date = Kind::Date,
               YesNo = Kind::YesNo;
    // Defaults for whenEmpty; none is a double, so Number fields default to 0.0, shown as 0 in
    // notes.
    const QVariant zero(0), one(1), none(0.0);
    QList<Field> characteristics{key("refLiaison"), of("refFicheLiaison", Integer)};
    // Liaisons carries thirteen text columns, Car1 to Car13, after its key and record reference.
    for (int n = 1; n <= 13; ++n)
        characteristics.append({QStringLiteral("Car%1").arg(n), Text});
    // Both care tables share this column list, differing only in their key column and in the
    // column naming what is treated.
    const auto treatment = [&](const char *key_, const char *target) {
        return QList<Field>{key(key_),
                            of("refSoin", Integer),
                            of(target, Integer),
                            of("dateAdministration", Date),
                            of("periodicite", Text),
                            of("prevenir", YesNo, zero),
                            of("TraitementFini", YesNo, zero),
                            of("observation", Text)};
    };
    QList<Field> individual = treatment("detailSoinIndividuel", "refFiche");
    // Only the individual care table has an end date.
    individual.append(of("dateFin", Date));
    return {
        {QStringLiteral("Identites"),
         {key("refFiche"), of("numeroBague", Text), of("sexe", Text), of("variete", Text), of("souche", Text),
          of("jourNaissance", Integer), of("moisNaissance", Integer), of("anneeNaissance", Integer),
          of("photographie", Text), of("vivant", YesNo, one), of("vente", YesNo, zero),
          of("consomation", YesNo, zero), of("refPharmacie", Integer), of("MemoIdentites", Text)}},
        {QStringLiteral("Liaisons"), characteristics},
        {QStringLiteral("Caracteristiques"),
         {key("refCaracteristique"), of("indexLabel", Integer), of("nomCaracteristique", Text),
          of("valeurDuPoint", Number, none)}},
        {QStringLiteral("Couples"), {key("refCouple"), of("refMale", Integer), of("refFemelle", Integer)}},
        {QStringLiteral("DetailAccouplements"),
         {key("refLiaisonCouple"), of("refCouple", Integer), of("jourAccouplement", Integer, zero),
          of("moisAccouplement", Integer, zero), of("Annee", Text), of("refVoliere", Integer),
          of("numeroCase", Integer)}},
        {QStringLiteral("EnfantsParents"),
         {key("refEnfantParent"), of("refFicheEnfant", Integer), of("refCouple", Integer),
          of("refDetailAccouplement", Integer)}},
        {QStringLiteral("Volieres"),
         {key("refVoliere"), of("nomVoliere", Text), of("nombreMaxCase", Integer, one)}},
        {QStringLiteral("Pontes"),
         {key("refPonte"), of("refDetailAccouplement", Integer), of("datePonte", Date),
          of("nombreOeuf", Number, none), of("vivant", Number, none), of("mort", Number, none),
          of("oeufClair", Number, none), of("ConfirmationEclosion", YesNo, zero)}},
        {QStringLiteral("Params"),
         {key("refParams"), of("DelaiEclosion", Integer), of("prevenirEclosion", YesNo),
          of("prevenirTraitement", YesNo)}},
        {QStringLiteral("Soins"),
         {key("refSoin"), of("nomSoin", Text), of("nbjourRappel", Text), of("prevenirTraitement", YesNo, zero),
          of("detailAdministration", Text), of("delaiAttente", Integer)}},
        {QStringLiteral("SoinIndividuel"), individual},
        {QStringLiteral("SoinCollectif"), treatment("detailSoinCollectif", "refVoliere")},
        {QStringLiteral("Souches"), {key("refSouche"), of("nomSouche", Text)}},
        {QStringLiteral("Varietes"), {key("refVariete"), of("nomVariete", Text)}},
        {QStringLiteral("Expositions"), {key("refExpo"), of("nomExpo", Text)}},
        {QStringLiteral("Championats"), {key("refChampionat"), of("nomChampionat", Text)}},
        {QStringLiteral("Prix"), {key("refPrix"), of("nomPrix", Text), of("equivPoints", Number, none)}},
        {QStringLiteral("ResultatExpositions"),
         {key("refResultat"), of("refFiche", Integer), of("refChampionatDe", Text), of("refExpo", Text),
          of("resultatExpo", Text), of("pointObtenu", Number), of("dateExpo", Date), of("commentaires", Text)}},
        {QStringLiteral("Requetes"),
         {key("refRequete"), of("nomRequete", Text), of("commentaire", Text), of("sourceRequete", Text)}},
    };
}

QString shown(const QVariant &value)
{
    // Doubles are written the French way with up to 15 significant digits, e.g. 2.5 gives 2,5, so
    // notes read naturally; any other type uses QVariant's own text.
    if (value.typeId() == QMetaType::Double)
        return QLocale(QLocale::French).toString(value.toDouble(), 'g', 15);
    return value.toString();
}

QString quoted(const QString &text)
{
    // Wraps a value in French guillemets for the notes.
    return QStringLiteral("« %1 »").arg(text);
}

// What an empty value becomes, and the words saying so when the field may not stay empty.
Converted empty(const Field &field, const QString &why)
{
    // No default: the value stays null, and a note is made only when a reason was given, so a
    // plainly empty optional field passes silently.
    if (!field.whenEmpty.isValid())
        return {QVariant(), why.isEmpty() ? QString() : why + QStringLiteral(" ; laissé vide")};
    // With a default a note is always made, e.g. an empty vivant becomes 1 with the note "vide ;
    // mis à 1".
    return {field.whenEmpty, (why.isEmpty() ? QStringLiteral("vide") : why) +
                                 QStringLiteral(" ; mis à %1").arg(shown(field.whenEmpty))};
}

std::optional<double> numberIn(const QString &text)
{
    QString t = text.trimmed();
    // Accepts the decimal comma: " 3,5 " becomes 3.5. A non-numeric or non-finite result gives no
    // number.
    t.replace(u',', u'.');
    bool ok = false;
    const double number = t.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

Converted wholeNumber(const Field &field, double number, const QString &asRead)
{
    // The bound lies below 2^53, so every whole double kept is exact and fits a qint64; larger
    // magnitudes go to empty() with a reason.
    if (!std::isfinite(number) || std::fabs(number) > 9.0e15)
        return empty(field, QStringLiteral("%1 n'est pas un nombre entier utilisable").arg(quoted(asRead)));
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3, noted as a rounding;
    // a value already whole passes with no note.
    const double rounded = std::round(number);
    if (rounded == number)
        return {qint64(rounded), QString()};
    return {qint64(rounded), QStringLiteral("%1 n'est pas un nombre entier ; arrondi à %2")
                                 .arg(quoted(asRead), QString::number(qint64(rounded)))};
}

Converted toInteger(const Field &field, const QVariant &value)
{
    // Key fields come here too; having no default, a bad key ends null with a "laissé vide" note.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {value.toBool() ? 1 : 0, QString()};
    case QMetaType::LongLong:
    case QMetaType::Int:
        return {value.toLongLong(), QString()};
    case QMetaType::Double:
        // The note quotes the double in the French form from shown().
        return wholeNumber(field, value.toDouble(), shown(value));
    case QMetaType::QString:
        if (const std::optional<double> number = numberIn(value.toString()))
            return wholeNumber(field, *number, value.toString());
        return empty(field, QStringLiteral("%1 n'est pas un nombre").arg(quoted(value.toString())));
    default:
        // Any other type, such as a byte array, cannot be read as a number.
        return empty(field, QStringLiteral("une donnée binaire n'est pas un nombre"));
    }
}

Converted toNumber(const Field &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {value.toBool() ? 1.0 : 0.0, QString()};
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        // Integers always pass; the test only rejects infinite and NaN doubles.
        if (std::isfinite(value.toDouble()))
            return {value.toDouble(), QString()};
        return empty(field, QStringLiteral("%1 n'est pas un nombre").arg(quoted(value.toString())));
    case QMetaType::QString:
        if (const std::optional<double> number = numberIn(value.toString()))
            return {*number, QString()};
        return empty(field, QStringLiteral("%1 n'est pas un nombre").arg(quoted(value.toString())));
    default:
        return empty(field, QStringLiteral("une donnée binaire n'est pas un nombre"));
    }
}

QString isoDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

Converted toDate(const Field &field, const QVariant &value, JetType type)
{
    // Jet stores date-times as a double count of days; only a DateTime column is read that way, so
    // a double from any other column type reaches the last return and is refused.
    if (value.typeId() == QMetaType::Double && type == JetType::DateTime) {
        const QDateTime moment = JetDate::toDateTime(value.toDouble());
        if (moment.isValid())
            return {isoDay(moment.date()), QString()};
        return empty(field, QStringLiteral("date impossible (%1 jours depuis le 30/12/1899)").arg(QString::number(value.toDouble(), 'g', 15)));
    }
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Formats are tried in order and the first valid parse wins; a date-only format still
        // yields a valid QDateTime at midnight.
        for (const QString &format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("d/M/yyyy"),
                                      QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d.M.yyyy")}) {
            const QDateTime read = QDateTime::fromString(text, format);
            if (read.isValid())
                return {isoDay(read.date()), QString()};
        }
        // Blank text is treated like a null value: no reason is given, so only a default, if any,
        // produces a note.
        if (text.isEmpty())
            return empty(field, QString());
        return empty(field, QStringLiteral("%1 n'est pas une date").arg(quoted(value.toString())));
    }
    return empty(field, QStringLiteral("%1 n'est pas une date").arg(quoted(shown(value))));
}

Converted toYesNo(const Field &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return {value.toBool() ? 1 : 0, QString()};
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        // Any non-zero number counts as yes.
        return {value.toDouble() != 0.0 ? 1 : 0, QString()};
    case QMetaType::QString: {
        // Matched after trimming and lower-casing, so " OUI " is yes; "-1" counts as yes just like
        // "1".
        static const QStringList yes{QStringLiteral("vrai"), QStringLiteral("true"), QStringLiteral("oui"),
                                     QStringLiteral("-1"), QStringLiteral("1")};
        static const QStringList no{QStringLiteral("faux"), QStringLiteral("false"), QStringLiteral("non"),
                                    QStringLiteral("0")};
        const QString text = value.toString().trimmed().toLower();
        if (yes.contains(text))
            return {1, QString()};
        if (no.contains(text))
            return {0, QString()};
        return empty(field, QStringLiteral("%1 n'est ni oui ni non").arg(quoted(value.toString())));
    }
    default:
        return empty(field, QStringLiteral("une donnée binaire n'est ni oui ni non"));
    }
}

Converted toText(const Field &field, const QVariant &value, JetType type)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return {value, QString()};
    case QMetaType::LongLong:
    case QMetaType::Int:
        return {QString::number(value.toLongLong()), QString()};
    case QMetaType::Double:
        // A DateTime column read into a text field becomes an ISO day, as a Date field would.
        if (type == JetType::DateTime) {
            const QDateTime moment = JetDate::toDateTime(value.toDouble());
            if (moment.isValid())
                return {isoDay(moment.date()), QString()};
            return empty(field, QStringLiteral("date impossible (%1 jours depuis le 30/12/1899)").arg(QString::number(value.toDouble(), 'g', 15)));
        }
        // Other doubles keep up to 15 significant digits with a dot, unlike shown(): 2.5 gives
        // "2.5".
        return {QString::number(value.toDouble(), 'g', 15), QString()};
    case QMetaType::Bool:
        return {value.toBool() ? QStringLiteral("1") : QStringLiteral("0"), QString()};
    default:
        // Anything else, such as binary data, is refused with its size in bytes in the note.
        return empty(field, QStringLiteral("une donnée binaire de %1 octets n'est pas un texte")
                                .arg(value.toByteArray().size()));
    }
}

} // namespace

int Table::field(const QString &name) const
{
    // Linear, case-insensitive match; -1 when the table has no such field.
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

const QList<Table> &all()
{
    // Built once, on the first call; the list then lives until the program ends, so references and
    // pointers into it stay valid.
    static const QList<Table> tables = build();
    return tables;
}

const Table *find(const QString &name)
{
    // Case-insensitive, first match wins; nullptr when no table has that name.
    for (const Table &table : all())
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

Converted convert(const Field &field, const QVariant &value, JetType type)
{
    // Null or invalid input: a key yields Converted{}, with no value and no note; any other field
    // goes through empty() so its default applies.
    if (!value.isValid() || value.isNull())
        return field.kind == Kind::Key ? Converted{} : empty(field, QString());
    switch (field.kind) {
    case Kind::Key:
    case Kind::Integer:
        return toInteger(field, value);
    case Kind::Number:
        return toNumber(field, value);
    case Kind::Date:
        return toDate(field, value, type);
    case Kind::YesNo:
        return toYesNo(field, value);
    case Kind::Text:
        // Text fields leave the switch and are converted by toText below; every other kind returns
        // inside the switch.
        break;
    }
    return toText(field, value, type);
}

} // namespace AccessMapping
