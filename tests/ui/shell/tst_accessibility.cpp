/*
 * Checks, through Qt's accessibility layer, that the program's screens can be read by assistive
 * tools. Each catalogued screen, each dialog and the menu panel is shown and waited on until its
 * window is exposed, and every control left without an accessible name is reported. On a breeding
 * filled by the fixture, each label that shows a value must expose a caption as its Name and the
 * shown text as its Value. openWithData opens each screen the way it is reached in use: inside the
 * hub's MDI area, or as a dialog kept in a holder that must outlive the checks. Every test builds
 * its own fixture and hub, so no state passes from one data row to the next.
 */
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/breeding/frmNouveau.h"
#include "ui/care/frmCarnetSante.h"
#include "ui/care/frmSoinIndividuel.h"
#include "ui/care/frmSoinsCollectif.h"
#include "ui/common/ScreenParts.h"
#include "ui/common/frmAide.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmGenerations.h"
#include "ui/genealogy/frmPropositions.h"
#include "ui/genealogy/frmVerifGenealogie.h"
#include "ui/preferences/frmListe.h"
#include "ui/records/frmModifFiche.h"
#include "ui/reproduction/frmCalendrier.h"
#include "ui/reproduction/frmConfirmCouple.h"
#include "ui/reproduction/frmDetailAccouplement.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/reproduction/frmNouvelleEclosion.h"
#include "ui/reproduction/frmNouvellePonte.h"
#include "ui/reproduction/frmSelectionCouple.h"
#include "ui/shell/ScreenCatalog.h"
#include "ui/shell/frmMain.h"
#include "ui/shell/frmMenu.h"
#include "ui/shows/frmOptResultatExpo.h"
#include "ui/shows/frmResultatExpo.h"
#include "ui/statistics/frmComplementaire.h"
#include "ui/statistics/frmHitParade.h"
#include "ui/statistics/frmStatParCouple.h"

#include "support/TestMain.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <QtTest>

using namespace ScreenDriver;

namespace {
// Unnamed controls are listed only once the screen's window is exposed. If exposure times out, the
// result is a single entry naming the screen, so the caller's emptiness check still fails instead
// of passing on an empty list.
QStringList shownUnnamed(QWidget *screen)
{
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen->window()))
        return {QStringLiteral("%1 not shown").arg(screen->objectName())};
    return unnamedControls(screen);
}

// Clicks the centre of the row's on-screen rectangle inside the viewport, the way a mouse would.
// The row must exist, because item(row) is used without a check.
void clickLine(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
// Same as clickLine, for a table cell. The model index at row and column gives the rectangle to
// click.
void clickCell(QTableView *grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, column)).center());
}

// The care Vermifuge, from 1 March 2024, as typed on a treatment screen.
void startOn1March(QWidget *screen)
{
    type(screen, QStringLiteral("txtJouradministration"), QStringLiteral("1"));
    type(screen, QStringLiteral("txtMoisadministration"), QStringLiteral("3"));
    // The year is picked from the combo's entries rather than typed, so the combo must offer that
    // year.
    choose(child<QComboBox>(screen, QStringLiteral("cmbAnneeadministration")), QStringLiteral("2024"));
    choose(child<QComboBox>(screen, QStringLiteral("cmbChoixSoin")), QStringLiteral("Vermifuge"));
}

// The dialog is built on the heap and handed to the holder, which deletes any dialog it held
// before. The returned pointer stays valid only while the holder keeps it, which is why
// valuesAreHeard keeps its unique_ptr until every check has run.
template <class Dialog> Dialog *ownDialog(std::unique_ptr<QWidget> &holder, Session &session)
{
    auto *dialog = new Dialog(session);
    holder.reset(dialog);
    return dialog;
}

