/*
 * Tests the screen that lists the products of a couple, of its male or of its female, driving it
 * as a user would. Each test builds a Fixture with one male paired with three females. The first
 * couple has three products, the second has one, and the third has none. CoupleHub answers the
 * couple selection that menu entry monMenu(0) asks for, and then the tests read the product grid
 * and the count label. The option buttons switch the grid between the couple's products and all
 * products of either parent. A timing test fills a large database and times only the grid fill.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/statistics/frmComplementaire.h"

#include "support/TestMain.h"
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

namespace {

// The couple selection answers with a chosen couple, as the user would.
class CoupleHub : public TestHub
{
public:
    using TestHub::TestHub;
    // An empty optional acts as a cancelled selection; noSuchCouple resets it and expects nothing
    // to change.
    std::optional<CoupleChoice> answer;
    int asked = 0;
    std::optional<CoupleChoice> selectCouple() override
    {
        // Counted so a test can check that one menu click asks exactly once.
        ++asked;
        return answer;
    }
};

// A male with products from two females; the second couple has none of its own values.
struct Fixture : BreedingFixture
{
    CoupleHub hub{session()};
    // The quote in this ring checks that lookups work on rings containing an apostrophe.
    qint64 male = record("M'1", 2020, "Male");
    qint64 female = record("F-1", 2020, "Femelle");
    qint64 other = record("F-2", 2020, "Femelle");
    qint64 lonely = record("F-3", 2020, "Femelle");

    Fixture()
    {
        // Only the male gets a variety and a birth day, so the male labels later read "Bleu" and
        // "4".
        Sql::run(db(), "UPDATE Identites SET variete = 'Bleu', jourNaissance = 4 WHERE refFiche = ?", {male});
        const qint64 first = couple(male, female);
        const qint64 second = couple(male, other);
        // This couple gets no mating or product and gives the empty-couple case.
        couple(male, lonely);
        const qint64 aviaryRef = aviary("A");
        for (int n = 0; n < 3; ++n) {
            // n % 2 alternates the sex: P-0 Femelle, P-1 Male, P-2 Femelle, so grid row 1 reads
            // "Male".
            const qint64 young = record(QStringLiteral("P-%1").arg(n), 2021, n % 2 ? "Male" : "Femelle");
            // Car1 becomes V0, V1, V2; grid row 1, column 3 reads "V1", and column 4 stays empty
            // because Car2 is never set.
            Sql::run(db(), "UPDATE Liaisons SET Car1 = ? WHERE refFicheLiaison = ?",
                     {QStringLiteral("V%1").arg(n), young});
            product(young, first, mating(first, 2021, aviaryRef, 1));
        }
        // Q-1 belongs to the second couple, so it shows among the male's products (4) but not
        // among F-1's (3).
        product(record("Q-1", 2022), second, mating(second, 2022, aviaryRef, 2));
    }
    void choose(const QString &maleRing, const QString &femaleRing)
    {
        CoupleChoice choice;
        choice.maleRing = maleRing;
        choice.femaleRing = femaleRing;
        hub.answer = choice;
    }
};

// An empty grid still has one blank row, which is why the empty cases compare against {""}.
QStringList column0(QWidget *screen)
{
    const QAbstractItemModel *model = child<QTableView>(screen, "GrilleProduits")->model();
    QStringList rings;
    for (int r = 0; r < model->rowCount(); ++r)
        rings << model->index(r, 0).data().toString();
    return rings;
}

} // namespace

class tst_frmComplementaire : public QObject
{
    Q_OBJECT

private slots:
    void coupleMaleAndFemaleProducts()
    {
        Fixture f;
        frmComplementaire screen(f.session());
        // Options before any couple change only the title and the count.
        child<QRadioButton>(&screen, "optMale")->click();
        // Before any couple is chosen, the option changes the title but the grid stays empty.
        QCOMPARE(text(&screen, "lblTitreCdr(2)"), QStringLiteral("Produit(s) De la fiche male"));
        QCOMPARE(column0(&screen), QStringList{""});

        f.choose("M'1", "F-1");
        // Choosing a couple resets the options to optTout and fills the male and female labels
        // from the records.
        click(&screen, "monMenu(0)");
        QCOMPARE(f.hub.asked, 1);
        QVERIFY(child<QRadioButton>(&screen, "optTout")->isChecked());
        QCOMPARE(text(&screen, "lblBagueMale"), QStringLiteral("M'1"));
        QCOMPARE(text(&screen, "lblVarieteMale"), QStringLiteral("Bleu"));
        QCOMPARE(text(&screen, "lblJourMale"), QStringLiteral("4"));
        QCOMPARE(text(&screen, "lblBagueFemelle"), QStringLiteral("F-1"));
        QCOMPARE(column0(&screen), (QStringList{"P-0", "P-1", "P-2"}));
        QCOMPARE(text(&screen, "TXTNbProduits"), QStringLiteral("3"));
        const QAbstractItemModel *model = child<QTableView>(&screen, "GrilleProduits")->model();
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("Male"));
        QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("V1"));
        QCOMPARE(model->index(1, 4).data().toString(), QString());

        child<QRadioButton>(&screen, "optMale")->click();
        // optMale lists the male's products across all his couples: P-0 to P-2 plus Q-1.
        QCOMPARE(column0(&screen), (QStringList{"P-0", "P-1", "P-2", "Q-1"}));
        QCOMPARE(text(&screen, "TXTNbProduits"), QStringLiteral("4"));
        child<QRadioButton>(&screen, "optFemelle")->click();
        QCOMPARE(text(&screen, "TXTNbProduits"), QStringLiteral("3"));

        // A couple without products: one empty row, a count of 0.
        f.choose("M'1", "F-3");
        click(&screen, "monMenu(0)");
        QCOMPARE(column0(&screen), QStringList{""});
        QCOMPARE(text(&screen, "TXTNbProduits"), QStringLiteral("0"));
        // A couple without products leaves the prompter silent, so no message is shown.
        QVERIFY(f.env.prompter.texts().isEmpty());
    }

    void noSuchCouple()
    {
        Fixture f;
        frmComplementaire screen(f.session());
        f.choose("M'1", "F-1");
        click(&screen, "monMenu(0)");
        // One bird of a couple deleted: no couple any more, the current one stays.
        Sql::run(f.db(), "DELETE FROM Identites WHERE refFiche = ?", {f.other});
        f.choose("M'1", "F-2");
        click(&screen, "monMenu(0)");
        // The grid keeps the previous couple's three products after the message.
        QCOMPARE(f.env.prompter.texts(), QStringList{"pas de couple "});
        QCOMPARE(column0(&screen), (QStringList{"P-0", "P-1", "P-2"}));
        // Cancelled: nothing changes.
        f.hub.answer.reset();
        click(&screen, "monMenu(0)");
        QCOMPARE(f.env.prompter.texts().size(), 1);
    }

    // A couple with 200 products. Prints the time; fails only far over budget (50 ms).
    void speed()
    {
#ifdef NIDAREL_SANITIZED
        QSKIP("timings are judged in unsanitized builds");
#endif
        Fixture f;
        const qint64 big = f.couple(f.male, f.lonely);
        const qint64 aviaryRef = f.aviary("B");
        Sql::begin(f.db());
        // 45,000 unrelated records enlarge the tables so the timing is measured against a full
        // database. The begin and commit around them keep setup in one transaction.
        for (int n = 0; n < 45000; ++n)
            f.record(QStringLiteral("X-%1").arg(n), 2019);
        for (int n = 0; n < 200; ++n)
            f.product(f.record(QStringLiteral("Y-%1").arg(n), 2023), big, f.mating(big, 2023, aviaryRef, 3));
        Sql::commit(f.db());
        frmComplementaire screen(f.session());
        // RemplitCouple is called directly, bypassing the hub, so the timer covers only
        // RemplirGrilleEclosions.
        screen.RemplitCouple("M'1", "F-3");
        QElapsedTimer timer;
        timer.start();
        screen.RemplirGrilleEclosions();
        const qint64 ms = timer.elapsed();
        qInfo("200 products in %lld ms", ms);
        QCOMPARE(text(&screen, "TXTNbProduits"), QStringLiteral("200"));
        // The elapsed time is printed before this check, so slow runs under 50 ms still show their
        // time.
        QVERIFY2(ms <= 50, qPrintable(QString::number(ms)));
    }
};

NIDAREL_TEST_MAIN(tst_frmComplementaire)
#include "tst_frmComplementaire.moc"
