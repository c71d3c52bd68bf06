/*
 * Tests ShowResultRule's three entry points: check of the entry screen's typed boxes, with a ring
 * look-up passed in as a callback; checkChange for the change screen's words; and points for the
 * points text alone. Each entry row empties or alters one or more boxes of a filled form, then
 * states the one refusal that must come first and whether the look-up ran. The rows show the order
 * of checks: date complete, prize, show, meeting, then the look-up, then date validity, ring found
 * and points last. An accepted entry must yield the exact ShowResult the boxes describe, and the
 * rule must accept that result again.
 */
#include "core/shows/ShowResultRule.h"

#include "support/TestMain.h"

#include <QtTest>

namespace {

// The rule's refusal texts are compared exactly, so the leading and trailing blanks are part of
// each message.
const QString kIncomplete = QStringLiteral(" Vous devez séléctionner une date d'exposition complète ");
const QString kNoPrize = QStringLiteral("vous avez oublié de séléctionner le prix obtenu !");
const QString kNoShow = QStringLiteral("Vous devez choisir un lieu d'exposition !");
const QString kNoMeeting = QStringLiteral("Vous devez choisir un type de rencontre !");
const QString kBadDate =
    QStringLiteral(" La date d'exposition n'est pas valide, pour eviter ceci cliquez sur 'calendrier' !");
const QString kNotSaved = QStringLiteral("Le traitement n'a pas été enregistré !");
const QString kPoints =
    QStringLiteral("Les points réalisés doivent être un nombre compris entre 0 et 100000, par exemple 3 ou 2.5 !");

// The entry screen's boxes, filled for a save that goes through.
ShowResultRule::Typed filled()
{
    ShowResultRule::Typed typed;
    typed.day = "31";
    typed.month = "5";
    typed.year = "2023";
    // Matches the three boxes above, although entry() rebuilds the date from the boxes after
    // changing any of them.
    typed.date = QDate(2023, 5, 31);
    typed.prix = "1er Prix";
    typed.exposition = "Rouen d'hiver";
    typed.championat = "Régional";
    // A comma decimal, which the rule reads as 12.5 in the expected result.
    typed.points = "12,5";
    typed.commentaires = "Beau sujet";
    return typed;
}

} // namespace

