// Genealogy: trial matings, the family checks, a pedigree and a male's descendants.
#include "BenchCases.h"
#include "core/common/SqlDialect.h"
#include "core/genealogy/InbreedingStore.h"
#include "core/genealogy/Pedigree.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmGenerations.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>

namespace {

// --- Trial matings: a male of the latest season against every living, unsold female ----------

// The male of the latest season with a mating, so that his ancestry goes back many seasons.
qint64 proposalMale()
{
    QSqlQuery query(bench->raw);
    query.exec(QStringLiteral("SELECT i.refFiche FROM Identites i INNER JOIN EnfantsParents ep "
                              "ON ep.refFicheEnfant = i.refFiche WHERE i.sexe = 'Male' AND i.vivant = 1 "
                              "ORDER BY i.anneeNaissance DESC, i.refFiche LIMIT 1"));
    return query.next() ? query.value(0).toLongLong() : 0;
}

void proposalsScreen(benchmark::State &state)
{
    const qint64 male = proposalMale();
    qsizetype candidates = 0;
    for (auto _ : state)
        candidates = bench->session->inbreeding().candidates(male, QStringLiteral("Femelle")).size();
    state.counters["candidates"] = double(candidates);
    if (candidates == 0)
        state.SkipWithError("aucune femelle");
}

// What the screen reads to rank the females: each of them with her characteristic values, the
// points of those values, and the parent links behind the coefficients shown, the male's and
// every female's together, one generation at a time over the nine generations above the parents.
void proposalsRaw(benchmark::State &state)
{
    const qint64 male = proposalMale();
    for (auto _ : state) {
        QSqlQuery females(bench->raw);
        females.setForwardOnly(SqlDialect::of(bench->raw).readsRowByRow());
        females.exec(QStringLiteral("SELECT i.refFiche, i.numeroBague, i.variete, i.souche, l.* FROM Identites i "
                                    "LEFT JOIN Liaisons l ON l.refFicheLiaison = i.refFiche WHERE i.sexe = 'Femelle' "
                                    "AND i.vivant = 1 AND COALESCE(i.vente, 0) = 0 AND COALESCE(i.consomation, 0) = 0"));
        QList<qint64> generation{male};
        QSet<qint64> asked{male};
        const int columns = females.record().count();
        while (females.next()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(females.value(c));
            if (const qint64 key = females.value(0).toLongLong(); !asked.contains(key)) {
                asked.insert(key);
                generation << key;
            }
        }
        bench->fetch(QStringLiteral("SELECT refCaracteristique, indexLabel, nomCaracteristique, valeurDuPoint "
                                    "FROM Caracteristiques"));
        ancestryRead(generation, Kinship::kDefaultGenerations - 1, asked);
    }
}

// --- The family checks over the whole breeding ------------------------------------------------

void pedigreeChecksScreen(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench->session->pedigreeChecks().run());
}

