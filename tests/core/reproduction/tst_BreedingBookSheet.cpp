/*
 * Tests BreedingBookSheet, the breeding book page of one aviary, whose five rows are boxes and
 * whose six cells per row are the months of a half-year. Also tests couple lookup in
 * BreedingBookStore, box colours kept in settings, and AviaryDiagram paging. Book bundles a
 * fixture holding two aviaries with a sheet on the fixture's database. Its show() sets aviary,
 * year and delay, then calls RafraichiFeuille for the half before RafraichitToutesLesCases; the
 * rows are read after that. cells() flattens a row into text, so a whole row compares as one
 * string. matchesTheRowByRowReading checks every row of a seeded random file against SQL run box
 * by box.
 */
#include "core/reproduction/AviaryDiagram.h"
#include "core/reproduction/BoxColours.h"
#include "core/reproduction/BreedingBookSheet.h"
#include "support/BreedingFixture.h"

#include "core/common/Sql.h"

#include "support/TestMain.h"
#include <QRandomGenerator>

#include <QtTest>

namespace {
// Cells of a row as "tag:line|line*" (* for a green cell), empty cells left out.
QString cells(const BreedingBookSheet &sheet, int r)
{
    // Keeps only cells with lines or the hatching flag. A box 2 March cell with one hatching gives
    // "2-3:Eclosion le 19*"; several lines join with '|'.
    QStringList out;
    for (const BreedingBookSheet::Cell &cell : sheet.row(r).cells)
        if (!cell.lines.isEmpty() || cell.hatching)
            out << cell.tag() + QLatin1Char(':') + cell.lines.join(QLatin1Char('|')) +
                       (cell.hatching ? QStringLiteral("*") : QString());
    return out.join(QLatin1Char(' '));
}

struct Book
{
    BreedingFixture fx;
    qint64 nord = 0;
    qint64 sud = 0;
    // Declared after fx, so it is built after the fixture whose database it reads.
    BreedingBookSheet sheet{BreedingBookStore(fx.db())};

    Book()
    {
        nord = fx.aviary(QStringLiteral("Nord"), 12);
        sud = fx.aviary(QStringLiteral("Sud"), 5);
    }
    qint64 pair(const QString &male, const QString &female)
    {
        // Both parents are recorded in 2020, so each pair can take part in any of the years used
        // here.
        return fx.couple(fx.record(male, 2020, "Male"), fx.record(female, 2020, "Femelle"));
    }
    qint64 child(const QString &ring, int month)
    {
        // record() takes no month, so the birth month is written straight into Identites.
        const qint64 ref = fx.record(ring, 2004);
        fx.value("UPDATE Identites SET moisNaissance = ? WHERE refFiche = ?", {month, ref});
        return ref;
    }
    void show(qint64 aviary, int boxes, const QString &year, int half, int delay = 18)
    {
        sheet.setAviary(aviary, boxes);
        sheet.setYear(year);
        sheet.setDelay(delay);
        // RafraichiFeuille resets the page for the half, and RafraichitToutesLesCases then fills
        // the cells. The tests always call them in this order before reading rows.
        sheet.RafraichiFeuille(half);
        sheet.RafraichitToutesLesCases();
    }
};
} // namespace

class tst_BreedingBookSheet : public QObject
{
    Q_OBJECT
private slots:
    void pagesOfATwelveBoxAviary();
    void hatchingsAcrossYearsAndHalves_data();
    void hatchingsAcrossYearsAndHalves();
    void twoCouplesInABox();
    void productsByBirthMonth();
    void findsCouplesWhateverTheirRings();
    void matchesTheRowByRowReading();
    void boxColours_data();
    void boxColours();
    void diagramPages_data();
    void diagramPages();
    void diagramBisAndProducts();
};