// A screen opened on the fixture's season and filled as a user fills it: child screens in the
// hub's area, dialogs on their own (shown, not run modally).
QWidget *openWithData(const QString &name, BreedingFixture &f, TestHub &hub, std::unique_ptr<QWidget> &dialog)
{
    // The fixture's season supplies the product and mating ids used below.
    const BreedingFixture::Season s = f.season();
    Session &session = f.session();
    if (name == QLatin1String("frmModifFiche")) {
        // A characteristic value worth points, so that the points and their total show.
        Sql::run(f.db(),
                 QStringLiteral("INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) "
                                "VALUES (1, 'Bon', 2.5)"));
        // Characteristic 1 of the season's product gets the value 'Bon', matching the row just
        // inserted with indexLabel 1. This is what gives lblPoint(1) and lblTotal something to
        // show.
        session.records().setValue(s.product, 1, QStringLiteral("Bon"));
        auto *screen = hub.open<frmModifFiche>();
        screen->trouveUneFiche(QStringLiteral("FR-3"));
        return screen;
    }
    if (name == QLatin1String("frmHitParade")) {
        auto *screen = hub.open<frmHitParade>();
        // A male-only search, so that lblNbTrouveResult has a count to show.
        SearchCriteria males;
        males.sexe = QStringLiteral("Male");
        screen->chargeRecherche(males);
        return screen;
    }
    if (name == QLatin1String("frmAscendance")) {
        auto *screen = hub.open<frmAscendance>();
        screen->chercher(QStringLiteral("FR-3"));
        return screen;
    }
    if (name == QLatin1String("frmVerifGenealogie")) {
        auto *screen = hub.open<frmVerifGenealogie>();
        screen->verifier();
        return screen;
    }
    if (name == QLatin1String("frmNouvellePonte")) {
        auto *screen = hub.open<frmNouvellePonte>();
        // The mating is set before the laying date is typed, and the date is entered day, month,
        // then year. valuesAreHeard then expects lblDateEclosion to show a value.
        screen->setMating(s.mating);
        type(screen, QStringLiteral("txtJourPonte"), QStringLiteral("1"));
        type(screen, QStringLiteral("txtMoisPonte"), QStringLiteral("3"));
        choose(child<QComboBox>(screen, QStringLiteral("cmbAnneePonte")), QStringLiteral("2024"));
        return screen;
    }
    if (name == QLatin1String("frmNouvelleEclosion")) {
        auto *screen = hub.open<frmNouvelleEclosion>();
        screen->showMonth(QStringLiteral("Volière d'été"), 3);
        // The click on the first line of lstEclosions fills lblDatePonte, lblDateEclosion and
        // lblCase, so the month shown must list at least one hatching.
        clickLine(child<QListWidget>(screen, QStringLiteral("lstEclosions")), 0);
        return screen;
    }
    if (name == QLatin1String("frmSoinIndividuel")) {
        auto *screen = hub.open<frmSoinIndividuel>();
        screen->prepare(QStringLiteral("FR-1"));
        startOn1March(screen);
        return screen;
    }
    if (name == QLatin1String("frmSoinsCollectif")) {
        auto *screen = hub.open<frmSoinsCollectif>();
        screen->prepare(QStringLiteral("Volière d'été"));
        startOn1March(screen);
        return screen;
    }
    if (name == QLatin1String("frmComplementaire")) {
        auto *screen = hub.open<frmComplementaire>();
        // The couple is filled before the hatching grid, the same order the screen is used in.
        screen->RemplitCouple(QStringLiteral("FR-1"), QStringLiteral("FR-2"));
        screen->RemplirGrilleEclosions();
        return screen;
    }
    if (name == QLatin1String("frmStatParCouple")) {
        auto *screen = hub.open<frmStatParCouple>();
        SearchCriteria males;
        males.sexe = QStringLiteral("Male");
        screen->ChargeRecherche(males, true);
        // Clicking the first cell of the upper grid is what fills the lbl...Haut panel that the
        // data row lists.
        clickCell(child<QTableView>(screen, QStringLiteral("GrilleListeHaut")), 0, 0);
        return screen;
    }
    if (name == QLatin1String("frmResultatExpo")) {
        auto *screen = hub.open<frmResultatExpo>();
        // The ring is set before the search runs, since rechercherFiche works on it.
        screen->setRing(QStringLiteral("FR-1"));
        screen->rechercherFiche();
        return screen;
    }
    if (name == QLatin1String("frmCarnetSante")) {
        auto *screen = ownDialog<frmCarnetSante>(dialog, session);
        screen->rechercher(QStringLiteral("FR-1"));
        // The dialog is shown before the click, because the click is aimed at the row's on-screen
        // rectangle.
        screen->show();
        clickLine(child<QListWidget>(screen, QStringLiteral("lstResult")), 0);
        return screen;
    }
    if (name == QLatin1String("frmGenerations")) {
        auto *screen = ownDialog<frmGenerations>(dialog, session);
        screen->chercher(QStringLiteral("FR-1"));
        screen->show();
        clickCell(child<QTableView>(screen, QStringLiteral("MflxAccouplementCouples")), 0, 3);
        return screen;
    }
    // The data rows 'frmPropositions couple' and 'frmPropositions partners' share one screen. The
    // name's suffix decides whether a second ring is passed.
    if (name.startsWith(QLatin1String("frmPropositions"))) {
        auto *screen = ownDialog<frmPropositions>(dialog, session);
        // A couple: their product's tree; one bird: its partners.
        screen->prepare(QStringLiteral("FR-1"),
                        name.endsWith(QLatin1String("couple")) ? QStringLiteral("FR-2") : QString());
        return screen;
    }
    if (name == QLatin1String("frmOptResultatExpo")) {
        auto *screen = ownDialog<frmOptResultatExpo>(dialog, session);
        screen->setRing(QStringLiteral("FR-1"));
        return screen;
    }
    f.env.prompter.answers.enqueue(false); // frmModifFiche offers a first record
    // Any other name is opened by name through the hub, with no data typed in.
    return hub.openScreen(name);
}