// The show result save rule: the entry screen's boxes in its order, the change screen's words,
// and the points as typed.
class tst_ShowResultRule : public QObject
{
    Q_OBJECT
private slots:
    void entry_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("record"); // what the ring look-up finds; 0: no single record
        // Whether the look-up callback must have run, exactly once, before the rule answered.
        QTest::addColumn<bool>("lookedUp");
        QTest::addColumn<QString>("reason"); // empty: accepted
        // An empty box name changes nothing, so the filled form is saved under record 7.
        QTest::newRow("filled") << "" << "" << qint64(7) << true << "";
        // Blanks alone in the points box are accepted and stored as no points, not as zero.
        QTest::newRow("no points") << "points" << "  " << qint64(7) << true << "";
        // A missing part of the date is refused before the look-up is asked for.
        QTest::newRow("no day") << "day" << "" << qint64(7) << false << kIncomplete;
        QTest::newRow("no month") << "month" << "" << qint64(7) << false << kIncomplete;
        QTest::newRow("no year") << "year" << "" << qint64(7) << false << kIncomplete;
        // Two boxes emptied at once; the date is checked before the prize, so its message wins.
        QTest::newRow("no date before no prize") << "day+prix" << "" << qint64(7) << false << kIncomplete;
        QTest::newRow("no prize") << "prix" << "" << qint64(7) << false << kNoPrize;
        QTest::newRow("no prize before no show") << "prix+exposition" << "" << qint64(7) << false << kNoPrize;
        QTest::newRow("no show") << "exposition" << "" << qint64(7) << false << kNoShow;
        QTest::newRow("no meeting") << "championat" << "" << qint64(7) << false << kNoMeeting;
        // A blank day is a day typed: the date it makes is what is refused, after the look-up.
        QTest::newRow("blank day") << "day" << " " << qint64(7) << true << kBadDate;
        // 31 April makes an invalid QDate; unlike the empty boxes above, this is refused only
        // after the look-up has run.
        QTest::newRow("31/4") << "month" << "4" << qint64(7) << true << kBadDate;
        // A look-up answer of 0 means no single record for the ring.
        QTest::newRow("ring not found") << "" << "" << qint64(0) << true << kNotSaved;
        // With both faults, the invalid date is reported first although the look-up has already
        // run.
        QTest::newRow("bad date before ring not found") << "month" << "4" << qint64(0) << true << kBadDate;
        QTest::newRow("letters in points") << "points" << "dix" << qint64(7) << true << kPoints;
        // The ring is checked before the points, so the letters in the points go unreported.
        QTest::newRow("ring not found before points") << "points" << "dix" << qint64(0) << true << kNotSaved;
    }

    void entry()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(qint64, record);
        QFETCH(bool, lookedUp);
        QFETCH(QString, reason);
        ShowResultRule::Typed boxes = filled();
        // Names are joined by '+'; skipping empty parts makes an empty box name change nothing,
        // and any name not listed falls through to the points box.
        for (const QString &name : box.split('+', Qt::SkipEmptyParts)) {
            QString *text = name == "day"          ? &boxes.day
                            : name == "month"      ? &boxes.month
                            : name == "year"       ? &boxes.year
                            : name == "prix"       ? &boxes.prix
                            : name == "exposition" ? &boxes.exposition
                            : name == "championat" ? &boxes.championat
                                                   : &boxes.points;
            *text = typed;
        }
        // As the date entry reads the boxes.
        boxes.date = QDate(boxes.year.toInt(), boxes.month.trimmed().toInt(), boxes.day.trimmed().toInt());
        // Counts the calls so the test can tell whether the rule reached the look-up; the callback
        // returns the row's record number.
        int lookups = 0;
        const Checked<ShowResult> checked = ShowResultRule::check(boxes, [&] {
            ++lookups;
            return record;
        });
        // The look-up runs once or not at all, never more.
        QCOMPARE(lookups, lookedUp ? 1 : 0);
        QCOMPARE(checked.reason(), reason);
        // ok() is true exactly when the reason is empty.
        QCOMPARE(checked.ok(), reason.isEmpty());
        // Only accepted rows go on to compare the built result.
        if (!checked)
            return;
        ShowResult expected;
        expected.refFiche = record;
        expected.championat = "Régional";
        expected.exposition = "Rouen d'hiver";
        expected.prix = "1er Prix";
        // The only accepted row that touches the points box fills it with blanks, so it expects no
        // points; the others keep 12,5 read as 12.5.
        expected.points = box == "points" ? std::nullopt : std::optional<double>(12.5);
        expected.date = QDate(2023, 5, 31);
        expected.commentaires = "Beau sujet";
        QCOMPARE(checked.value(), expected);
        // A result this rule built from boxes passes the check overload that takes a ShowResult.
        QVERIFY(ShowResultRule::check(checked.value(), true));
    }

    void change_data()
    {
        QTest::addColumn<QString>("prix");
        QTest::addColumn<QString>("exposition");
        QTest::addColumn<QString>("championat");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("reason"); // empty: accepted
        // Points are only compared on accepted rows, so refused rows carry 0.
        QTest::addColumn<double>("stored"); // -1: no points
        QTest::newRow("all there") << "1er Prix" << "Rouen" << "Régional" << "2,5" << "" << 2.5;
        // Empty points are accepted on the change screen as well.
        QTest::newRow("no points") << "1er Prix" << "Rouen" << "Régional" << "" << "" << -1.0;
        // Prize, show and meeting are all empty and the points are letters; the prize message
        // wins, so the prize is checked first.
        QTest::newRow("no prize") << "" << "" << "" << "dix" << kNoPrize << 0.0;
        // The change screen words this refusal and the meeting one differently from the entry
        // screen.
        QTest::newRow("no show") << "1er Prix" << "" << "" << "dix"
                                 << "Vous devez choisir un nom d'exposition !" << 0.0;
        QTest::newRow("no meeting") << "1er Prix" << "Rouen" << "" << "dix"
                                    << "Vous devez choisir un type de rencontre ( Championat) !" << 0.0;
        // Points are checked last, once the three names are present.
        QTest::newRow("letters in points") << "1er Prix" << "Rouen" << "Régional" << "dix" << kPoints << 0.0;
    }

    void change()
    {
        QFETCH(QString, prix);
        QFETCH(QString, exposition);
        QFETCH(QString, championat);
        QFETCH(QString, points);
        QFETCH(QString, reason);
        QFETCH(double, stored);
        const Checked<std::optional<double>> checked = ShowResultRule::checkChange(prix, exposition, championat, points);
        QCOMPARE(checked.reason(), reason);
        QCOMPARE(checked.ok(), reason.isEmpty());
        // Accepted rows map -1 to no points and compare the parsed value.
        if (checked)
            QCOMPARE(checked.value(), stored == -1.0 ? std::nullopt : std::optional<double>(stored));
    }

    void points_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points"); // -1: refused, -2: accepted without points
        QTest::newRow("whole") << "12" << 12.0;
        // Both a comma and a point are read as the decimal separator.
        QTest::newRow("comma") << "2,5" << 2.5;
        // Blanks around the number are ignored.
        QTest::newRow("point") << " 2.5 " << 2.5;
        QTest::newRow("zero") << "0" << 0.0;
        // Both bounds, 0 and 100000, are accepted; 100001 just above is refused.
        QTest::newRow("highest") << "100000" << 100000.0;
        QTest::newRow("too high") << "100001" << -1.0;
        QTest::newRow("empty: no points") << "" << -2.0;
        QTest::newRow("blanks: no points") << "   " << -2.0;
        QTest::newRow("letters") << "douze" << -1.0;
        QTest::newRow("negative") << "-3" << -1.0;
        // The whole text must be a number; a valid leading number is not enough.
        QTest::newRow("number then text") << "12 points" << -1.0;
    }

    void points()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        const Checked<std::optional<double>> read = ShowResultRule::points(text);
        // Only -1 rows are refused; -2 rows are accepted with no points.
        QCOMPARE(read.ok(), points != -1.0);
        if (points == -1.0)
            QCOMPARE(read.reason(), kPoints);
        else
            QCOMPARE(read.value(), points == -2.0 ? std::nullopt : std::optional<double>(points));
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_ShowResultRule)
#include "tst_ShowResultRule.moc"