// What the checks read: every product link with its couple's birds and the three births
// compared, and every couple with the sexes of its birds.
void pedigreeChecksRaw(benchmark::State &state)
{
    for (auto _ : state) {
        bench->fetch(QStringLiteral("SELECT ep.refFicheEnfant, c.refMale, c.refFemelle, i.anneeNaissance, "
                                    "i.moisNaissance, i.jourNaissance, m.anneeNaissance, m.moisNaissance, "
                                    "m.jourNaissance, f.anneeNaissance, f.moisNaissance, f.jourNaissance "
                                    "FROM EnfantsParents ep "
                                    "INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                    "LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                    "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                    "LEFT JOIN Identites f ON f.refFiche = c.refFemelle"));
        bench->fetch(QStringLiteral("SELECT c.refMale, c.refFemelle, m.sexe, f.sexe FROM Couples c "
                                    "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                    "LEFT JOIN Identites f ON f.refFiche = c.refFemelle"));
    }
}

// --- Pedigree and descendants -------------------------------------------------------------------

// The newest bird with a great-grandfather on its father's father's side, and the tree
// position of that ancestor (7). A breeding of too few seasons gives its deepest bird: the
// grandfather (3) or the father (1).
std::pair<QString, int> fourthGeneration()
{
    const QString chain[] = {QStringLiteral("JOIN EnfantsParents e1 ON e1.refFicheEnfant = i.refFiche "
                                            "JOIN Couples c1 ON c1.refCouple = e1.refCouple "),
                             QStringLiteral("JOIN EnfantsParents e2 ON e2.refFicheEnfant = c1.refMale "
                                            "JOIN Couples c2 ON c2.refCouple = e2.refCouple "),
                             QStringLiteral("JOIN EnfantsParents e3 ON e3.refFicheEnfant = c2.refMale ")};
    const int positions[] = {1, 3, 7};
    for (int depth = 3; depth >= 1; --depth) {
        QString joins;
        for (int g = 0; g < depth; ++g)
            joins += chain[g];
        const QString ring =
            bench
                ->scalar(QStringLiteral("SELECT i.numeroBague FROM Identites i ") + joins +
                         QStringLiteral("ORDER BY i.refFiche DESC LIMIT 1"))
                .toString();
        if (!ring.isEmpty())
            return {ring, positions[depth - 1]};
    }
    return {};
}

void pedigreeScreen(benchmark::State &state)
{
    const auto [ring, deepest] = fourthGeneration();
    if (ring.isEmpty())
        return state.SkipWithError("aucun oiseau avec des parents");
    bench->navigator->openAncestry(QString());
    auto *screen = bench->navigator->find<frmAscendance>();
    QCoreApplication::processEvents();
    auto *ancestor = screen->findChild<QPushButton *>(QStringLiteral("LblBague(%1)").arg(deepest));
    for (auto _ : state) {
        screen->chercher(ring);
        QCoreApplication::processEvents();
        if (!ancestor || ancestor->text().isEmpty()) {
            state.SkipWithError("l'ancêtre le plus lointain ne s'affiche pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

// What the screen reads to show the tree and the coefficient under it: the record; the links of
// three generations with what the tree shows of each parent and how many records share its ring
// number; then, keys only, the links of the generations behind, up to the ten generations of the
// coefficient (the first of them gives the hands beside the great-grandparents); and the rings
// of the common ancestors the coefficient names. Each bird's links are read once.
void pedigreeRaw(benchmark::State &state)
{
    const QString ring = fourthGeneration().first;
    const qint64 bird =
        bench->scalar(QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = ?"), {ring}).toLongLong();
    QVariantList commonAncestors;
    for (const Inbreeding::CommonAncestor &ancestor : bench->session->inbreeding().ofRecord(bird).commonAncestors)
        commonAncestors << ancestor.refFiche;
    const QString parent = QStringLiteral("%1.refFiche, %1.numeroBague, %1.variete, %1.anneeNaissance, %1.souche, "
                                          "(SELECT COUNT(*) FROM Identites s WHERE s.numeroBague = %1.numeroBague)");
    const QString links = QStringLiteral(" FROM EnfantsParents ep INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                         "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                         "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                         "WHERE ep.refFicheEnfant IN (%1)");
    const QString named = QStringLiteral("SELECT ep.refFicheEnfant, ") + parent.arg(QStringLiteral("m")) +
                          QStringLiteral(", ") + parent.arg(QStringLiteral("f")) + links;
    const QString keys = QStringLiteral("SELECT ep.refFicheEnfant, m.refFiche, f.refFiche") + links;
    for (auto _ : state) {
        bench->fetch(QStringLiteral("SELECT refFiche, numeroBague, variete, anneeNaissance, souche FROM Identites "
                                    "WHERE numeroBague = ? ORDER BY refFiche"),
                     {ring});
        QList<qint64> generation{bird};
        QSet<qint64> asked{bird};
        for (int g = 0; g < Kinship::kDefaultGenerations && !generation.isEmpty(); ++g) {
            const bool withNames = g < Pedigree::kGenerations - 1;
            generation = parentsRead(withNames ? named : keys, generation, withNames ? 13 : 3, asked);
        }
        if (!commonAncestors.isEmpty())
            bench->fetch(QStringLiteral("SELECT refFiche, numeroBague FROM Identites WHERE refFiche IN (%1)")
                             .arg(QStringList(commonAncestors.size(), QStringLiteral("?")).join(u',')),
                         commonAncestors);
    }
}

// The male with the most matings.
QString busyMale()
{
    return bench
        ->scalar(QStringLiteral("SELECT m.numeroBague FROM Couples c JOIN DetailAccouplements d ON d.refCouple = "
                                "c.refCouple JOIN Identites m ON m.refFiche = c.refMale "
                                "GROUP BY c.refMale, m.numeroBague ORDER BY count(*) DESC, c.refMale LIMIT 1"))
        .toString();
}

// The generations window opened on him, as the record screen's "Descendance" opens it.
void descendantsScreen(benchmark::State &state)
{
    const QString ring = busyMale();
    int matings = 0;
    for (auto _ : state) {
        frmGenerations screen(*bench->session, bench->mdi.get());
        screen.chercher(ring);
        screen.show();
        QCoreApplication::processEvents();
        state.PauseTiming();
        matings = screen.findChild<QTableView *>(QStringLiteral("MflxAccouplementCouples"))->model()->rowCount();
        state.ResumeTiming();
    }
    state.counters["accouplements"] = matings;
    if (matings == 0)
        state.SkipWithError("aucun accouplement");
    bench->silent(state);
}

void descendantsRaw(benchmark::State &state)
{
    const QString ring = busyMale();
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT c.refCouple, d.refLiaisonCouple, m.numeroBague, f.numeroBague, "
                                    "d.jourAccouplement, d.moisAccouplement, d.Annee, v.nomVoliere, d.numeroCase "
                                    "FROM Couples c INNER JOIN Identites m ON m.refFiche = c.refMale "
                                    "INNER JOIN Identites f ON f.refFiche = c.refFemelle "
                                    "INNER JOIN DetailAccouplements d ON d.refCouple = c.refCouple "
                                    "INNER JOIN Volieres v ON v.refVoliere = d.refVoliere "
                                    "WHERE c.refCouple IN (SELECT refCouple FROM Couples WHERE refMale IN "
                                    "(SELECT refFiche FROM Identites WHERE numeroBague = ?) "
                                    "UNION SELECT refCouple FROM Couples WHERE refFemelle IN "
                                    "(SELECT refFiche FROM Identites WHERE numeroBague = ?)) "
                                    "ORDER BY d.refLiaisonCouple"),
                     {ring, ring});
}

} // namespace

QList<BenchCase> genealogyCases()
{
    return {
        {"propositions/ecran", proposalsScreen},
        {"propositions/brut", proposalsRaw},
        {"verification/ecran", pedigreeChecksScreen},
        {"verification/brut", pedigreeChecksRaw},
        {"pedigree/ecran", pedigreeScreen},
        {"pedigree/brut", pedigreeRaw},
        {"descendance/ecran", descendantsScreen},
        {"descendance/brut", descendantsRaw},
    };
}

QList<Operation> genealogyRows()
{
    return {
        {QStringLiteral("Propositions d'accouplements : un mâle contre les femelles vivantes"),
         QStringLiteral("propositions/ecran"), QStringLiteral("propositions/brut"), 150, 0},
        {QStringLiteral("Vérification de la généalogie"), QStringLiteral("verification/ecran"),
         QStringLiteral("verification/brut"), 150, 0},
        {QStringLiteral("Pedigree d'un oiseau de quatrième génération"), QStringLiteral("pedigree/ecran"),
         QStringLiteral("pedigree/brut"), kRefreshMs, 3},
        {QStringLiteral("Descendance d'un mâle très utilisé"), QStringLiteral("descendance/ecran"),
         QStringLiteral("descendance/brut"), kOpeningMs, 0},
    };
}
