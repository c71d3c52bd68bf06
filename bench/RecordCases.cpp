// The record screen: its opening on the busiest year and the next record.
#include "BenchCases.h"
#include "core/genealogy/InbreedingStore.h"
#include "core/preferences/NameList.h"
#include "ui/common/AfterPaint.h"
#include "ui/records/frmModifFiche.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QSqlQuery>

namespace {

// --- The record screen ------------------------------------------------------------------------

const QString kRecordColumns = QStringLiteral(
    "refFiche, numeroBague, sexe, variete, souche, photographie, jourNaissance, moisNaissance, anneeNaissance, "
    "vivant, vente, consomation, refPharmacie, MemoIdentites");

// Stops a case's clock when the work a screen leaves for after its paint comes up: a screen is
// timed to the end of its first paint, as the navigations are, and what fills in after it (the
// record's coefficient) is not counted.
class UntilAfterPaint : public QObject
{
public:
    explicit UntilAfterPaint(benchmark::State &state) : m_state(state) { qApp->installEventFilter(this); }
    // From now on, the clock stops at the first work after the paint.
    void arm() { m_armed = true; }
    // The clock stopped, there or now.
    void stopped()
    {
        if (m_armed)
            m_state.PauseTiming();
        m_armed = false;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (m_armed && event->type() == AfterPaint::eventType()) {
            m_state.PauseTiming();
            m_armed = false;
        }
        return false;
    }

private:
    benchmark::State &m_state;
    bool m_armed = false;
};

void recordOpeningScreen(benchmark::State &state)
{
    const int expected =
        bench->scalar(QStringLiteral("SELECT count(*) FROM Identites WHERE anneeNaissance = ?"), {bench->year}).toInt();
    UntilAfterPaint untilAfterPaint(state);
    for (auto _ : state) {
        untilAfterPaint.arm();
        auto *screen = bench->navigator->open<frmModifFiche>();
        QCoreApplication::processEvents();
        untilAfterPaint.stopped();
        const bool right = screen->keys().size() == expected;
        closeScreen(screen);
        state.ResumeTiming();
        if (!right) {
            state.SkipWithError("la fiche ne s'ouvre pas sur l'année la plus remplie");
            return;
        }
    }
    bench->silent(state);
}

void recordOpeningRaw(benchmark::State &state)
{
    for (auto _ : state) {
        bench->fetch(QStringLiteral("SELECT refCaracteristique, indexLabel, nomCaracteristique, valeurDuPoint "
                                    "FROM Caracteristiques ORDER BY refCaracteristique"));
        bench->fetch(QStringLiteral("SELECT nomSouche FROM Souches"));
        bench->fetch(QStringLiteral("SELECT nomVariete FROM Varietes"));
        bench->fetch(
            QStringLiteral("SELECT %1 FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche").arg(kRecordColumns),
            {bench->year});
        bench->fetch(kValues, {bench->scalar(QStringLiteral("SELECT min(refFiche) FROM Identites WHERE "
                                                            "anneeNaissance = ?"),
                                             {bench->year})});
    }
}

// The core's share of the opening (shown in the benchmark's output, not in the table): the
// stores reading what the screen shows, without any widget.
void recordOpeningStores(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench->session->lists().catalog());
        benchmark::DoNotOptimize(bench->session->lists().names(NameList::strains()));
        benchmark::DoNotOptimize(bench->session->lists().names(NameList::varieties()));
        const QList<Record> rows = bench->session->records().recordsOfYear(bench->year, false);
        benchmark::DoNotOptimize(bench->session->records().values(rows.first().refFiche));
    }
}

