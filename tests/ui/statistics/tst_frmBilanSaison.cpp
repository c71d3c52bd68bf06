#include "core/common/Sql.h"
#include "core/statistics/SeasonReviewModels.h"
#include "support/BreedingFixture.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/statistics/frmBilanSaison.h"

#include "support/TestMain.h"
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QValueAxis>

#include <QtTest>

using namespace ScreenDriver;

namespace {

// Two aviaries, a couple in each in 2024 and the first couple in 2023 too:
//   2024, Aviary A, FR-1 x FR-2: 5 March, 5 eggs validated: 1 clear, 1 dead, 2 alive (one lost).
//                                 12 May, 2 eggs validated: 0 clear, 0 dead, 2 alive.
//   2024, Aviary B, FR-3 x FR-4: 10 April, 2 eggs not validated.
//   2023, Aviary A, FR-1 x FR-2: 1 May 2023, 3 eggs validated: 3 alive.
struct Fixture : BreedingFixture
{
    TestHub hub{session()};
    qint64 aviaryA = aviary(QStringLiteral("Volière A"));
    qint64 aviaryB = aviary(QStringLiteral("Volière B"));
    qint64 couple1 = couple(record(QStringLiteral("FR-1"), 2022, QStringLiteral("Male")),
                            record(QStringLiteral("FR-2"), 2022, QStringLiteral("Femelle")));
    qint64 couple2 = couple(record(QStringLiteral("FR-3"), 2022, QStringLiteral("Male")),
                            record(QStringLiteral("FR-4"), 2022, QStringLiteral("Femelle")));
    qint64 mating1 = mating(couple1, 2024, aviaryA, 1);
    qint64 mating2 = mating(couple2, 2024, aviaryB, 2);

    Fixture()
    {
        outcome(laying(mating1, QDate(2024, 3, 5), 5, true), 1, 1, 2);
        outcome(laying(mating1, QDate(2024, 5, 12), 2, true), 0, 0, 2);
        laying(mating2, QDate(2024, 4, 10), 2, false);
        outcome(laying(mating(couple1, 2023, aviaryA, 1), QDate(2023, 5, 1), 3, true), 0, 0, 3);
    }
    void outcome(qint64 laying, int clear, int dead, int alive)
    {
        Sql::run(db(), QStringLiteral("UPDATE Pontes SET oeufClair = ?, mort = ?, vivant = ? WHERE refPonte = ?"),
                 {clear, dead, alive, laying});
    }
    frmBilanSaison *open()
    {
        hub.mdiArea()->show();
        auto *screen = hub.open<frmBilanSaison>();
        screen->show();
        return screen;
    }
};

// The grid's rows as the screen reader reads them: each row's cells joined by "|".
QStringList rows(const QWidget *screen, const QString &grid)
{
    const QAbstractItemModel *model = child<QTableView>(screen, grid)->model();
    QStringList result;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        result << cells.join(u'|');
    }
    return result;
}

// The season's totals under the layings' chart: laid, clear, dead, alive, pending, fertility, hatching.
QStringList totals(const QWidget *screen)
{
    QStringList shown;
    for (const char *name : {"lblPondus", "lblClairs", "lblMorts", "lblVivants", "lblEnAttente", "lblFertilite",
                             "lblTauxEclosion"})
        shown << text(screen, QLatin1String(name));
    return shown;
}

// A bar set of a chart by its legend, as a list of values.
QList<qreal> bars(const QWidget *screen, const QString &chart, const QString &set)
{
    for (QAbstractSeries *series : child<QChartView>(screen, chart)->chart()->series())
        if (auto *barSeries = qobject_cast<QAbstractBarSeries *>(series))
            for (QBarSet *s : barSeries->barSets())
                if (s->label() == set) {
                    QList<qreal> values;
                    for (int i = 0; i < s->count(); ++i)
                        values << s->at(i);
                    return values;
                }
    return {};
}

// A click on a chart where its first series draws the value at that point: (category, value)
// for upright bars, (value, category) for lying ones.
void clickChart(QWidget *screen, const QString &chart, const QPointF &value)
{
    auto *view = child<QChartView>(screen, chart);
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QCoreApplication::processEvents();
    const QPointF inScene = view->chart()->mapToPosition(value, view->chart()->series().first());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(inScene));
}

} // namespace

