#pragma once

#include "support/TestEnvironment.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariant>

// A real breeding file (Pigeons / Cauchois by default) with one-line writers for the rows
// tests need. Rows are written straight into the tables, as the program stores them (dates as
// ISO text, flags as 0/1), so a test states only what matters to it.
class BreedingFixture
{
public:
    explicit BreedingFixture(const QString &type = QStringLiteral("Pigeons"),
                             const QString &breed = QStringLiteral("Cauchois"));

    TestEnvironment env;

    QSqlDatabase db() const;
    Session &session() { return env.session; }

    // Identites (with its Liaisons row, as the program creates one). sex: "Male", "Femelle" or "".
    qint64 record(const QString &ring, int year = 2024, const QString &sex = QString());
    qint64 aviary(const QString &name, int boxes = 10);
    qint64 couple(qint64 male, qint64 female);
    // A mating of a couple in an aviary box for a year (kept as text, as stored).
    qint64 mating(qint64 couple, int year, qint64 aviary, int box, int day = 0, int month = 0);
    // A product link: the record comes from that couple's mating.
    qint64 product(qint64 record, qint64 couple, qint64 mating);
    // The record is the product of a new couple (male, female) through its mating of 2023, in
    // the first aviary (made when there is none).
    void parents(qint64 record, qint64 male, qint64 female);
    qint64 laying(qint64 mating, const QDate &date, int eggs = 2, bool validated = false);
    // The breeding's delay from laying to hatching (Params; the template's is 18 days).
    void hatchingDelay(int days);
    qint64 care(const QString &name, const QString &periodicity = QStringLiteral("J21"), bool remind = true);
    qint64 treatment(qint64 care, qint64 record, const QDate &start, const QString &periodicity = QStringLiteral("J21"),
                     bool remind = true);
    qint64 collectiveTreatment(qint64 care, qint64 aviary, const QDate &start,
                               const QString &periodicity = QStringLiteral("J21"), bool remind = true);
    qint64 showResult(qint64 record, const QString &show, const QString &prize, double points, const QDate &date);

    // A small season of every kind of row the screens show, for tests that open many screens
    // with data: FR-1 (male, "Rouge", "Lignée A", born 4/5/2022) and FR-2 (female, "Bleu",
    // "Lignée B"), brother and sister from FR-10 x FR-11, mated in 2024 in box 3 of the aviary
    // "Volière d'été" with a laying of 1 March 2024 and their product FR-3 (so inbred, with
    // common ancestors); the care "Vermifuge" given to FR-1 and to the aviary from 1 March 2024;
    // a show result of FR-1; the saved search "Les mâles".
    struct Season
    {
        qint64 male, female, product, aviary, couple, mating, laying, care;
    };
    Season season();

    // Reading back.
    int count(const QString &table) const;
    QVariant value(const QString &statement, const QVariantList &values = {}) const;
    // The first row's values joined by separator, a decimal number with one decimal ("3.0"),
    // the same whatever the engine prints numbers like.
    QString fields(const QString &statement, const QVariantList &values = {}, QChar separator = u'|') const;

    // Makes every write of that kind ("INSERT", "UPDATE", "DELETE") on a table fail, as a full
    // or failing disk would, to see that a store keeps nothing of a half-done group of writes.
    void refuseWrites(const QString &table, const QString &kind);
    // After rows were written with keys of their own: new keys follow the largest.
    void keysFollowRows(const QString &table, const QString &keyColumn);
};