void tst_BreedingBookSheet::pagesOfATwelveBoxAviary()
{
    Book b;
    const qint64 c1 = b.pair("M1", "F1");
    const qint64 c12 = b.pair("M12", "F12");
    // Only the first two matings are in Nord in 2004. The 2003 one and the Sud one must not count,
    // so matingCount is 2.
    b.fx.mating(c1, 2004, b.nord, 1);
    b.fx.mating(c12, 2004, b.nord, 12);
    b.fx.mating(c12, 2003, b.nord, 2); // another year
    b.fx.mating(c1, 2004, b.sud, 2);   // another aviary
    b.show(b.nord, 12, "2004", 1);
    QCOMPARE(b.sheet.matingCount(), 2);
    QCOMPARE(b.sheet.row(0).couples.size(), 1);
    // The line gives the male ring, padded with blanks, then the female ring.
    QCOMPARE(BreedingBookSheet::coupleLine(b.sheet.row(0).couples[0]), QStringLiteral("M1             F1"));
    // A box with couples starts on its first couple, index 0; twoCouplesInABox shows -1 for a box
    // without one.
    QCOMPARE(b.sheet.row(0).selected, 0);
    QVERIFY(b.sheet.row(1).couples.isEmpty());
    // A tag is box-month: row 0 is box 1, and cells[2] in the first half is March, hence "1-3".
    QCOMPARE(b.sheet.row(0).cells[2].tag(), QStringLiteral("1-3"));

    QVERIFY(!b.sheet.previousPage());
    // Each nextPage moves the first box on by five: from 1 to 6, then from 6 to 11.
    QVERIFY(b.sheet.nextPage());
    QVERIFY(b.sheet.nextPage());
    b.sheet.RafraichiFeuille(2);
    b.sheet.RafraichitToutesLesCases();
    // The last page still shows five rows, boxes 11 to 15, though Nord has 12 boxes. The rows past
    // box 12 keep their tags, such as "13-7" for box 13 in July.
    QCOMPARE(b.sheet.row(0).box, 11);
    QCOMPARE(b.sheet.row(4).box, 15);
    QCOMPARE(b.sheet.row(1).couples.size(), 1); // box 12
    for (int r = 2; r < 5; ++r)
        QVERIFY(b.sheet.row(r).couples.isEmpty());
    QCOMPARE(b.sheet.row(2).cells[0].tag(), QStringLiteral("13-7"));
    // The page starting at 11 already holds box 12, so there is no next page.
    QVERIFY(!b.sheet.nextPage()); // "5 Cases Suivantes" stops on the last page
    QCOMPARE(b.sheet.firstBox(), 11);
    QVERIFY(b.sheet.previousPage());
    QCOMPARE(b.sheet.firstBox(), 6);

    // goToBox moves to the page holding the box, and pages start at 1, 6 and 11: box 8 gives 6,
    // box 5 gives 1, box 11 gives 11.
    b.sheet.goToBox(8);
    QCOMPARE(b.sheet.firstBox(), 6);
    b.sheet.goToBox(5);
    QCOMPARE(b.sheet.firstBox(), 1);
    b.sheet.goToBox(11);
    QCOMPARE(b.sheet.firstBox(), 11);

    // An aviary without boxes never pages.
    b.sheet.goToBox(1);
    b.sheet.setAviary(b.sud, 0);
    QVERIFY(!b.sheet.nextPage());
}