// Builds the failure text as UTF-8 bytes. It is returned by value, so the caller's constData()
// stays valid for the whole QVERIFY2.
QByteArray describe(const QWidget *screen, const QStringList &missing)
{
    return QStringLiteral("%1 without accessible name: %2")
        .arg(screen->objectName(), missing.join(QStringLiteral(", ")))
        .toUtf8();
}
} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void catalogueScreens_data()
    {
        QTest::addColumn<QString>("name");
        // Names are sorted so the rows come in a stable order. frmGestionEclosions is checked
        // separately in dialogs().
        QStringList names = screenCatalog().keys();
        names.sort();
        for (const QString &name : names)
            if (name != QLatin1String("frmGestionEclosions")) // a modal dialog: see dialogs()
                QTest::newRow(qPrintable(name)) << name;
    }

    void catalogueScreens()
    {
        QFETCH(QString, name);
        BreedingFixture f;
        TestHub hub(f.session());
        // The MDI area is shown so that a child screen opened in it can be exposed.
        hub.mdiArea()->show();
        f.env.prompter.answers.enqueue(false); // frmModifFiche offers a first record
        QWidget *screen = hub.openScreen(name);
        QVERIFY(screen);
        const QStringList missing = shownUnnamed(screen);
        QVERIFY2(missing.isEmpty(), describe(screen, missing).constData());
    }

    // Open on a breeding with data, every label says what it shows; a label showing a value reads
    // as its caption, with the value.
    void valuesAreHeard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("values");
        // Records every name given its own row. The catalogue loop at the end uses it so no screen
        // gets two rows with the same name.
        QStringList described;
        const auto row = [&described](const QString &name, const QStringList &values) {
            described << name;
            QTest::newRow(qPrintable(name)) << name << values;
        };
        // Six label names for one side, built as 'lbl' + field + side. For example, panel('Male')
        // gives lblVarieteMale, lblBagueMale, lblJourMale, lblMoisMale, lblAnneeMale and
        // lblSoucheMale.
        const auto panel = [](const QString &side) {
            QStringList names;
            for (const char *field : {"Variete", "Bague", "Jour", "Mois", "Annee", "Souche"})
                names << QStringLiteral("lbl") + QLatin1String(field) + side;
            return names;
        };
        row(QStringLiteral("frmNouvellePonte"), QStringList{"lblDateEclosion"});
        row(QStringLiteral("frmNouvelleEclosion"), QStringList{"lblDatePonte", "lblDateEclosion", "lblCase"});
        row(QStringLiteral("frmSoinIndividuel"),
            QStringList{"lblVarieteInfo", "lblJourNaissance", "lblMoisNaissance", "lblAnneeNaissance", "lblSoucheInfo",
                        "lblProchainRappel"});
        row(QStringLiteral("frmSoinsCollectif"), QStringList{"lblNbCase", "lblProchainRappel"});
        row(QStringLiteral("frmCarnetSante"),
            QStringList{"lblBagueInfo", "lblDernierRappel", "lblProchainRappel", "lblFinDelaiAttente"});
        row(QStringLiteral("frmModifFiche"), QStringList{"lblConsanguinite", "lblPoint(1)", "lblTotal"});
        row(QStringLiteral("frmHitParade"), QStringList{"lblNbTrouveResult"});
        row(QStringLiteral("frmCahierElevage"), QStringList{"lblVarieteMale(3)", "lblVarieteFemelle(3)"});
        row(QStringLiteral("frmAscendance"), QStringList{"lblConsanguinite", "lblAncetresCommuns", "lblTitreBague"});
        QStringList partners;
        // Twelve names in all: the six fields for Male, then the same six for Femelle, such as
        // lblJourNaissanceFemelle.
        for (const char *side : {"Male", "Femelle"})
            for (const char *field : {"Variete", "Bague", "JourNaissance", "MoisNaissance", "AnneeNaissance", "Souche"})
                partners << QStringLiteral("lbl") + QLatin1String(field) + QLatin1String(side);
        row(QStringLiteral("frmGenerations"), partners);
        row(QStringLiteral("frmPropositions couple"),
            QStringList{"lblOiseaux", "lblConsanguinite", "lblAncetresCommuns"});
        row(QStringLiteral("frmPropositions partners"), QStringList{"lblOiseaux", "lblNombre"});
        row(QStringLiteral("frmVerifGenealogie"), QStringList{"lblResultat"});
        row(QStringLiteral("frmComplementaire"),
            panel(QStringLiteral("Male")) + panel("Femelle") + QStringList{"TXTNbProduits"});
        row(QStringLiteral("frmStatParCouple"), panel(QStringLiteral("Haut")));
        row(QStringLiteral("frmBilanSaison"),
            QStringList{"lblPondus", "lblClairs", "lblMorts", "lblVivants", "lblEnAttente", "lblFertilite",
                        "lblTauxEclosion"});
        row(QStringLiteral("frmResultatExpo"), QStringList{"lblVarieteInfo", "lblJourNaissance", "lblMoisNaissance",
                                                           "lblAnneeNaissance", "lblSoucheInfo"});
        // An empty list: this screen is only checked for mute labels.
        row(QStringLiteral("frmOptResultatExpo"), QStringList());
        // The other screens of the menu panel, as they open.
        QStringList catalogue = screenCatalog().keys();
        catalogue.sort();
        // Catalogue screens without a row of their own get an empty value list, so only the
        // mute-label check applies to them.
        for (const QString &name : catalogue)
            if (name != QLatin1String("frmGestionEclosions") && !described.contains(name))
                QTest::newRow(qPrintable(name)) << name << QStringList();
    }

    void valuesAreHeard()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, values);
        BreedingFixture f;
        TestHub hub(f.session());
        hub.mdiArea()->show();
        // Declared before the screen is opened so that a dialog opened by openWithData lives until
        // the end of this test.
        std::unique_ptr<QWidget> dialog;
        QWidget *screen = openWithData(name, f, hub, dialog);
        QVERIFY(screen);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen->window()));
        // Every label on the screen must say what it shows. Any label that does not is listed in
        // the failure message.
        const QStringList mute = muteLabels(screen);
        QVERIFY2(mute.isEmpty(), qPrintable(mute.join(QStringLiteral(", "))));
        for (const QString &value : values) {
            auto *label = child<QLabel>(screen, value);
            // simplified() collapses runs of spaces and line breaks, so layout whitespace does not
            // count as a difference when the text is compared with the accessible Value.
            const QString shown = label->text().simplified();
            QVERIFY2(!shown.isEmpty() && label->isVisibleTo(screen), qPrintable(value + " shows no value"));
            const QString caption = accessibleText(label, QAccessible::Name);
            // The Name must be a caption distinct from the text. For example, a value box
            // captioned 'Variété' and showing 'Rouge' has Name 'Variété' and Value 'Rouge'. A Name
            // equal to 'Rouge' would mean the value is read without its caption.
            QVERIFY2(!caption.isEmpty() && caption != shown,
                     qPrintable(QStringLiteral("%1 « %2 » is read without its caption").arg(value, shown)));
            QCOMPARE(accessibleText(label, QAccessible::Value).simplified(), shown);
        }
    }

    void menuPanelCategories_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Ajout") << "Ajout";
        QTest::newRow("Stats") << "Stats";
        QTest::newRow("Preference") << "Preference";
    }

    void menuPanelCategories()
    {
        QFETCH(QString, key);
        TestEnvironment env;
        frmMain main(env.prompter, env.clock, env.settings);
        // numeroEntrer is set to 1, the value the window holds after its first activation.
        main.numeroEntrer = 1;
        main.show();
        // The action whose object name is the data key is triggered, then the frmMain panel is
        // shown and its controls are checked.
        main.findChild<QAction *>(key)->trigger();
        auto *panel = ScreenDriver::child<frmMenu>(&main, QStringLiteral("frmMenu"));
        panel->show();
        const QStringList missing = shownUnnamed(&main);
        QVERIFY2(missing.isEmpty(), describe(&main, missing).constData());
        // Each arrow is named by the entry it opens.
        int entries = 0;
        // Goes through at most eight entry slots, MenuD(1) to MenuD(8), and skips the hidden ones.
        for (int n = 1; n <= 8; ++n) {
            auto *arrow = ScreenDriver::child<QAbstractButton>(panel, QStringLiteral("MenuD(%1)").arg(n));
            if (!arrow->isVisible())
                continue;
            ++entries;
            const QString caption = ScreenDriver::text(panel, QStringLiteral("LabelMenuD(%1)").arg(n));
            // Each visible arrow's accessible name must equal the caption of its LabelMenuD with
            // the surrounding spaces removed.
            QCOMPARE(accessibleText(arrow, QAccessible::Name), caption.trimmed());
        }
        // At least one visible entry is required, so a panel with no entries cannot pass without
        // checking anything.
        QVERIFY(entries > 0);
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *name : {"frmChoixElevage", "frmNouveau", "frmListe", "frmCalendrier", "frmConfirmCouple",
                                 "frmAide", "frmGestionEclosions", "frmSelectionCouple", "frmDetailAccouplement"})
            QTest::newRow(name) << name;
    }

    void dialogs()
    {
        QFETCH(QString, screen);
        BreedingFixture f;
        TestHub hub(f.session());
        // frmNouveau takes pointers to these two combos. Declaring them before the dialog means
        // they are destroyed after it.
        QComboBox types, breeds;
        std::unique_ptr<QWidget> dialog;
        if (screen == QLatin1String("frmChoixElevage"))
            dialog = std::make_unique<frmChoixElevage>(f.session());
        else if (screen == QLatin1String("frmNouveau")) {
            auto nouveau = std::make_unique<frmNouveau>(&types, &breeds, f.env.prompter);
            nouveau->ask(QStringLiteral("Ajout d'une race"),
                         QStringLiteral("Veuillez taper dans cette zone le nom d'une race  !"));
            dialog = std::move(nouveau);
        } else if (screen == QLatin1String("frmListe"))
            dialog = std::make_unique<frmListe>(f.session(), NameList::varieties());
        else if (screen == QLatin1String("frmCalendrier"))
            dialog = std::make_unique<frmCalendrier>(f.session());
        else if (screen == QLatin1String("frmConfirmCouple"))
            dialog = std::make_unique<frmConfirmCouple>(f.session());
        else if (screen == QLatin1String("frmGestionEclosions"))
            dialog = std::make_unique<frmGestionEclosions>(f.session());
        else if (screen == QLatin1String("frmSelectionCouple"))
            dialog = std::make_unique<frmSelectionCouple>(f.session());
        else if (screen == QLatin1String("frmDetailAccouplement"))
            dialog = std::make_unique<frmDetailAccouplement>(f.session());
        else
            dialog = std::make_unique<frmAide>();
        const QStringList missing = shownUnnamed(dialog.get());
        QVERIFY2(missing.isEmpty(), describe(dialog.get(), missing).constData());
    }

    void helpPictureIsAButtonNamedAide()
    {
        BreedingFixture f;
        frmChoixElevage screen(f.session());
        screen.show();
        QWidget *help = ScreenDriver::child(&screen, QStringLiteral("ImgAide"));
        // The help picture must read as a pressable control named 'Aide': a non-null interface,
        // that name, and an action interface that offers the press action.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(help);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Aide"));
        QVERIFY(iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    void valueBoxReadsItsCaptionAndTheValueShownNow()
    {
        QWidget screen;
        // A value box reads its caption as Name and its current text as Value, re-read after each
        // change.
        QLabel *box = ScreenParts::valueBox(QStringLiteral("lblVariete"), QStringLiteral("Variété"), &screen);
        box->setText(QStringLiteral("Rouge"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Variété"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Rouge"));
        box->setText(QStringLiteral("Bleu écaillé"));
        // After the text changes, the Description also carries the new text.
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Bleu écaillé"));
        box->clear();
        // Once cleared, the Value is an empty string, not the old text.
        QCOMPARE(iface->text(QAccessible::Value), QString());
    }
};

NIDAREL_TEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
