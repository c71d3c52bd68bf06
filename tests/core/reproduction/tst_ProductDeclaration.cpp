/*
 * Drives ProductDeclaration::declare against a BreedingFixture database and checks which Outcome
 * comes back and how far the declaration got. The saving step and the mating question are replaced
 * by lambdas that count their calls. init builds a fresh fixture with one couple of M1 and F1, an
 * aviary, a save that succeeds and no chosen mating. run builds a 2024 request and collects every
 * notice. The tests fix the order of checks: an existing product link before matings, no mating
 * that year before a missing record, and the couple lookup before saving.
 */
#include "core/reproduction/ProductDeclaration.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

using Outcome = ProductDeclaration::Outcome;

// The product declaration's steps, in order: the couple, the record saved, the product link.
class tst_ProductDeclaration : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets its own fixture, so rows from one test never reach the next; cleanup
        // drops it.
        m_fx = std::make_unique<BreedingFixture>();
        m_male = m_fx->record(QStringLiteral("M1"), 2022, QStringLiteral("Male"));
        m_female = m_fx->record(QStringLiteral("F1"), 2022, QStringLiteral("Femelle"));
        m_couple = m_fx->couple(m_male, m_female);
        m_aviary = m_fx->aviary(QStringLiteral("V1"));
        m_notices.clear();
        m_saves = 0;
        m_asked = 0;
        // Unless a test changes them, the save step succeeds and the mating question gets no
        // answer.
        m_saveResult = true;
        m_choice = std::nullopt;
    }
    void cleanup() { m_fx.reset(); }

    void oneMating()
    {
        const qint64 mating = m_fx->mating(m_couple, 2024, m_aviary, 1);
        const qint64 child = m_fx->record(QStringLiteral("P1"));
        // With a single 2024 mating, no question is asked and that mating is used directly.
        QCOMPARE(run(), Outcome::Declared);
        QCOMPARE(m_saves, 1);
        QCOMPARE(m_asked, 0);
        // Joining both references into one string checks the couple and the mating of the link in
        // a single comparison.
        QCOMPARE(m_fx->value(QStringLiteral("SELECT refCouple || '/' || refDetailAccouplement FROM EnfantsParents "
                                            "WHERE refFicheEnfant = ?"),
                             {child})
                     .toString(),
                 QStringLiteral("%1/%2").arg(m_couple).arg(mating));
    }

    void severalMatingsAsk()
    {
        m_fx->mating(m_couple, 2024, m_aviary, 1);
        const qint64 second = m_fx->mating(m_couple, 2024, m_aviary, 2);
        m_fx->record(QStringLiteral("P1"));
        // The answer picks the second of the two 2024 matings, and the stored link must name that
        // one.
        m_choice = second;
        QCOMPARE(run(), Outcome::Declared);
        QCOMPARE(m_asked, 1);
        QCOMPARE(m_fx->value(QStringLiteral("SELECT refDetailAccouplement FROM EnfantsParents")).toLongLong(), second);

        m_fx->record(QStringLiteral("P2"));
        m_choice = std::nullopt;
        // No answer and an answer of 0 both leave P2 without a link, so only P1's row exists.
        QCOMPARE(run(QStringLiteral("P2")), Outcome::MatingNotChosen);
        m_choice = 0;
        QCOMPARE(run(QStringLiteral("P2")), Outcome::MatingNotChosen);
        QCOMPARE(m_fx->count(QStringLiteral("EnfantsParents")), 1);
    }

    void noCoupleStopsBeforeSaving()
    {
        const qint64 other = m_fx->record(QStringLiteral("F2"), 2022, QStringLiteral("Femelle"));
        Q_UNUSED(other);
        ProductDeclaration::Request request = this->request();
        // F2 forms no couple with M1, so the declaration stops before the save step is ever
        // called.
        request.femaleRing = QStringLiteral("F2");
        QCOMPARE(run(request), Outcome::NoCouple);
        QCOMPARE(m_saves, 0);
    }

    void recordNotSaved()
    {
        m_fx->mating(m_couple, 2024, m_aviary, 1);
        // When the save step reports failure, no product link is written.
        m_saveResult = false;
        QCOMPARE(run(), Outcome::RecordNotSaved);
        QCOMPARE(m_fx->count(QStringLiteral("EnfantsParents")), 0);
    }

    void alreadyProductBeforeMatings()
    {
        const qint64 child = m_fx->record(QStringLiteral("P1"));
        m_fx->product(child, m_couple, 0); // no mating this year: the product check comes first
        QCOMPARE(run(), Outcome::AlreadyProduct);
    }

    void noMatingThatYearBeforeMissingRecord()
    {
        m_fx->mating(m_couple, 2023, m_aviary, 1);
        // With only a 2023 mating, the year check fails before the absent child record is looked
        // up. Once a 2024 mating exists, the missing record is the failure reported.
        QCOMPARE(run(QStringLiteral("ABSENT")), Outcome::NoMatingThatYear);
        m_fx->mating(m_couple, 2024, m_aviary, 1);
        QCOMPARE(run(QStringLiteral("ABSENT")), Outcome::RecordMissing);
    }

    void severalRecordsAndCouplesAreNoticed()
    {
        m_fx->mating(m_couple, 2024, m_aviary, 1);
        m_fx->record(QStringLiteral("P1"));
        // Two records with the same ring count as a missing record, and the duplicate is noticed.
        m_fx->record(QStringLiteral("P1"));
        QCOMPARE(run(), Outcome::RecordMissing);
        QCOMPARE(m_notices, QStringList{"Plus d'un enregistrement"});

        m_notices.clear();
        // A second M1/F1 couple makes the couple lookup ambiguous. That gives NoCouple with its
        // own notice.
        m_fx->couple(m_male, m_female);
        QCOMPARE(run(), Outcome::NoCouple);
        QCOMPARE(m_notices, QStringList{"l'enregistrement est superieur a 1 et inferieur a zero"});
    }

private:
    ProductDeclaration::Request request(const QString &child = QStringLiteral("P1")) const
    {
        // Male ring, female ring, child ring and year, in the order of Request's fields.
        return {QStringLiteral("M1"), QStringLiteral("F1"), child, QStringLiteral("2024")};
    }
    Outcome run(const QString &child = QStringLiteral("P1")) { return run(request(child)); }
    Outcome run(const ProductDeclaration::Request &request)
    {
        ProductDeclaration declaration(m_fx->session().records(), m_fx->session().couples(),
                                       [this](const QString &n) { m_notices << n; });
        return declaration.declare(
            request,
            [this] {
                ++m_saves;
                return m_saveResult;
            },
            [this](qint64 couple, const QString &year) {
                ++m_asked;
                // On failure QCOMPARE expands to a bare return, which only compiles in a void
                // function. The checks therefore sit in an immediately called void lambda, and the
                // callback still returns m_choice.
                [&] {
                    QCOMPARE(couple, m_couple);
                    QCOMPARE(year, QStringLiteral("2024"));
                }();
                return m_choice;
            });
    }

    std::unique_ptr<BreedingFixture> m_fx;
    // References of the rows init creates, used by the tests and the question callback.
    qint64 m_male = 0, m_female = 0, m_couple = 0, m_aviary = 0;
    QStringList m_notices;
    int m_saves = 0;
    int m_asked = 0;
    bool m_saveResult = true;
    std::optional<qint64> m_choice;
};

NIDAREL_TEST_MAIN(tst_ProductDeclaration)
#include "tst_ProductDeclaration.moc"