void tst_BreedingBookSheet::hatchingsAcrossYearsAndHalves_data()
{
    QTest::addColumn<int>("matingYear");
    QTest::addColumn<QDate>("laid");
    QTest::addColumn<bool>("validated");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("half");
    QTest::addColumn<QString>("expected");

    // A hatching is the laying date plus the delay: 1 March + 18 days = 19 March, shown in box 2
    // under March and marked green.
    QTest::newRow("March") << 2004 << QDate(2004, 3, 1) << false << 18 << "2004" << 1 << "2-3:Eclosion le 19*";
    QTest::newRow("delay 21 moves the day")
        << 2004 << QDate(2004, 3, 1) << false << 21 << "2004" << 1 << "2-3:Eclosion le 22*";
    // A laying whose hatching is confirmed shows nothing.
    QTest::newRow("validated") << 2004 << QDate(2004, 3, 1) << true << 18 << "2004" << 1 << "";
    QTest::newRow("other half-year") << 2004 << QDate(2004, 3, 1) << false << 18 << "2004" << 2 << "";
    // 20 December 2003 + 18 days = 7 January 2004. It shows on the 2004 sheet in January even
    // though the mating is from 2003, because the previous year's matings are read too.
    QTest::newRow("December laying, January next year")
        << 2003 << QDate(2003, 12, 20) << false << 18 << "2004" << 1 << "2-1:Eclosion le 7*";
    // On the 2003 sheet it shows nothing, since it hatches in 2004.
    QTest::newRow("not on the laying year's sheet") << 2003 << QDate(2003, 12, 20) << false << 18 << "2003" << 2 << "";
    // A mating two years before the sheet's year is not read, even when the hatching falls in that
    // year.
    QTest::newRow("mating two years back") << 2002 << QDate(2004, 3, 1) << false << 18 << "2004" << 1 << "";
    // 20 June + 18 days = 8 July, so it shows only on the second half-year.
    QTest::newRow("June laying hatching in July")
        << 2004 << QDate(2004, 6, 20) << false << 18 << "2004" << 2 << "2-7:Eclosion le 8*";
}

void tst_BreedingBookSheet::hatchingsAcrossYearsAndHalves()
{
    QFETCH(int, matingYear);
    QFETCH(QDate, laid);
    QFETCH(bool, validated);
    QFETCH(int, delay);
    QFETCH(QString, year);
    QFETCH(int, half);
    QFETCH(QString, expected);
    Book b;
    // Box 2 appears as row 1 on the first page.
    const qint64 m = b.fx.mating(b.pair("M", "F"), matingYear, b.nord, 2);
    b.fx.laying(m, laid, 2, validated);
    // The same box of another aviary never shows.
    b.fx.laying(b.fx.mating(b.pair("X", "Y"), matingYear, b.sud, 2), laid);
    b.show(b.nord, 12, year, half, delay);
    QCOMPARE(cells(b.sheet, 1), expected);
}

void tst_BreedingBookSheet::twoCouplesInABox()
{
    Book b;
    const qint64 c1 = b.pair("A1", "B1");
    const qint64 c2 = b.pair("A2", "B2");
    // Both matings are in box 3, so one row, row 2, holds two couple lines.
    const qint64 m1 = b.fx.mating(c1, 2004, b.nord, 3);
    const qint64 m2 = b.fx.mating(c2, 2004, b.nord, 3);
    // Only the second couple's male is Rouge, so maleVariety shows the row takes it from the last
    // couple read.
    b.fx.value("UPDATE Identites SET variete = 'Rouge' WHERE numeroBague = 'A2'");
    b.fx.product(b.child("P1", 4), c1, m1);
    b.fx.product(b.child("P2", 4), c2, m2);
    b.fx.laying(m1, QDate(2004, 4, 1));
    b.fx.laying(m2, QDate(2004, 4, 5));
    b.show(b.nord, 12, "2004", 1);
    const BreedingBookSheet::Row &row = b.sheet.row(2);
    QCOMPARE(row.couples.size(), 2);
    QCOMPARE(row.maleVariety, QStringLiteral("Rouge")); // the last couple's
    // Both layings belong to the box, hatching on 1 + 18 = 19 and 5 + 18 = 23 April. They come
    // before the product of the selected couple. The cell is green because its first line is a
    // hatching.
    QCOMPARE(cells(b.sheet, 2), QStringLiteral("3-4:Eclosion le 19|Eclosion le 23|P1*"));
    // Choosing the second couple of row 2 changes the product line only; the box's hatchings stay.
    b.sheet.selectCouple(2, 1);
    QCOMPARE(cells(b.sheet, 2), QStringLiteral("3-4:Eclosion le 19|Eclosion le 23|P2*"));
    // The first argument picks the male (1) or the female (2) of the selected couple in the given
    // box.
    QCOMPARE(b.sheet.TrouveParentsParCases(1, 3), QStringLiteral("A2"));
    QCOMPARE(b.sheet.TrouveParentsParCases(2, 3), QStringLiteral("B2"));
    // Box 4 has no couple, and box 9 is not among the five boxes on the page, so both give an
    // empty string.
    QCOMPARE(b.sheet.TrouveParentsParCases(1, 4), QString()); // no couple
    QCOMPARE(b.sheet.TrouveParentsParCases(1, 9), QString()); // not on the page
    // A refresh of the boxes keeps the chosen couple; a sheet refresh goes back to the first.
    b.sheet.RafraichitToutesLesCases();
    QCOMPARE(b.sheet.row(2).selected, 1);
    b.sheet.RafraichiFeuille(1);
    QCOMPARE(b.sheet.row(2).selected, -1);
    QCOMPARE(cells(b.sheet, 2), QString());
}

