// Genealogy: trial matings, the family checks, a pedigree and a male's descendants.
#include "BenchCases.h"
#include "core/common/SqlDialect.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmGenerations.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSqlQuery>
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

void proposalsRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT i.refFiche, i.numeroBague, i.variete, i.souche, l.* FROM Identites i "
                                    "LEFT JOIN Liaisons l ON l.refFicheLiaison = i.refFiche WHERE i.sexe = 'Femelle' "
                                    "AND i.vivant = 1 AND COALESCE(i.vente, 0) = 0 AND COALESCE(i.consomation, 0) = 0"));
}

// --- The family checks over the whole breeding ------------------------------------------------

void pedigreeChecksScreen(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bench->session->pedigreeChecks().run());
}

void pedigreeChecksRaw(benchmark::State &state)
{
    for (auto _ : state)
        bench->fetch(QStringLiteral("SELECT ep.refFicheEnfant, c.refMale, c.refFemelle, i.anneeNaissance, "
                                    "m.anneeNaissance, f.anneeNaissance FROM EnfantsParents ep "
                                    "INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                    "LEFT JOIN Identites i ON i.refFiche = ep.refFicheEnfant "
                                    "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                    "LEFT JOIN Identites f ON f.refFiche = c.refFemelle"));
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

void pedigreeRaw(benchmark::State &state)
{
    const QString ring = fourthGeneration().first;
    const QString parents =
        QStringLiteral("SELECT ep.refFicheEnfant, m.refFiche, m.numeroBague, m.variete, m.anneeNaissance, m.souche, "
                       "f.refFiche, f.numeroBague, f.variete, f.anneeNaissance, f.souche "
                       "FROM EnfantsParents ep INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                       "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                       "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                       "WHERE ep.refFicheEnfant IN (%1) ORDER BY ep.refEnfantParent");
    for (auto _ : state) {
        QVariantList generation{
            bench->scalar(QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = ?"), {ring})};
        bench->fetch(QStringLiteral("SELECT refFiche, numeroBague, variete, anneeNaissance, souche FROM Identites "
                                    "WHERE numeroBague = ? ORDER BY refFiche"),
                     {ring});
        for (int g = 0; g < 3 && !generation.isEmpty(); ++g) {
            QSqlQuery query(bench->raw);
            query.setForwardOnly(SqlDialect::of(bench->raw).readsRowByRow());
            query.prepare(parents.arg(QStringList(generation.size(), QStringLiteral("?")).join(u',')));
            for (qsizetype i = 0; i < generation.size(); ++i)
                query.bindValue(int(i), generation[i]);
            query.exec();
            QVariantList next;
            while (query.next()) {
                for (int c = 0; c < 11; ++c)
                    benchmark::DoNotOptimize(query.value(c));
                for (int c : {1, 6})
                    if (!query.value(c).isNull())
                        next << query.value(c);
            }
            generation = next;
        }
        if (!generation.isEmpty())
            bench->fetch(QStringLiteral("SELECT ep.refFicheEnfant, COUNT(*) FROM EnfantsParents ep INNER JOIN Couples "
                                        "c ON c.refCouple = ep.refCouple WHERE ep.refFicheEnfant IN (%1) "
                                        "GROUP BY ep.refFicheEnfant")
                             .arg(QStringList(generation.size(), QStringLiteral("?")).join(u',')),
                         generation);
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
                                    "WHERE c.refMale IN (SELECT refFiche FROM Identites WHERE numeroBague = ?) "
                                    "OR c.refFemelle IN (SELECT refFiche FROM Identites WHERE numeroBague = ?) "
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
         QStringLiteral("propositions/ecran"), QStringLiteral("propositions/brut"), 1000, 0},
        {QStringLiteral("Vérification de la généalogie"), QStringLiteral("verification/ecran"),
         QStringLiteral("verification/brut"), 2000, 0},
        {QStringLiteral("Pedigree d'un oiseau de quatrième génération"), QStringLiteral("pedigree/ecran"),
         QStringLiteral("pedigree/brut"), kRefreshMs, 3},
        {QStringLiteral("Descendance d'un mâle très utilisé"), QStringLiteral("descendance/ecran"),
         QStringLiteral("descendance/brut"), kOpeningMs, 0},
    };
}
