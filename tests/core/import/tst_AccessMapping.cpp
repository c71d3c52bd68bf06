/*
 * Tests AccessMapping::convert one value at a time. Each row names a table and field of the
 * mapping, gives a value as read from an Access file with its Jet type, and gives the value that
 * should be stored and the problem text, which is empty when the value fits. The field helper
 * finds the mapping's field by name before each conversion.
 */
#include "core/import/AccessMapping.h"

#include "support/TestMain.h"

#include <QtTest>

// Values of an Access file written as a breeding stores them: what fits is taken as it is,
// what does not is mended and said.
class tst_AccessMapping : public QObject
{
    Q_OBJECT

    static const AccessMapping::Field &field(const char *table, const char *name)
    {
        const AccessMapping::Table *found = AccessMapping::find(QString::fromLatin1(table));
        // field() returns an index that is negative when the name is missing; the assertion stops
        // on a table or field the mapping lacks.
        Q_ASSERT(found && found->field(QString::fromLatin1(name)) >= 0);
        return found->fields[found->field(QString::fromLatin1(name))];
    }

private slots:
    void values_data()
    {
        using MdbStream::JetType;
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("problem");
        // The problem defaults to empty, which means the value is taken as it is; the Jet type
        // goes into the table as an int.
        const auto row = [](const char *name, const char *table, const char *field, QVariant value, JetType type,
                            QVariant stored, const char *problem = "") {
            QTest::newRow(name) << QString::fromLatin1(table) << QString::fromLatin1(field) << value << int(type)
                                << stored << QString::fromUtf8(problem);
        };
        const QVariant null;
        row("année entière", "Identites", "anneeNaissance", qint64(2004), JetType::Integer, qint64(2004));
        // Year text is trimmed and stored as an integer, the same as a year read as a number.
        row("année en texte", "Identites", "anneeNaissance", QStringLiteral(" 2004 "), JetType::Text, qint64(2004));
        row("année illisible", "Identites", "anneeNaissance", QStringLiteral("deux mille"), JetType::Text, null,
            "« deux mille » n'est pas un nombre ; laissé vide");
        // 2.5 is rounded to 3, and the problem text writes it with a decimal comma.
        row("jour décimal", "Identites", "jourNaissance", 2.5, JetType::Double, qint64(3),
            "« 2,5 » n'est pas un nombre entier ; arrondi à 3");
        row("oui", "Identites", "vivant", true, JetType::YesNo, 1);
        row("non", "Identites", "vente", false, JetType::YesNo, 0);
        row("oui écrit", "Identites", "vente", QStringLiteral("Vrai"), JetType::Text, 1);
        // An unreadable yes/no is stored as 1 and reported.
        row("oui illisible", "Identites", "vivant", QStringLiteral("peut-être"), JetType::Text, 1,
            "« peut-être » n'est ni oui ni non ; mis à 1");
        // An empty egg count becomes 0.0, a double, and is reported.
        row("oeufs vides", "Pontes", "nombreOeuf", null, JetType::Double, 0.0, "vide ; mis à 0");
        row("oeufs en texte", "Pontes", "nombreOeuf", QStringLiteral("2,0"), JetType::Text, 2.0);
        // Dates count days from 30/12/1899, as the problem text below says; they are stored as ISO
        // date text, without the time of day.
        row("date", "Pontes", "datePonte", 38061.75, JetType::DateTime, QStringLiteral("2004-03-15"));
        row("date avant 1900", "Pontes", "datePonte", -1.25, JetType::DateTime, QStringLiteral("1899-12-29"));
        row("date vide", "Pontes", "datePonte", null, JetType::DateTime, null);
        // 1e9 days gives no possible date, so the value is left empty and reported.
        row("date impossible", "Pontes", "datePonte", 1.0e9, JetType::DateTime, null,
            "date impossible (1000000000 jours depuis le 30/12/1899) ; laissé vide");
        row("date en texte", "ResultatExpositions", "dateExpo", QStringLiteral("31/01/2004"), JetType::Text,
            QStringLiteral("2004-01-31"));
        row("date en texte impossible", "ResultatExpositions", "dateExpo", QStringLiteral("31/02/2004"),
            JetType::Text, null, "« 31/02/2004 » n'est pas une date ; laissé vide");
        // The mating year is read as a Long but stored as the text "2004".
        row("année d'accouplement en nombre", "DetailAccouplements", "Annee", qint64(2004), JetType::Long,
            QStringLiteral("2004"));
        row("texte", "Identites", "variete", QStringLiteral("é œ €"), JetType::Text, QStringLiteral("é œ €"));
        row("texte vide", "Identites", "souche", QStringLiteral(""), JetType::Text, QStringLiteral(""));
        row("binaire dans un texte", "Identites", "MemoIdentites", QByteArray("\x01\x02", 2), JetType::Ole, null,
            "une donnée binaire de 2 octets n'est pas un texte ; laissé vide");
        // An empty key stays null and is not reported.
        row("clé vide", "Identites", "refFiche", null, JetType::Long, null);
    }
    void values()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QFETCH(QVariant, stored);
        QFETCH(QString, problem);
        const AccessMapping::Converted converted = AccessMapping::convert(
            this->field(qPrintable(table), qPrintable(field)), value, MdbStream::JetType(type));
        QCOMPARE(converted.problem, problem);
        // Validity is compared first, because a null expectation needs an invalid result; the type
        // id is compared next, so 1 against 1.0 or "2004" against 2004 fails even where the values
        // might compare equal.
        QCOMPARE(converted.value.isValid(), stored.isValid());
        if (stored.isValid()) {
            QCOMPARE(converted.value.typeId(), stored.typeId());
            QCOMPARE(converted.value, stored);
        }
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_AccessMapping)
#include "tst_AccessMapping.moc"