void tst_BreedingBookSheet::productsByBirthMonth()
{
    Book b;
    const qint64 c = b.pair("M", "F");
    const qint64 m = b.fx.mating(c, 2004, b.nord, 1);
    // Products in May and July fall in different halves. SANSMOIS has no birth month and shows in
    // no cell.
    b.fx.product(b.child("MAI", 5), c, m);
    b.fx.product(b.child("JUIL", 7), c, m);
    b.fx.product(b.fx.record("SANSMOIS", 2004), c, m);
    // A product of the couple's mating of another year is not shown.
    b.fx.product(b.child("AUTRE", 5), c, b.fx.mating(c, 2005, b.nord, 1));
    b.show(b.nord, 12, "2004", 1);
    QCOMPARE(cells(b.sheet, 0), QStringLiteral("1-5:MAI"));
    b.show(b.nord, 12, "2004", 2);
    QCOMPARE(cells(b.sheet, 0), QStringLiteral("1-7:JUIL"));
    // The half picks which six month names head the cells.
    QCOMPARE(BreedingBookSheet::monthNames(2).join(','),
             QStringLiteral("Juillet,Aout,Septembre,Octobre,Novembre,Décembre"));
    QCOMPARE(BreedingBookSheet::monthNames(1).join(','), QStringLiteral("Janvier,Février,Mars,Avril,Mai,Juin"));
}

void tst_BreedingBookSheet::findsCouplesWhateverTheirRings()
{
    Book b;
    const qint64 quote = b.pair("FR'01", "BE 02");
    BreedingBookStore store(b.fx.db());
    // Couples are looked up as male then female: reversed rings or empty rings find none and give
    // 0.
    QCOMPARE(store.TrouveRefCouple("FR'01", "BE 02"), quote);
    QCOMPARE(store.TrouveRefCouple("BE 02", "FR'01"), 0);
    QCOMPARE(store.TrouveRefCouple(QString(), QString()), 0);

    // A ring with a blank still gives the whole ring and the couple's products.
    const qint64 m = b.fx.mating(quote, 2004, b.nord, 1);
    b.fx.product(b.child("P'1", 2), quote, m);
    b.show(b.nord, 12, "2004", 1);
    // The female ring with a blank is returned whole, and the product ring with a quote reaches
    // its cell.
    QCOMPARE(b.sheet.TrouveParentsParCases(2, 1), QStringLiteral("BE 02"));
    QCOMPARE(cells(b.sheet, 0), QStringLiteral("1-2:P'1"));
}

