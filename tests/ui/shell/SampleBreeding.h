#pragma once

#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/TestHub.h"

// One breeding for every export and printout: a pedigree (P x M, their products B and S, and
// X;1 born before its parents), the couple B x S mated in 2024 with two products and a laying
// to hatch, treatments, a show result, characteristic values; texts with quotes, ";" and a
// leading "=".
struct SampleBreeding
{
    BreedingFixture f;
    TestHub hub{f.session()};
    qint64 aviary = f.aviary(QStringLiteral("Volière d'été"), 6);
    qint64 p = f.record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
    qint64 m = f.record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
    qint64 b = f.record(QStringLiteral("B"), 2020, QStringLiteral("Male"));
    qint64 s = f.record(QStringLiteral("S"), 2020, QStringLiteral("Femelle"));
    qint64 o = f.record(QStringLiteral("O"), 2020, QStringLiteral("Femelle"));
    qint64 late = f.record(QStringLiteral("X;1"), 2016, QStringLiteral("Male"));
    qint64 pm = f.couple(p, m);
    qint64 pmMating = f.mating(pm, 2019, aviary, 1, 10, 4);
    qint64 bs = f.couple(b, s);
    qint64 bsMating = f.mating(bs, 2024, aviary, 2, 5, 3);
    qint64 quoted = f.record(QStringLiteral("FR\"24"), 2024, QStringLiteral("Male"));
    qint64 second = f.record(QStringLiteral("FR-24-2"), 2024, QStringLiteral("Femelle"));

    SampleBreeding()
    {
        for (qint64 product : {b, s, late})
            f.product(product, pm, pmMating);
        for (qint64 product : {quoted, second})
            f.product(product, bs, bsMating);
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET variete = 'Bleu', souche = 'Dubois; fils', "
                                        "jourNaissance = 4, moisNaissance = 5"));
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET variete = 'Rouge écaillé' WHERE refFiche = ?"), {o});
        Sql::run(f.db(), QStringLiteral("UPDATE Liaisons SET Car1 = 'Bon', Car2 = 'Très \"fin\"'"));
        Sql::run(f.db(), QStringLiteral("UPDATE Liaisons SET Car1 = 'Moyen' WHERE refFicheLiaison = ?"), {s});
        f.laying(bsMating, QDate(2024, 3, 1), 2);  // hatches on the 19th
        f.laying(pmMating, QDate(2024, 2, 26), 3); // due today
        const qint64 wormer = f.care(QStringLiteral("Vermifuge"), QStringLiteral("J7"));
        f.treatment(wormer, b, QDate(2024, 3, 2), QStringLiteral("J7"));
        f.collectiveTreatment(wormer, aviary, QDate(2024, 3, 1), QStringLiteral("M1"));
        const qint64 result =
            f.showResult(b, QStringLiteral("Paris"), QStringLiteral("1er Prix"), 2.5, QDate(2024, 2, 10));
        Sql::run(f.db(),
                 QStringLiteral("UPDATE ResultatExpositions SET refChampionatDe = 'National', "
                                "commentaires = '=1+1; très \"beau\"' WHERE refResultat = ?"),
                 {result});
    }
};