class tst_frmBilanSaison : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheSeasonOfTheYear()
    {
        Fixture f;
        frmBilanSaison *screen = f.open();
        QCOMPARE(text(screen, "CmbAnnee"), QStringLiteral("2024"));
        auto *aviaries = child<QComboBox>(screen, "CmbVoliere");
        QCOMPARE(aviaries->currentText(), QStringLiteral("Toutes les volières"));
        QCOMPARE(aviaries->count(), 3);
        QStringList tabs;
        auto *tabWidget = child<QTabWidget>(screen, "tabGraphiques");
        for (int i = 0; i < tabWidget->count(); ++i)
            tabs << tabWidget->tabText(i);
        QCOMPARE(tabs, (QStringList{"Pontes par mois", "Couples", "Saisons", "Concours", "Soins"}));

        // Every month of the year; months without layings read 0.
        const QStringList months = rows(screen, "grdPontes");
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.at(1), QStringLiteral("Février 2024|0|0|0|0|0|0||"));
        QCOMPARE(months.at(2), QStringLiteral("Mars 2024|5|1|1|3|2|0|80,0 %|75,0 %"));
        QCOMPARE(months.at(3), QStringLiteral("Avril 2024|2|0|0|0|0|2||"));
        QCOMPARE(months.at(4), QStringLiteral("Mai 2024|2|0|0|2|2|0|100,0 %|100,0 %"));
        // validated 7, clear 1: fertile 6 of 7; hatched 5 of 6.
        QCOMPARE(totals(screen), (QStringList{"9", "1", "1", "4", "2", "85,7 %", "83,3 %"}));
        // The chart draws the same months, stacked by outcome.
        QCOMPARE(bars(screen, "graphPontes", "Vivants").mid(2, 3), (QList<qreal>{2, 0, 2}));
        QCOMPARE(bars(screen, "graphPontes", "En attente").mid(2, 3), (QList<qreal>{0, 2, 0}));
        QCOMPARE(bars(screen, "graphPontes", "Oeufs clairs").mid(2, 3), (QList<qreal>{1, 0, 0}));
        // The egg scale reaches the highest month in whole steps, each tick a whole number of eggs.
        auto *scale = qobject_cast<QValueAxis *>(
            child<QChartView>(screen, "graphPontes")->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(scale);
        QCOMPARE(scale->max(), 4.0);
        QCOMPARE(scale->tickInterval(), 1.0);

        // The grids show with the toggle only.
        auto *grid = child<QTableView>(screen, "grdPontes");
        QVERIFY(!grid->isVisible());
        click(screen, "chkTableau");
        QVERIFY(grid->isVisible());
        QVERIFY(child<QCheckBox>(screen, "chkTableau")->isChecked());
    }

    void yearAndAviaryNarrowTheSeason_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("aviary");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("couples");
        QTest::newRow("2024, every aviary") << "2024" << "Toutes les volières"
                                            << QStringList{"9", "1", "1", "4", "2", "85,7 %", "83,3 %"}
                                            << QStringList{"FR-1", "FR-3"};
        QTest::newRow("2024, aviary B") << "2024" << "Volière B" << QStringList{"2", "0", "0", "0", "2", "—", "—"}
                                        << QStringList{"FR-3"};
        QTest::newRow("2023, every aviary") << "2023" << "Toutes les volières"
                                            << QStringList{"3", "0", "0", "3", "0", "100,0 %", "100,0 %"}
                                            << QStringList{"FR-1"};
        QTest::newRow("2023, aviary B") << "2023" << "Volière B" << QStringList{"0", "0", "0", "0", "0", "—", "—"}
                                        << QStringList{};
    }

    void yearAndAviaryNarrowTheSeason()
    {
        QFETCH(QString, year);
        QFETCH(QString, aviary);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, couples);
        Fixture f;
        frmBilanSaison *screen = f.open();
        QVERIFY(choose(child<QComboBox>(screen, "CmbAnnee"), year));
        QVERIFY(choose(child<QComboBox>(screen, "CmbVoliere"), aviary));
        QTRY_COMPARE(totals(screen), expected);
        QStringList males;
        for (const QString &row : rows(screen, "grdCouples"))
            males << row.section(u'|', 0, 0);
        males.sort();
        QCOMPARE(males, couples);
        QCOMPARE(rows(screen, "grdPontes").first().section(u'|', 0, 0), QStringLiteral("Janvier ") + year);
    }

    void aLayingSavedElsewhereRefreshesTheOpenScreen()
    {
        Fixture f;
        frmBilanSaison *screen = f.open();
        QCOMPARE(text(screen, "lblPondus"), QStringLiteral("9"));
        f.session().layings().addLaying(f.mating2, QDate(2024, 6, 2), 3);
        QTRY_COMPARE(text(screen, "lblPondus"), QStringLiteral("12"));
        QCOMPARE(text(screen, "lblEnAttente"), QStringLiteral("5"));
        QCOMPARE(rows(screen, "grdPontes").at(5), QStringLiteral("Juin 2024|3|0|0|0|0|3||"));
        QCOMPARE(bars(screen, "graphPontes", "En attente").at(5), 3.0);
    }

    // A chart is drawn when its tab is shown, always for the figures read last: one drawn before
    // a change of the laying figures is drawn again when its tab comes back.
    void aTabShownAfterAChangeDrawsTheNewFigures()
    {
        Fixture f;
        frmBilanSaison *screen = f.open();
        auto *tabs = child<QTabWidget>(screen, "tabGraphiques");
        QCOMPARE(bars(screen, "graphPontes", "En attente").at(5), 0.0);
        tabs->setCurrentIndex(1);
        f.session().layings().addLaying(f.mating2, QDate(2024, 6, 2), 3);
        QTRY_COMPARE(rows(screen, "grdPontes").at(5), QStringLiteral("Juin 2024|3|0|0|0|0|3||"));
        tabs->setCurrentIndex(0);
        QCOMPARE(bars(screen, "graphPontes", "En attente").at(5), 3.0);
        QCOMPARE(text(screen, "lblPondus"), QStringLiteral("12"));
    }

    // A season of many couples: the chart keeps the first twenty ranked, and says so; the table
    // keeps them all.
    void manyCouplesChartTheFirstRanked()
    {
        Fixture f;
        for (int i = 0; i < 22; ++i) {
            const qint64 c = f.couple(f.record(QStringLiteral("M-%1").arg(i), 2022, QStringLiteral("Male")),
                                      f.record(QStringLiteral("F-%1").arg(i), 2022, QStringLiteral("Femelle")));
            // Couple i raises i + 1 chicks: M-21 x F-21 ranks first.
            f.outcome(f.laying(f.mating(c, 2024, f.aviaryA, 10 + i), QDate(2024, 5, 1), i + 1, true), 0, 0, i + 1);
        }
        frmBilanSaison *screen = f.open();
        child<QTabWidget>(screen, "tabGraphiques")->setCurrentIndex(1);
        QCOMPARE(rows(screen, "grdCouples").size(), 24);
        // From the bottom: the twentieth ranked (FR-1 x FR-2 and M-3 x F-3 both raised 4) up to
        // the first, at the top.
        QList<qreal> expected{4, 4};
        for (int chicks = 5; chicks <= 22; ++chicks)
            expected << chicks;
        QCOMPARE(bars(screen, "graphCouples", QStringLiteral("Jeunes élevés")), expected);
        QCOMPARE(child<QChartView>(screen, "graphCouples")->chart()->title(),
                 QStringLiteral("Jeunes élevés par couple (les 20 premiers sur 24)"));
    }

    void couplesRankedAsChosen()
    {
        Fixture f;
        // FR-5 x FR-6, 2024: 4 eggs, 1 clear, 3 alive: raises fewer than FR-1 x FR-2 (4 of 6
        // fertile eggs) but hatches every fertile egg. FR-3 x FR-4 raises 1 of 2 validated eggs:
        // too few to judge.
        const qint64 c3 = f.couple(f.record(QStringLiteral("FR-5"), 2022, QStringLiteral("Male")),
                                   f.record(QStringLiteral("FR-6"), 2022, QStringLiteral("Femelle")));
        f.outcome(f.laying(f.mating(c3, 2024, f.aviaryA, 3), QDate(2024, 4, 1), 4, true), 1, 0, 3);
        f.outcome(f.laying(f.mating2, QDate(2024, 6, 1), 2, true), 0, 0, 1);
        frmBilanSaison *screen = f.open();
        child<QTabWidget>(screen, "tabGraphiques")->setCurrentIndex(1);
        const auto shown = [&] {
            QStringList result;
            for (const QString &row : rows(screen, "grdCouples"))
                result << row.section(u'|', 0, 1) + u'|' + row.section(u'|', 9, 9);
            return result;
        };
        const QString unjudged = QStringLiteral("FR-3|FR-4|") + SeasonCouplesModel::tooFewEggs();
        QCOMPARE(text(screen, "cmbClasserPar"), QStringLiteral("Jeunes élevés"));
        QCOMPARE(shown(), (QStringList{"FR-1|FR-2|", "FR-5|FR-6|", unjudged}));
        // The first ranked at the top, drawn last; the couple not judged in a set of its own.
        QCOMPARE(bars(screen, "graphCouples", QStringLiteral("Jeunes élevés")), (QList<qreal>{0, 3, 4}));
        QCOMPARE(bars(screen, "graphCouples", SeasonCouplesModel::tooFewEggs()), (QList<qreal>{1, 0, 0}));

        QVERIFY(choose(child<QComboBox>(screen, "cmbClasserPar"), QStringLiteral("Taux d'éclosion")));
        QCOMPARE(shown(), (QStringList{"FR-5|FR-6|", "FR-1|FR-2|", unjudged}));
        QCOMPARE(bars(screen, "graphCouples", SeasonCouplesModel::tooFewEggs()), (QList<qreal>{50, 0, 0}));
        QCOMPARE(bars(screen, "graphCouples", QStringLiteral("Taux d'éclosion (%)")).value(2), 100.0);
    }

    void exportsTheShownTable()
    {
        Fixture f;
        QTemporaryDir dir;
        frmBilanSaison *screen = f.open();
        const QString csv = dir.filePath(QStringLiteral("bilan.csv"));
        f.env.prompter.files.enqueue(csv);
        click(screen, "cmdExporterCsv");
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY(content.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(content.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QVERIFY2(lines.value(0).startsWith(QStringLiteral("Mois;Oeufs pondus;")), qPrintable(lines.value(0)));
        QVERIFY(lines.contains(QStringLiteral("Mars 2024;5;1;1;3;2;0;80,0 %;75,0 %")));

        const QString png = dir.filePath(QStringLiteral("bilan.png"));
        f.env.prompter.files.enqueue(png);
        click(screen, "cmdExporterPng");
        const QImage image(png);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), child<QChartView>(screen, "graphPontes")->size() * screen->devicePixelRatioF());

        QString title;
        QStringList texts;
        f.env.prompter.onPreview = [&](const QString &t, const std::function<void(QPrinter *)> &paint) {
            title = t;
            RecordingPrinter recorder;
            paint(&recorder);
            texts = recorder.texts();
        };
        click(screen, "cmdImprimer");
        QCOMPARE(title, QStringLiteral("Bilan de la saison 2024 - Toutes les volières - Pontes par mois"));
        QVERIFY(texts.contains(title));
        QVERIFY(texts.contains(QStringLiteral("Mars 2024")));
        QVERIFY(texts.contains(QStringLiteral("80,0 %")));
        QVERIFY(f.env.prompter.previewCsv);
    }

    void barsOpenWhatTheyStandFor()
    {
        Fixture f;
        const qint64 winner = f.record(QStringLiteral("FR-9"), 2023, QStringLiteral("Male"));
        Sql::run(f.db(), QStringLiteral("UPDATE Identites SET souche = ? WHERE refFiche = ?"),
                 {QStringLiteral("L'Aigle"), winner});
        f.showResult(winner, QStringLiteral("Rouen"), QStringLiteral("1er prix"), 95, QDate(2024, 1, 20));
        frmBilanSaison *screen = f.open();
        auto *tabs = child<QTabWidget>(screen, "tabGraphiques");
        // The couple ranked first (FR-1 x FR-2, 4 raised) is drawn at the top, above FR-3 x FR-4.
        tabs->setCurrentIndex(1);
        clickChart(screen, "graphCouples", QPointF(2, 1));
        tabs->setCurrentIndex(3);
        clickChart(screen, "graphConcours", QPointF(0, 47));
        // March's clear egg, at the foot of its bar, in one aviary.
        tabs->setCurrentIndex(0);
        QVERIFY(choose(child<QComboBox>(screen, "CmbVoliere"), QStringLiteral("Volière A")));
        QTRY_COMPARE(text(screen, "lblPondus"), QStringLiteral("7"));
        clickChart(screen, "graphPontes", QPointF(2, 0.5));
        QCOMPARE(f.hub.calls, (QStringList{"openCoupleProduction FR-1 FR-2", "openStrainInHitParade L'Aigle",
                                           "openHatchingMonth Volière A 2024 3"}));
    }
};

NIDAREL_TEST_MAIN(tst_frmBilanSaison)
#include "tst_frmBilanSaison.moc"