// The page read in a few queries gives, cell for cell, what reading every row on its own gives
// (couple lines in storage order, first couple chosen, its key found by its rings).
void tst_BreedingBookSheet::matchesTheRowByRowReading()
{
    Book b;
    // The fixed seed builds the same file on every run.
    QRandomGenerator random(20240315);
    const QList<qint64> aviaries{b.nord, b.sud};
    QList<qint64> couples;
    for (int i = 0; i < 30; ++i)
        couples << b.pair(QStringLiteral("M%1").arg(i), QStringLiteral("F%1").arg(i));
    for (int i = 0; i < 120; ++i) {
        const qint64 couple = couples[random.bounded(couples.size())];
        // Box 1 to 14 goes past Sud's five boxes and Nord's twelve. Years 2003 to 2005 and both
        // aviaries are covered.
        const qint64 m =
            b.fx.mating(couple, 2003 + random.bounded(3), aviaries[random.bounded(2)], 1 + random.bounded(14));
        // Zero to three layings each, dated 2002 to 2005 so that some hatch outside the sheet's
        // year. About one in three is confirmed.
        for (int l = random.bounded(4); l > 0; --l)
            b.fx.laying(m, QDate(2002 + random.bounded(4), 1, 1).addDays(random.bounded(365)), 2,
                        random.bounded(3) == 0);
        for (int p = random.bounded(3); p > 0; --p) {
            const int month = random.bounded(14); // 0 and 13: no cell
            const qint64 child = b.fx.record(QStringLiteral("P%1-%2").arg(i).arg(p), 2004);
            if (month > 0)
                b.fx.value("UPDATE Identites SET moisNaissance = ? WHERE refFiche = ?", {month, child});
            // Now and then a link naming another couple than the mating's.
            b.fx.product(child, random.bounded(8) == 0 ? couples[random.bounded(couples.size())] : couple, m);
        }
    }
    const QSqlDatabase db = b.fx.db();
    BreedingBookStore store(db);
    const int delay = 18;
    int hatchingLines = 0, productLines = 0;
    for (const qint64 aviary : aviaries)
        for (int year = 2003; year <= 2005; ++year)
            for (int half = 1; half <= 2; ++half)
                for (int first : {1, 6, 11}) {
                    // Pages start at the asked box, so the rows cover boxes first to first + 4.
                    b.sheet.setAviary(aviary, 15);
                    b.sheet.goToBox(first);
                    b.show(aviary, 15, QString::number(year), half, delay);
                    for (int r = 0; r < BreedingBookSheet::Rows; ++r) {
                        const int box = first + r;
                        QStringList expected[BreedingBookSheet::Months];
                        const auto put = [&](int month, const QString &line) {
                            // Keeps only months of the sheet's half and maps them to a cell index:
                            // in half 2, month 8 goes to index 1.
                            const int shift = half == 2 ? 6 : 0;
                            if (month >= 1 + shift && month <= 6 + shift)
                                expected[month - 1 - shift] << line;
                        };
                        // Couple lines in storage order; as on the sheet, the first one is the
                        // chosen couple, and its key is found from its two rings.
                        const QList<QStringList> lines = Sql::rows<QStringList>(
                            Sql::run(db,
                                     "SELECT TableMale.numeroBague, TableFemelle.numeroBague FROM DetailAccouplements "
                                     "JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                                     "JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                                     "JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
                                     "WHERE Annee = ? AND refVoliere = ? AND numeroCase = ? "
                                     "ORDER BY refLiaisonCouple",
                                     {QString::number(year), aviary, box}),
                            [](const Sql::Row &row) {
                                return QStringList{row.text(0), row.text(1)};
                            });
                        const qint64 couple = lines.isEmpty() ? 0 : store.TrouveRefCouple(lines[0][0], lines[0][1]);
                        // Unconfirmed layings of this year's and last year's matings in the box.
                        // Each is kept only when its hatching falls in the sheet's year.
                        QSqlQuery layings =
                            Sql::run(db,
                                     "SELECT Pontes.datePonte FROM DetailAccouplements JOIN Pontes "
                                     "ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement "
                                     "WHERE (Annee = ? OR Annee = ?) AND refVoliere = ? AND numeroCase = ? "
                                     "AND ConfirmationEclosion = 0 ORDER BY Pontes.refPonte",
                                     {QString::number(year), QString::number(year - 1), aviary, box});
                        while (layings.next()) {
                            const QDate hatching =
                                QDate::fromString(layings.value(0).toString(), Qt::ISODate).addDays(delay);
                            if (hatching.year() == year)
                                put(hatching.month(), QStringLiteral("Eclosion le %1").arg(hatching.day()));
                        }
                        // Products of the chosen couple from its matings in this box and year, in
                        // link order. A NULL month gives no line, and put drops months outside the
                        // half.
                        QSqlQuery products = Sql::run(
                            db,
                            "SELECT Identites.numeroBague, Identites.moisNaissance FROM Identites "
                            "JOIN EnfantsParents ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                            "JOIN DetailAccouplements "
                            "ON DetailAccouplements.refLiaisonCouple = EnfantsParents.refDetailAccouplement "
                            "WHERE EnfantsParents.refCouple = ? AND Annee = ? AND refVoliere = ? AND numeroCase = ? "
                            "ORDER BY EnfantsParents.refEnfantParent",
                            {couple, QString::number(year), aviary, box});
                        while (products.next())
                            if (!products.value(1).isNull())
                                put(products.value(1).toInt(), products.value(0).toString());

                        const BreedingBookSheet::Row &row = b.sheet.row(r);
                        QCOMPARE(row.box, box);
                        QCOMPARE(row.couples.size(), lines.size());
                        for (int m = 0; m < BreedingBookSheet::Months; ++m) {
                            QCOMPARE(row.cells[m].lines, expected[m]);
                            for (const QString &line : expected[m])
                                ++(line.startsWith("Eclosion") ? hatchingLines : productLines);
                            // A cell is green exactly when its first line is a hatching, since
                            // hatchings are put before products.
                            QCOMPARE(row.cells[m].hatching,
                                     !expected[m].isEmpty() && expected[m].first().startsWith("Eclosion"));
                        }
                    }
                }
    // The fixture does reach the cells.
    QVERIFY(hatchingLines > 20 && productLines > 20);
}