void recordNextScreen(benchmark::State &state)
{
    auto *screen = bench->navigator->open<frmModifFiche>();
    QCoreApplication::processEvents();
    auto *next = screen->findChild<QPushButton *>(QStringLiteral("monMenu(11)"));
    if (!next || screen->keys().isEmpty()) {
        state.SkipWithError("pas de fiche à parcourir");
        return;
    }
    for (auto _ : state) {
        if (screen->position() + 1 >= screen->keys().size()) {
            state.PauseTiming();
            screen->RemplitChamps(bench->session->records().recordsOfYear(bench->year));
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        const int before = screen->position();
        next->click();
        QCoreApplication::processEvents(); // the values, points, chart and photo, painted
        if (screen->position() != before + 1) {
            state.SkipWithError("la fiche suivante ne vient pas");
            break;
        }
    }
    bench->silent(state);
    closeScreen(screen);
}

// The next record's row and values, the parent links behind its coefficient (ten generations) and
// the rings of the common ancestors the coefficient names, as the screen reads them once painted.
void recordNextRaw(benchmark::State &state)
{
    QHash<qint64, QVariantList> commonAncestors; // of each record met, told by the stores once
    QList<qint64> refs;
    QSqlQuery query(bench->raw);
    query.prepare(QStringLiteral("SELECT refFiche FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche"));
    query.addBindValue(bench->year);
    query.exec();
    while (query.next())
        refs << query.value(0).toLongLong();
    qsizetype i = 0;
    for (auto _ : state) {
        const qint64 ref = refs[++i % refs.size()];
        if (!commonAncestors.contains(ref)) {
            state.PauseTiming();
            QVariantList &rings = commonAncestors[ref];
            for (const Inbreeding::CommonAncestor &a : bench->session->inbreeding().ofRecord(ref).commonAncestors)
                rings << a.refFiche;
            state.ResumeTiming();
        }
        bench->fetch(QStringLiteral("SELECT %1 FROM Identites WHERE refFiche = ?").arg(kRecordColumns), {ref});
        bench->fetch(kValues, {ref});
        QSet<qint64> asked{ref};
        ancestryRead({ref}, Kinship::kDefaultGenerations, asked);
        if (const QVariantList &rings = commonAncestors[ref]; !rings.isEmpty())
            bench->fetch(QStringLiteral("SELECT refFiche, numeroBague FROM Identites WHERE refFiche IN (%1)")
                             .arg(QStringList(rings.size(), QStringLiteral("?")).join(u',')),
                         rings);
    }
}

} // namespace

QList<BenchCase> recordCases()
{
    return {
        {"fiche_ouverture/ecran", recordOpeningScreen},
        {"fiche_ouverture/brut", recordOpeningRaw},
        {"fiche_ouverture/magasins", recordOpeningStores},
        {"fiche_suivante/ecran", recordNextScreen},
        {"fiche_suivante/brut", recordNextRaw},
    };
}

QList<Operation> recordRows()
{
    return {
        {QStringLiteral("Fiches : ouverture sur l'année la plus remplie"), QStringLiteral("fiche_ouverture/ecran"),
         QStringLiteral("fiche_ouverture/brut"), kOpeningMs, 3},
        {QStringLiteral("Fiches : fiche suivante"), QStringLiteral("fiche_suivante/ecran"),
         QStringLiteral("fiche_suivante/brut"), kRefreshMs, 3},
    };
}

QList<Navigation> recordNavigations()
{
    const auto open = openShown<frmModifFiche>;
    const auto close = [](QWidget *screen) { closeScreen(screen); };
    return {
        {QStringLiteral("Fiches : fiche suivante"), open,
         [](QWidget *w, int) {
             auto *screen = static_cast<frmModifFiche *>(w);
             // Forward through the busiest year; back from its last record.
             const int button = screen->position() + 1 < screen->keys().size() ? 11 : 10;
             screen->findChild<QPushButton *>(QStringLiteral("monMenu(%1)").arg(button))->click();
         },
         close},
        {QStringLiteral("Fiches : changement d'année"), open,
         [](QWidget *screen, int i) {
             auto *years = screen->findChild<QComboBox *>(QStringLiteral("CmbAnneeEnCour"));
             const int index = years->findText(QString::number(bench->year - i % 2));
             years->setCurrentIndex(index);
             emit years->activated(index); // as a choice in the list
         },
         close},
    };
}