void tst_BreedingBookSheet::boxColours_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("expected");
    // Colours are stored as a number with red in the lowest byte, green times 256 and blue times
    // 65536. 32768 is 128 × 256, so green 128. 8388608 is 128 × 65536, navy, which is also what
    // garbage, too large and negative text give.
    QTest::newRow("red") << "255" << QColor(255, 0, 0);
    QTest::newRow("green") << "32768" << QColor(0, 128, 0);
    QTest::newRow("default") << "8388608" << QColor(0, 0, 128);
    QTest::newRow("garbage") << "rouge" << QColor(0, 0, 128);
    QTest::newRow("too large") << "99999999" << QColor(0, 0, 128);
    QTest::newRow("negative") << "-5" << QColor(0, 0, 128);
}

void tst_BreedingBookSheet::boxColours()
{
    QFETCH(QString, stored);
    QFETCH(QColor, expected);
    TestEnvironment env;
    // The four parts are joined with no separator.
    const QString section = BoxColours::section("Pigeons", "Cauchois", "L'été/2", "2004");
    QCOMPARE(section, QStringLiteral("PigeonsCauchoisL'été/22004"));
    BoxColours colours(env.settings, section);
    // Written after colours was built, yet read() sees it.
    env.settings.write(BoxColours::Application, section, "7", stored);
    QCOMPARE(colours.read().value(7), expected);

    colours.set(3, QColor(10, 20, 30));
    // set stores 10 + 20 × 256 + 30 × 65536 = 1971210 as text.
    QCOMPARE(env.settings.read(BoxColours::Application, section, "3"), QString::number(10 + 20 * 256 + 30 * 65536));
    BoxColours other(env.settings, BoxColours::section("Pigeons", "Cauchois", "L'été/2", "2005"));
    // A section differing only by year starts with nothing stored.
    QVERIFY(other.read().isEmpty()); // another year keeps its default
    // reset drops one box; clear drops every box of the section.
    colours.reset(3);
    QVERIFY(!colours.read().contains(3));
    colours.clear();
    QVERIFY(colours.read().isEmpty());
}

void tst_BreedingBookSheet::diagramPages_data()
{
    QTest::addColumn<int>("matings");
    QTest::addColumn<int>("pages");
    // 17 matings fill 3 pages and 8 fill one, so a page holds eight frames here.
    QTest::newRow("17") << 17 << 3;
    QTest::newRow("8") << 8 << 1;
    QTest::newRow("none") << 0 << 0;
}

void tst_BreedingBookSheet::diagramPages()
{
    QFETCH(int, matings);
    QFETCH(int, pages);
    Book b;
    // Stored in reverse box order: the diagram sorts by box.
    for (int i = matings; i >= 1; --i)
        b.fx.mating(b.pair(QStringLiteral("M%1").arg(i), QStringLiteral("F%1").arg(i)), 2004, b.nord, i);
    AviaryDiagram diagram(BreedingBookStore(b.fx.db()), b.nord, "2004");
    QCOMPARE(diagram.pageCount(), pages);
    QCOMPARE(diagram.isEmpty(), matings == 0);
    int seen = 0;
    for (int p = 1; p <= pages; ++p) {
        const QList<AviaryDiagram::Frame> frames = diagram.page(p);
        // Each page's first frame follows the boxes already seen, which shows the frames come
        // sorted by box across pages.
        QCOMPARE(frames.first().caption, QStringLiteral("Case %1").arg(seen + 1));
        seen += int(frames.size());
        QCOMPARE(diagram.hasPageAfter(p), p < pages);
    }
    QCOMPARE(seen, matings);
    // A page past the last one is empty.
    QVERIFY(diagram.page(pages + 1).isEmpty());
}

void tst_BreedingBookSheet::diagramBisAndProducts()
{
    Book b;
    const qint64 c1 = b.pair("A", "B");
    b.fx.value("UPDATE Identites SET variete = 'Bleu', anneeNaissance = 2001 WHERE numeroBague = 'A'");
    const qint64 m1 = b.fx.mating(c1, 2004, b.nord, 3);
    // Box 3 gets three couples and box 1 one. The first box-3 couple, A and B, has the products.
    b.fx.mating(b.pair("C", "D"), 2004, b.nord, 3);
    b.fx.mating(b.pair("E", "F"), 2004, b.nord, 3);
    b.fx.mating(b.pair("G", "H"), 2004, b.nord, 1);
    const qint64 p = b.fx.record("P1", 2004, "Male");
    b.fx.value("UPDATE Identites SET variete = 'Rouge' WHERE refFiche = ?", {p});
    b.fx.product(p, c1, m1);
    b.fx.product(b.fx.record("P2", 2004, "Femelle"), c1, m1);
    const QList<AviaryDiagram::Frame> frames = AviaryDiagram(BreedingBookStore(b.fx.db()), b.nord, "2004").page(1);
    QStringList captions;
    for (const auto &f : frames)
        captions << f.caption;
    // Box 1 comes first. The second of box 3's three couples is captioned BIS, and the third is
    // plain "Case 3" again.
    QCOMPARE(captions, (QStringList{"Case 1", "Case 3", "Case 3 BIS", "Case 3"}));
    QCOMPARE(frames[1].maleRing, QStringLiteral("A"));
    QCOMPARE(frames[1].maleVariety, QStringLiteral("Bleu"));
    QCOMPARE(frames[1].maleBorn, QStringLiteral("2001"));
    // Each product reads as ring, variety and sex in columns. P2 has no variety, so blanks stand
    // in its place.
    QCOMPARE(frames[1].products, (QStringList{"P1   Rouge    Male", "P2       Femelle"}));
    QVERIFY(frames[2].products.isEmpty());
}

NIDAREL_TEST_GUILESS_MAIN(tst_BreedingBookSheet)
#include "tst_BreedingBookSheet.moc"
