/*
 * Tests the individual record screen, frmModifFiche, against a breeding database built by
 * BreedingFixture and a TestHub that owns the MDI area and logs what the screen asks of it. Before
 * each test function and data row, init makes a new fixture, hub and picture folder, and shows and
 * activates the MDI area. Records are added straight through RecordStore or SQL, and the screen is
 * driven by mouse clicks, typing and accessibility calls. Results are read back from the
 * Identites, Liaisons, Couples and SoinIndividuel tables, from the prompter's recorded messages
 * and queued answers, and from the calls the hub logs.
 */
#include "core/common/ProgramFolder.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/settings/PreferenceFiles.h"
#include "support/BreedingFixture.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/common/frmAide.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/records/frmGrandeImage.h"
#include "ui/records/frmModifFiche.h"
#include "ui/records/frmNouvelleFiche.h"
#include "ui/records/frmRechercher.h"

#include "support/TestMain.h"
#include <QAccessible>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <QtTest>

#include <functional>

using ScreenDriver::child;
using ScreenDriver::choose;
using ScreenDriver::type;

// What a probe read each time the watched widget was painted.
class PaintWatch : public QObject
{
public:
    // Installs itself as the watched widget's event filter and keeps the probe to run later, so
    // whatever the probe captures must outlive the watch.
    PaintWatch(QWidget *watched, std::function<QString()> probe) : m_probe(std::move(probe))
    {
        watched->installEventFilter(this);
    }
    // One probe result per paint event, in the order the paints happened.
    QStringList seen;

protected:
    // Returns false so every event, paint included, still reaches the widget; the probe reads the
    // screen just before the widget paints.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            seen << m_probe();
        return false;
    }

private:
    std::function<QString()> m_probe;
};

// The record screen against a real breeding file: moves, pending edits, status, deletion,
// lookups, points and chart, photos and the printed sheet.
class tst_frmModifFiche : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnCurrentYearSortedByRing();
    void emptyYearOffersNewRecord_data();
    void emptyYearOffersNewRecord();
    void emptyYearAskedOnce();
    void navigation();
    void inbreedingOfTheRecordShown();
    void pendingEditsSavedOnNavigation();
    void editsSavedMeanwhileElsewhereAreNotOverwritten();
    void pendingEditsSavedOnQuitAndClose();
    void accessibleEditsSaved();
    void wrongBoxesKeepTheRecord_data();
    void wrongBoxesKeepTheRecord();
    void birthYearRequiredAndPlausible_data();
    void birthYearRequiredAndPlausible();
    void ringNumbersAndLongComment_data();
    void ringNumbersAndLongComment();
    void statusToggles();
    void aliveToggleFailureChangesNothing();
    void eatenWithinAWithdrawalPeriodIsConfirmed();
    void eatenWhileACollectiveWithdrawalRunsIsConfirmed();
    void closingHandsOverToTheOtherWindow();
    void deletion_data();
    void deletion();
    void deletingLastRecords();
    void yearChoice();
    void lookupToAnotherYear();
    void lookupFailuresLeaveDisplay();
    void lookupDialogFromButton();
    void activationFromAnotherWindow();
    void savedSearchDisplay();
    void pointsAndTotal();
    void chartDefaultSlots();
    void chartSameCharacteristicInTwoSlots();
    void newPhoto();
    void photoRefusedAndCleared();
    void photoViewer();
    void printSheet();
    void printWithoutRecord();
    void newRecordAndDetails();
    void closingWhenTheFileIsGone();
    void helpTopic();

private:
    frmModifFiche *open();
    // year defaults to 2024, the year the screen opens on in these tests; std::nullopt stores a
    // record with no birth year.
    qint64 add(const QString &ring, std::optional<int> year = 2024, const QString &sex = QString());
    // Returns an invalid QVariant when the record has no row, which the deletion tests use to tell
    // that a record is gone.
    QVariant field(const QString &column, qint64 ref) const;
    // The monMenu(i) buttons. From the navigation test: 9 goes to the first record, 10 back one,
    // 11 on one and 12 to the last.
    QPushButton *menu(QWidget *screen, int i)
    {
        return child<QPushButton>(screen, QStringLiteral("monMenu(%1)").arg(i));
    }
    QString position(QWidget *screen) { return child<QLabel>(screen, QStringLiteral("lblPosition"))->text(); }
    QString ring(QWidget *screen) { return child<QLineEdit>(screen, QStringLiteral("txtNumeroBague"))->text(); }
    // Makes a JPEG in the temporary folder and returns its path; 320 by 240 pixels unless a size
    // is given.
    QString makePicture(const QString &name, QSize size = QSize(320, 240));
    void addValue(int characteristic, const QString &name, double points);
    // slot counts from 1, matching the chart's bar sets 0 to 8.
    double bar(QWidget *screen, int slot);

    // Rebuilt by init for every test and data row. m_env points into it and is cleared in cleanup
    // before it goes.
    std::unique_ptr<BreedingFixture> m_fx;
    TestEnvironment *m_env = nullptr; // m_fx's
    // Built on the session inside m_fx, so it is destroyed before m_fx.
    std::unique_ptr<TestHub> m_hub;
    // Holds the pictures made by makePicture and the printed PDF; the folder goes away with its
    // contents in cleanup.
    std::unique_ptr<QTemporaryDir> m_pictures;
};

void tst_frmModifFiche::init()
{
    m_fx = std::make_unique<BreedingFixture>();
    m_env = &m_fx->env;
    m_hub = std::make_unique<TestHub>(m_env->session);
    m_hub->mdiArea()->show();
    m_hub->mdiArea()->activateWindow();
    // The area must be the active window, because several tests check which subwindow is active
    // and the screen reloads on activation.
    QVERIFY(QTest::qWaitForWindowActive(m_hub->mdiArea()));
    m_pictures = std::make_unique<QTemporaryDir>();
}

void tst_frmModifFiche::cleanup()
{
    // Order matters: the hub refers to the session inside m_fx, so it is reset first, and m_env
    // would dangle once m_fx is reset.
    m_hub.reset();
    m_env = nullptr;
    m_fx.reset();
    m_pictures.reset();
}

frmModifFiche *tst_frmModifFiche::open()
{
    // Returns null when the hub opens something other than a frmModifFiche. The MDI area was
    // already shown and activated in init.
    return qobject_cast<frmModifFiche *>(m_hub->openScreen(QStringLiteral("frmModifFiche")));
}

qint64 tst_frmModifFiche::add(const QString &ringNumber, std::optional<int> year, const QString &sex)
{
    // The record is first stored through the fixture with year 0, and its anneeNaissance is then
    // set to NULL by SQL.
    if (!year) {
        // Only older files hold a record without birth year: no screen saves one.
        const qint64 ref = m_fx->record(ringNumber, 0, sex);
        m_fx->value(QStringLiteral("UPDATE Identites SET anneeNaissance = NULL WHERE refFiche = ?"), {ref});
        return ref;
    }
    Record r;
    r.numeroBague = ringNumber;
    r.anneeNaissance = year;
    r.sexe = sex;
    // Stored through the record store with only the ring, year and sex set; returns the new
    // refFiche.
    return RecordStore(m_env->session.database.db()).insert(r);
}

QVariant tst_frmModifFiche::field(const QString &column, qint64 ref) const
{
    // The column name is pasted into the query text, and the record ref is bound as a parameter.
    return Sql::scalar(m_env->session.database.db(),
                       QStringLiteral("SELECT %1 FROM Identites WHERE refFiche = ?").arg(column), {ref});
}

QString tst_frmModifFiche::makePicture(const QString &name, QSize size)
{
    // A blue picture with a white ellipse inset 20 pixels from each side, so the image is not one
    // plain colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 200));
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRect(QPoint(0, 0), size).adjusted(20, 20, -20, -20));
    painter.end();
    const QString path = m_pictures->filePath(name);
    image.save(path, "JPG");
    return path;
}

void tst_frmModifFiche::addValue(int characteristic, const QString &name, double points)
{
    Sql::run(m_env->session.database.db(),
             QStringLiteral("INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) "
                            "VALUES (?, ?, ?)"),
             {characteristic, name, points});
}

double tst_frmModifFiche::bar(QWidget *screen, int slot)
{
    auto *view = child<QChartView>(screen, QStringLiteral("monGraph"));
    // The chart holds one bar series with one bar set per slot, each with a single value.
    auto *series = qobject_cast<QBarSeries *>(view->chart()->series().first());
    return series->barSets().at(slot - 1)->at(0);
}

// Only 2024's records are listed, sorted by ring number: A1 comes first although C3 was added
// first, and the 2023 record is not counted in "Sur 3". With music on, opening plays Pig2.wav.
void tst_frmModifFiche::opensOnCurrentYearSortedByRing()
{
    m_env->settings.setMusicOn(true);
    add(QStringLiteral("C3"));
    add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    add(QStringLiteral("OLD"), 2023);
    frmModifFiche *screen = open();
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), QStringLiteral("frmModifFiche"));
    QCOMPARE(screen->property("Tag").toString(), QStringLiteral("2"));
    QCOMPARE(screen->displayMode(), 1);
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->currentText(), QStringLiteral("2024"));
    // The year combo offers 31 years.
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->count(), 31);
    QCOMPARE(ring(screen), QStringLiteral("A1"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 3"));
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblBague"))->text(), QStringLiteral("N° Bague"));
    // Characteristic labels are padded with blanks to 20 characters.
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lbl2"))->text(), QStringLiteral("Tête").leftJustified(20));
    QCOMPARE(child<QLineEdit>(screen, QStringLiteral("txtRaceDyna"))->text(), QStringLiteral("Cauchois"));
    QCOMPARE(m_env->sound.lastPlayed(), QStringLiteral("Pig2.wav"));
    QVERIFY(m_env->prompter.shown.isEmpty());
}

void tst_frmModifFiche::emptyYearOffersNewRecord_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Oui opens the new record on that year") << true;
    QTest::newRow("Non leaves the screen empty") << false;
}

// The only record is of 2023, so opening on 2024 asks one question, titled "Avertissement !", and
// the queued answer decides. Oui makes the hub open a new record for 2024; Non leaves the empty
// screen at N°0 Sur 0.
void tst_frmModifFiche::emptyYearOffersNewRecord()
{
    QFETCH(bool, yes);
    add(QStringLiteral("OLD"), 2023);
    m_hub->recordOnly = true;

    m_env->prompter.answers.enqueue(yes);
    frmModifFiche *screen = open();
    QCOMPARE(m_env->prompter.shown.size(), 1);
    QCOMPARE(m_env->prompter.shown[0].text,
             QStringLiteral("Vous n'avez pas de fiche enregistrée pour l'année 2024 dans l'élevage de cette race "
                            ",Voulez vous en enregistrer une maintenant ? "));
    QCOMPARE(m_env->prompter.shown[0].title, QStringLiteral("Avertissement !"));
    QVERIFY(m_env->prompter.shown[0].question);
    QCOMPARE(screen->displayMode(), 1);
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°0 Sur 0"));
    // QTRY_COMPARE allows the new record to arrive after open has returned.
    QTRY_COMPARE(m_hub->newRecords.size(), yes ? 1 : 0);
    if (yes) {
        QCOMPARE(m_hub->newRecords[0].year, QStringLiteral("2024"));
    }
}

// "Oui" opens the new-record screen in front, and the question is not asked again when the
// record screen is activated behind it.
void tst_frmModifFiche::emptyYearAskedOnce()
{
    m_env->prompter.answers.enqueue(true);
    frmModifFiche *screen = open();
    // Lets queued events run, the activations of both windows included, before the questions are
    // counted.
    QTest::qWait(50);
    QCOMPARE(m_env->prompter.shown.size(), 1);
    QMdiSubWindow *active = m_hub->mdiArea()->activeSubWindow();
    QVERIFY(active);
    QVERIFY(qobject_cast<frmNouvelleFiche *>(active->widget()));
    QCOMPARE(m_hub->newRecords.size(), 1);
    QVERIFY(screen->isVisible());
}

// The record's coefficient of inbreeding beside its position, for each record shown.
void tst_frmModifFiche::inbreedingOfTheRecordShown()
{
    const qint64 father = add(QStringLiteral("P"), 2020, QStringLiteral("Male"));
    const qint64 mother = add(QStringLiteral("M"), 2020, QStringLiteral("Femelle"));
    const qint64 son = add(QStringLiteral("S"), 2022, QStringLiteral("Male"));
    const qint64 daughter = add(QStringLiteral("D"), 2022, QStringLiteral("Femelle"));
    const qint64 inbred = add(QStringLiteral("I"));
    add(QStringLiteral("J"));
    m_fx->parents(son, father, mother);
    m_fx->parents(daughter, father, mother);
    m_fx->parents(inbred, son, daughter);
    frmModifFiche *screen = open();
    auto *label = child<QLabel>(screen, QStringLiteral("lblConsanguinite"));
    QCOMPARE(ring(screen), QStringLiteral("I"));
    QTRY_COMPARE(label->text(), QStringLiteral("Consanguinité : 25 %"));
    QCOMPARE(label->accessibleName(), QStringLiteral("Consanguinité"));

    // The next record is painted first, its coefficient comes after: the breeder never waits for
    // ten generations of ancestry to see the record.
    PaintWatch ringPainted(screen->findChild<QLineEdit *>(QStringLiteral("txtNumeroBague")),
                           [this, screen, label] { return ring(screen) + QLatin1Char('|') + label->text(); });
    // The watch records the ring and the label text at each repaint of the ring field. The first
    // repaint that shows J must carry an empty label, so the old 25 % is cleared and the new value
    // only comes later, which QTRY_COMPARE then waits for.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("J"));
    const QRegularExpression ringJ(QStringLiteral("^J\\|"));
    QTRY_VERIFY(!ringPainted.seen.filter(ringJ).isEmpty());
    QCOMPARE(ringPainted.seen.filter(ringJ).first(), QStringLiteral("J|"));
    QTRY_COMPARE(label->text(), QStringLiteral("Consanguinité : 0 %"));
}

// Each step clicks one button and checks where the screen lands; the ends of the list do not wrap.
void tst_frmModifFiche::navigation()
{
    for (const char *r : {"A", "B", "C"})
        add(QString::fromLatin1(r));
    frmModifFiche *screen = open();
    const struct
    {
        int button;
        QString ring;
        QString position;
    } steps[] = {
        {10, QStringLiteral("A"), QStringLiteral("Enregistrement N°1 Sur 3")}, // "<  " on the first stays
        {11, QStringLiteral("B"), QStringLiteral("Enregistrement N°2 Sur 3")},
        {12, QStringLiteral("C"), QStringLiteral("Enregistrement N°3 Sur 3")},
        {11, QStringLiteral("C"), QStringLiteral("Enregistrement N°3 Sur 3")}, // ">" on the last stays
        {10, QStringLiteral("B"), QStringLiteral("Enregistrement N°2 Sur 3")},
        {9, QStringLiteral("A"), QStringLiteral("Enregistrement N°1 Sur 3")},
    };
    // The back button's text carries two trailing blanks.
    QCOMPARE(menu(screen, 10)->text(), QStringLiteral("<  "));
    for (const auto &step : steps) {
        QTest::mouseClick(menu(screen, step.button), Qt::LeftButton);
        QCOMPARE(ring(screen), step.ring);
        QCOMPARE(position(screen), step.position);
    }
    QVERIFY(m_env->prompter.shown.isEmpty());
}

void tst_frmModifFiche::pendingEditsSavedOnNavigation()
{
    const qint64 a = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    // Edits reach the database only when the screen moves on. The ring, day, month, a comment with
    // an apostrophe and accents, a variety typed into the combo and the female option are all
    // written to A1 by the click on monMenu(11).
    type(child<QLineEdit>(screen, QStringLiteral("txtNumeroBague")), QStringLiteral("A1'bis"));
    type(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("5"));
    type(child<QLineEdit>(screen, QStringLiteral("txtMoisNaissance")), QStringLiteral("6"));
    auto *comment = child<QPlainTextEdit>(screen, QStringLiteral("txtCommentaire"));
    comment->setFocus();
    QTest::keyClicks(comment, QStringLiteral("Bon reproducteur d'"));
    comment->insertPlainText(QStringLiteral("été"));
    QTest::keyClicks(child<QComboBox>(screen, QStringLiteral("cmbVariete"))->lineEdit(), QStringLiteral("Rouge"));
    // optSexe(1) stores "Femelle", and optSexe(2) stores "?", as the end of the test shows.
    child<QRadioButton>(screen, QStringLiteral("optSexe(1)"))->click();
    QVERIFY(screen->hasPendingChanges());
    // Nothing written before the move.
    QCOMPARE(field(QStringLiteral("numeroBague"), a).toString(), QStringLiteral("A1"));

    // The year was not touched, so it is written back unchanged as 2024.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("B2"));
    QCOMPARE(field(QStringLiteral("numeroBague"), a).toString(), QStringLiteral("A1'bis"));
    QCOMPARE(field(QStringLiteral("jourNaissance"), a).toInt(), 5);
    QCOMPARE(field(QStringLiteral("moisNaissance"), a).toInt(), 6);
    QCOMPARE(field(QStringLiteral("anneeNaissance"), a).toInt(), 2024);
    QCOMPARE(field(QStringLiteral("sexe"), a).toString(), QStringLiteral("Femelle"));
    QCOMPARE(field(QStringLiteral("variete"), a).toString(), QStringLiteral("Rouge"));
    QCOMPARE(field(QStringLiteral("MemoIdentites"), a).toString(), QStringLiteral("Bon reproducteur d'été"));

    // The record shown again carries its saved values; "?" is stored as typed.
    QTest::mouseClick(menu(screen, 9), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("A1'bis"));
    // Showing A1'bis again reads the saved sex back into the options.
    QVERIFY(child<QRadioButton>(screen, QStringLiteral("optSexe(1)"))->isChecked());
    child<QRadioButton>(screen, QStringLiteral("optSexe(2)"))->click();
    // Going to the last record saves the sex change made on A1'bis.
    QTest::mouseClick(menu(screen, 12), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("sexe"), a).toString(), QStringLiteral("?"));
    QVERIFY(m_env->prompter.shown.isEmpty());
}

// Another workstation saves the record shown while the breeder edits it: the breeder's save is
// refused with what is stored now, the screen keeps the record and what was typed, and saving
// again (knowingly) puts the breeder's version in place.
void tst_frmModifFiche::editsSavedMeanwhileElsewhereAreNotOverwritten()
{
    const qint64 a = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    QTest::keyClicks(child<QComboBox>(screen, QStringLiteral("cmbVariete"))->lineEdit(), QStringLiteral("Rouge"));
    // Changes the stored comment after the screen has loaded A1, so the row on disk no longer
    // matches what the screen read.
    Sql::run(m_fx->db(), QStringLiteral("UPDATE Identites SET MemoIdentites = ? WHERE refFiche = ?"),
             {QStringLiteral("soigné par Paul"), a});

    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("A1"));
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("cmbVariete"))->currentText(), QStringLiteral("Rouge"));
    QCOMPARE(m_env->prompter.shown.size(), 1);
    QVERIFY2(m_env->prompter.last().startsWith(QStringLiteral("Un autre poste a modifié cette fiche")) &&
                 m_env->prompter.last().contains(QStringLiteral("Commentaire : soigné par Paul")),
             qPrintable(m_env->prompter.last()));
    QCOMPARE(field(QStringLiteral("MemoIdentites"), a).toString(), QStringLiteral("soigné par Paul"));
    QVERIFY(field(QStringLiteral("variete"), a).toString().isEmpty());

    // A second attempt on the same record goes through: the variety is written, the screen moves
    // to B2, and no new message appears.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("B2"));
    QCOMPARE(field(QStringLiteral("variete"), a).toString(), QStringLiteral("Rouge"));
    QCOMPARE(m_env->prompter.shown.size(), 1);
}

// What a screen reader sets goes through the accessibility interfaces, not key presses; moving
// on saves it like any other edit.
void tst_frmModifFiche::accessibleEditsSaved()
{
    addValue(1, QStringLiteral("Bon"), 3);
    const qint64 a = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    // Replaces the whole text, from 0 to the current character count, through the accessible
    // editable-text interface, as assistive software would. A failed QVERIFY here returns from the
    // lambda only.
    const auto setText = [](QWidget *widget, const QString &text) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible && accessible->editableTextInterface() && accessible->textInterface());
        accessible->editableTextInterface()->replaceText(0, accessible->textInterface()->characterCount(), text);
    };
    setText(child<QLineEdit>(screen, QStringLiteral("txtNumeroBague")), QStringLiteral("A1-lu"));
    setText(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("7"));
    setText(child<QPlainTextEdit>(screen, QStringLiteral("txtCommentaire")), QStringLiteral("dicté"));
    // Characteristic 1's value is set through its combo's line edit and is stored in Liaisons.Car1
    // when the screen moves on; "Bon" exists because of addValue above.
    setText(child<QComboBox>(screen, QStringLiteral("cmbCaracteristique(1)"))->lineEdit(), QStringLiteral("Bon"));
    QAccessibleInterface *female =
        QAccessible::queryAccessibleInterface(child<QRadioButton>(screen, QStringLiteral("optSexe(1)")));
    QVERIFY(female && female->actionInterface());
    QVERIFY(female->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // The toggle action must check the radio button just as a click would.
    female->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(child<QRadioButton>(screen, QStringLiteral("optSexe(1)"))->isChecked());

    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("B2"));
    QCOMPARE(field(QStringLiteral("numeroBague"), a).toString(), QStringLiteral("A1-lu"));
    QCOMPARE(field(QStringLiteral("jourNaissance"), a).toInt(), 7);
    QCOMPARE(field(QStringLiteral("MemoIdentites"), a).toString(), QStringLiteral("dicté"));
    QCOMPARE(field(QStringLiteral("sexe"), a).toString(), QStringLiteral("Femelle"));
    QCOMPARE(Sql::scalar(m_env->session.database.db(),
                         QStringLiteral("SELECT Car1 FROM Liaisons WHERE refFicheLiaison = ?"), {a})
                 .toString(),
             QStringLiteral("Bon"));
    QVERIFY(m_env->prompter.shown.isEmpty());
}

void tst_frmModifFiche::pendingEditsSavedOnQuitAndClose()
{
    // monMenu(6) saves the pending day, announces recordsChanged to the hub, and the screen goes
    // away. The second part reopens the screen and closes its MDI subwindow instead, which must
    // also save and return true.
    const qint64 a = add(QStringLiteral("A1"));
    frmModifFiche *screen = open();
    m_env->session.breedingBookKeptOpen = true;
    type(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("9"));
    QPointer<frmModifFiche> guard(screen);
    QTest::mouseClick(menu(screen, 6), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("jourNaissance"), a).toInt(), 9);
    // announced lists what the hub was told; the save must be announced to it.
    QVERIFY(m_hub->announced.contains(QStringLiteral("recordsChanged")));
    QTRY_VERIFY(guard.isNull());

    // Closing the child window itself saves too.
    screen = open();
    type(child<QLineEdit>(screen, QStringLiteral("txtMoisNaissance")), QStringLiteral("4"));
    guard = screen;
    // The screen's parent is its MDI subwindow, so this is the window's own close.
    QVERIFY(screen->parentWidget()->close());
    QCOMPARE(field(QStringLiteral("moisNaissance"), a).toInt(), 4);
    QTRY_VERIFY(guard.isNull());
}

// Each row types one bad value into one box, and the message must quote it. A1 is stored as
// February 2024, so typing 31 as the day gives a date that does not exist, and B2 is the other
// record's ring.
void tst_frmModifFiche::wrongBoxesKeepTheRecord_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters in the day") << "txtJourNaissance"
                                        << "3a"
                                        << "Le jour de naissance « 3a » n'est pas valable : tapez un nombre de 1 à "
                                           "31, ou laissez la case vide.";
    QTest::newRow("day 32") << "txtJourNaissance"
                            << "32"
                            << "Le jour de naissance « 32 » n'est pas valable : tapez un nombre de 1 à 31, ou "
                               "laissez la case vide.";
    QTest::newRow("negative day") << "txtJourNaissance"
                                  << "-1"
                                  << "Le jour de naissance « -1 » n'est pas valable : tapez un nombre de 1 à 31, ou "
                                     "laissez la case vide.";
    QTest::newRow("month 13") << "txtMoisNaissance"
                              << "13"
                              << "Le mois de naissance « 13 » n'est pas valable : tapez un nombre de 1 à 12, ou "
                                 "laissez la case vide.";
    QTest::newRow("letters in the month") << "txtMoisNaissance"
                                          << "ma"
                                          << "Le mois de naissance « ma » n'est pas valable : tapez un nombre de 1 "
                                             "à 12, ou laissez la case vide.";
    QTest::newRow("31 February") << "txtJourNaissance"
                                 << "31"
                                 << "Le 31/2/2024 n'existe pas : corrigez le jour ou le mois de naissance.";
    QTest::newRow("empty ring number") << "txtNumeroBague"
                                       << ""
                                       << "Vous Avez oublié de saisir un numero de Bague";
    QTest::newRow("ring number of another record") << "txtNumeroBague"
                                                   << "B2"
                                                   << "Le numéro de Bague « B2 » appartient déjà à une autre fiche "
                                                      ": choisissez-en un autre.";
}

// A1 is stored with day 10 and month 2, so that the day row can build 31 February.
void tst_frmModifFiche::wrongBoxesKeepTheRecord()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Record a;
    a.numeroBague = QStringLiteral("A1");
    a.anneeNaissance = 2024;
    a.moisNaissance = 2;
    a.jourNaissance = 10;
    const qint64 ref = RecordStore(m_env->session.database.db()).insert(a);
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    type(child<QLineEdit>(screen, box), text);

    // The move is refused: the position, the typed text and the stored values all stay.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts(), QStringList{message});
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));
    QCOMPARE(child<QLineEdit>(screen, box)->text(), text);
    QCOMPARE(field(QStringLiteral("numeroBague"), ref).toString(), QStringLiteral("A1"));
    QCOMPARE(field(QStringLiteral("jourNaissance"), ref).toInt(), 10);
    QCOMPARE(field(QStringLiteral("moisNaissance"), ref).toInt(), 2);

    // Closing asks whether to drop the changes; kept, the screen stays and the typing is not lost.
    m_env->prompter.answers.enqueue(false);
    // Closing repeats the same message and then asks whether to drop the changes. The queued Non
    // keeps the window open, so close returns false and three messages are recorded.
    QVERIFY(!screen->parentWidget()->close());
    QVERIFY(screen->isVisible());
    QCOMPARE(m_env->prompter.texts().size(), 3);
    QCOMPARE(m_env->prompter.texts().at(1), message);
    QCOMPARE(m_env->prompter.texts().at(2),
             QStringLiteral("Les modifications de cette fiche ne peuvent pas être enregistrées. Voulez-vous les "
                            "abandonner ?"));

    // Once corrected, the move goes on and the record is saved.
    type(child<QLineEdit>(screen, box), box == QLatin1String("txtNumeroBague") ? QStringLiteral("A1-C") : "1");
    // With the ring corrected to a new unique value, or the day or month set to 1, the same move
    // goes on and saves.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°2 Sur 2"));
    if (box == QLatin1String("txtNumeroBague"))
        QCOMPARE(field(QStringLiteral("numeroBague"), ref).toString(), QStringLiteral("A1-C"));
    else
        QCOMPARE(field(box == QLatin1String("txtJourNaissance") ? QStringLiteral("jourNaissance")
                                                                : QStringLiteral("moisNaissance"),
                       ref)
                     .toInt(),
                 1);
}

// Years from 1900 to the year after the current one, 2025 here, are accepted. An empty box, and
// one or two digits, each have their own message.
void tst_frmModifFiche::birthYearRequiredAndPlausible_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    const QString implausible = "L'année de naissance « %1 » n'est pas plausible : tapez une année de 1900 à 2025.";
    QTest::newRow("emptied") << ""
                             << "Vous n'avez pas indiqué l'année de naissance : choisissez-la dans la liste.";
    QTest::newRow("one digit") << "5"
                               << "L'année de naissance « 5 » n'est pas valable : choisissez une année dans la liste.";
    QTest::newRow("two digits") << "24"
                                << "L'année de naissance « 24 » n'est pas valable : choisissez une année dans la "
                                   "liste.";
    QTest::newRow("0000") << "0000" << implausible.arg("0000");
    QTest::newRow("before 1900") << "1899" << implausible.arg("1899");
    QTest::newRow("after next year") << "2026" << implausible.arg("2026");
}

// Emptying the year (or typing an impossible one) and moving on used to write the record
// without a year, or with year 5: it then vanished from every year list.
void tst_frmModifFiche::birthYearRequiredAndPlausible()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    const qint64 ref = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));
    // The year is typed into the combo's line edit, as a breeder would.
    type(child<QComboBox>(screen, QStringLiteral("cmbAnneeNaissance"))->lineEdit(), year);

    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts(), QStringList{message});
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));
    QCOMPARE(field(QStringLiteral("anneeNaissance"), ref).toInt(), 2024);

    // Next year and 1900 are plausible.
    for (const QString &plausible : {QStringLiteral("2025"), QStringLiteral("1900")}) {
        // Each plausible year is saved on the move to B2, then the test goes back to A1 for the
        // next one. The final check shows that no new message was added.
        type(child<QComboBox>(screen, QStringLiteral("cmbAnneeNaissance"))->lineEdit(), plausible);
        QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
        QCOMPARE(position(screen), QStringLiteral("Enregistrement N°2 Sur 2"));
        QCOMPARE(field(QStringLiteral("anneeNaissance"), ref).toString(), plausible);
        QTest::mouseClick(menu(screen, 10), Qt::LeftButton);
        QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));
    }
    QCOMPARE(m_env->prompter.texts(), QStringList{message});
}

// Ring numbers are stored trimmed and cut to 15 characters; apostrophes and inner blanks are kept.
void tst_frmModifFiche::ringNumbersAndLongComment_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("apostrophe") << "FR'2024'12"
                                << "FR'2024'12";
    QTest::newRow("blanks") << "AB 12 34"
                            << "AB 12 34";
    QTest::newRow("15 characters") << "123456789012345"
                                   << "123456789012345";
    QTest::newRow("16 typed, 15 kept") << "1234567890123456"
                                       << "123456789012345";
    QTest::newRow("blanks around") << "  C3 "
                                   << "C3";
}

void tst_frmModifFiche::ringNumbersAndLongComment()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    const qint64 ref = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    type(child<QLineEdit>(screen, QStringLiteral("txtNumeroBague")), typed);
    // A 10000-character comment, half accented letters and half apostrophes, replaces the whole
    // comment.
    const QString comment = QString(u'é').repeated(5000) + QString(u'\'').repeated(5000);
    child<QPlainTextEdit>(screen, QStringLiteral("txtCommentaire"))->selectAll();
    child<QPlainTextEdit>(screen, QStringLiteral("txtCommentaire"))->insertPlainText(comment);
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("numeroBague"), ref).toString(), stored);
    QCOMPARE(field(QStringLiteral("MemoIdentites"), ref).toString(), comment);

    // The record is found again by that ring number.
    screen->trouveUneFiche(stored);
    // trouveUneFiche finds the record by its stored ring and shows the full comment.
    QCOMPARE(ring(screen), stored);
    QCOMPARE(child<QPlainTextEdit>(screen, QStringLiteral("txtCommentaire"))->toPlainText().size(), 10000);
    QVERIFY(m_env->prompter.shown.isEmpty());

    // The other record's number, with blanks or in another case, is refused.
    for (const QString &other : {QStringLiteral(" B2"), QStringLiteral("b2 ")}) {
        // The comparison with the other ring ignores blanks and case, so " B2" and "b2 " are both
        // refused with one message each, and A1 keeps its stored ring.
        child<QLineEdit>(screen, QStringLiteral("txtNumeroBague"))->clear();
        type(child<QLineEdit>(screen, QStringLiteral("txtNumeroBague")), other);
        QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
        QCOMPARE(m_env->prompter.texts().size(), 1);
        QVERIFY(m_env->prompter.texts().first().contains(QStringLiteral("appartient déjà")));
        QCOMPARE(field(QStringLiteral("numeroBague"), ref).toString(), stored);
        m_env->prompter.clear();
    }
}

void tst_frmModifFiche::eatenWithinAWithdrawalPeriodIsConfirmed()
{
    // Today is 15 March 2024: the antibiotic given on the 10th keeps the animal off the table until 9 April.
    const qint64 rabbit = add(QStringLiteral("L-1"));
    // delaiAttente is the withdrawal period in days. The end quoted in the question is the
    // treatment day plus 30.
    const qint64 antibiotic = m_fx->care(QStringLiteral("Antibiotique"), QStringLiteral("0"));
    Sql::run(m_env->session.database.db(), QStringLiteral("UPDATE Soins SET delaiAttente = 30 WHERE refSoin = ?"),
             {antibiotic});
    m_fx->treatment(antibiotic, rabbit, QDate(2024, 3, 10), QStringLiteral("0"));
    frmModifFiche *screen = open();
    const QString question = QStringLiteral("Ce sujet a reçu le soin « Antibiotique » : son délai d'attente court "
                                            "jusqu'au 09/04/2024. Voulez-vous quand même le déclarer consommé ?");

    // Non leaves the consumed mark off, both on screen and in consomation; Oui then sets both.
    m_env->prompter.answers.enqueue(false);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(2)")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts(), QStringList{question});
    QCOMPARE(m_env->prompter.shown.last().title, QStringLiteral("Délai d'attente"));
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(2)"))->text(), QStringLiteral("[Non Consommé]"));
    QCOMPARE(field(QStringLiteral("consomation"), rabbit).toInt(), 0);

    m_env->prompter.answers.enqueue(true);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(2)")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(2)"))->text(), QStringLiteral("[Consommé]"));
    QCOMPARE(field(QStringLiteral("consomation"), rabbit).toInt(), 1);

    // Taking the mark off asks nothing.
    m_env->prompter.clear();
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(2)")), Qt::LeftButton);
    QVERIFY(m_env->prompter.shown.isEmpty());
    QCOMPARE(field(QStringLiteral("consomation"), rabbit).toInt(), 0);
}

void tst_frmModifFiche::eatenWhileACollectiveWithdrawalRunsIsConfirmed()
{
    // Nothing tells which animals lived in the treated aviary: any of them may have received it.
    const qint64 rabbit = add(QStringLiteral("L-1"));
    // A collective treatment with five days' withdrawal: the question quotes an end five days
    // after the treatment day. The animal is covered because it may have lived in the treated
    // aviary.
    const qint64 care = m_fx->care(QStringLiteral("Coccidiostatique"), QStringLiteral("0"));
    Sql::run(m_env->session.database.db(), QStringLiteral("UPDATE Soins SET delaiAttente = 5 WHERE refSoin = ?"),
             {care});
    m_fx->collectiveTreatment(care, m_fx->aviary(QStringLiteral("Clapier nord")), QDate(2024, 3, 12),
                              QStringLiteral("0"));
    frmModifFiche *screen = open();

    m_env->prompter.answers.enqueue(false);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(2)")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("Le soin collectif « Coccidiostatique » donné à « Clapier nord » a un délai "
                                        "d'attente qui court jusqu'au 17/03/2024, et ce sujet a pu le recevoir. "
                                        "Voulez-vous quand même le déclarer consommé ?")});
    QCOMPARE(field(QStringLiteral("consomation"), rabbit).toInt(), 0);
}

void tst_frmModifFiche::statusToggles()
{
    const qint64 a = add(QStringLiteral("A1"));
    const qint64 b = add(QStringLiteral("B2"));
    const QSqlDatabase db = m_env->session.database.db();
    // A1 gets two running treatments and B2 gets one, each with prevenir 1 and TraitementFini 0.
    for (qint64 ref : {a, a, b})
        Sql::run(db, QStringLiteral("INSERT INTO SoinIndividuel (refFiche, prevenir, TraitementFini) VALUES (?, 1, 0)"),
                 {ref});
    // A finished treatment of a living record stays finished when the record is only shown.
    Sql::run(db, QStringLiteral("INSERT INTO SoinIndividuel (refFiche, prevenir, TraitementFini) VALUES (?, 0, 1)"),
             {b});
    // Lists a record's treatments as prevenir/TraitementFini, in detailSoinIndividuel order.
    const auto treatments = [&](qint64 ref) {
        QSqlQuery q = Sql::run(db,
                               QStringLiteral("SELECT prevenir, TraitementFini FROM SoinIndividuel WHERE refFiche = ? "
                                              "ORDER BY detailSoinIndividuel"),
                               {ref});
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return rows.join(u' ');
    };

    frmModifFiche *screen = open();
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(0)"))->text(), QStringLiteral("[Vivant]"));
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(1)"))->text(), QStringLiteral("[Non Vendu]"));
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(2)"))->text(), QStringLiteral("[Non Consommé]"));
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(0)")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(0)"))->text(), QStringLiteral("[Mort]"));
    QCOMPARE(field(QStringLiteral("vivant"), a).toInt(), 0);
    // Marking A1 dead ends each of its treatments, so 1/0 becomes 0/1, and leaves B2's treatments
    // alone.
    QCOMPARE(treatments(a), QStringLiteral("0/1 0/1"));
    QCOMPARE(treatments(b), QStringLiteral("1/0 0/1"));

    // Marking A1 alive again turns its treatments back to 1/0.
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(0)")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(0)"))->text(), QStringLiteral("[Vivant]"));
    QCOMPARE(field(QStringLiteral("vivant"), a).toInt(), 1);
    QCOMPARE(treatments(a), QStringLiteral("1/0 1/0"));

    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(1)")), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(2)")), Qt::LeftButton);
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(1)"))->text(), QStringLiteral("[Vendu]"));
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(2)"))->text(), QStringLiteral("[Consommé]"));
    QCOMPARE(field(QStringLiteral("vente"), a).toInt(), 1);
    QCOMPARE(field(QStringLiteral("consomation"), a).toInt(), 1);
    // The sold status shows an image on its cube.
    QVERIFY(!child<QLabel>(screen, QStringLiteral("imgCube(1)"))->pixmap().isNull());

    // Moving on and back shows the flags as stored, and leaves treatments alone.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(1)"))->text(), QStringLiteral("[Non Vendu]"));
    QTest::mouseClick(menu(screen, 9), Qt::LeftButton);
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(1)"))->text(), QStringLiteral("[Vendu]"));
    // Showing B2 on the way did not touch its finished treatment or its sale flag.
    QCOMPARE(treatments(b), QStringLiteral("1/0 0/1"));
    QCOMPARE(field(QStringLiteral("vente"), b).toInt(), 0);
}

// The alive status and the record's treatments change together or not at all.
void tst_frmModifFiche::aliveToggleFailureChangesNothing()
{
    const qint64 a = add(QStringLiteral("A1"));
    const QSqlDatabase db = m_env->session.database.db();
    Sql::run(db, QStringLiteral("INSERT INTO SoinIndividuel (refFiche, prevenir, TraitementFini) VALUES (?, 1, 0)"),
             {a});
    // The trigger aborts every update of SoinIndividuel, so the part of the toggle that ends the
    // treatments fails. The screen must report this once, keep [Vivant] and leave vivant at 1.
    Sql::run(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON SoinIndividuel "
                                "BEGIN SELECT RAISE(ABORT, 'refusé'); END"));
    frmModifFiche *screen = open();
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(0)"))->text(), QStringLiteral("[Vivant]"));
    m_env->prompter.clear();
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(0)")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts().size(), 1); // the database's refusal, said
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblCube(0)"))->text(), QStringLiteral("[Vivant]"));
    QCOMPARE(field(QStringLiteral("vivant"), a).toInt(), 1);
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT prevenir || '/' || TraitementFini FROM SoinIndividuel")).toString(),
             QStringLiteral("1/0"));
}

void tst_frmModifFiche::deletion_data()
{
    // B'2 is the record deleted. With couples, B'2 is in two couples on top of C3 with A1;
    // without, only C3 with A1 exists. So Couples keeps 1 row after a confirmed deletion with
    // couples, 3 when it is refused, and 1 when there were no others. Deleting the second of three
    // shows C3 at N°2 Sur 2, and refusing keeps B'2 at N°2 Sur 3.
    QTest::addColumn<bool>("couples");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<QString>("positionAfter");
    const QString couplesQuestion = QStringLiteral(
        "Cette fiche fait partie d'un ou plusieurs accouplements, en la supprimant vous effacerez ses informations "
        "d'ascendance et de descendance, êtes vous sur de vouloir effacer cette fiche ?");
    QTest::newRow("no couple, Oui") << false << true
                                    << QStringList{QStringLiteral(
                                           "Etes Vous certain de vouloir supprimer la fiche ? B'2")}
                                    << "C3"
                                    << "Enregistrement N°2 Sur 2";
    QTest::newRow("no couple, Non") << false << false
                                    << QStringList{QStringLiteral(
                                           "Etes Vous certain de vouloir supprimer la fiche ? B'2")}
                                    << "B'2"
                                    << "Enregistrement N°2 Sur 3";
    QTest::newRow("couples, Oui") << true << true << QStringList{couplesQuestion, QStringLiteral("couple supprimé")}
                                  << "C3"
                                  << "Enregistrement N°2 Sur 2";
    QTest::newRow("couples, Non") << true << false
                                  << QStringList{couplesQuestion, QStringLiteral("couple non supprimé")} << "B'2"
                                  << "Enregistrement N°2 Sur 3";
}

void tst_frmModifFiche::deletion()
{
    QFETCH(bool, couples);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(QString, shownAfter);
    QFETCH(QString, positionAfter);
    const qint64 a = add(QStringLiteral("A1"));
    const qint64 b = add(QStringLiteral("B'2"));
    const qint64 c = add(QStringLiteral("C3"));
    const QSqlDatabase db = m_env->session.database.db();
    if (couples) {
        m_fx->couple(b, a);
        m_fx->couple(c, b);
    }
    m_fx->couple(c, a);
    frmModifFiche *screen = open();
    // Moves to B'2 before monMenu(3) is asked to delete it.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    m_env->prompter.answers.enqueue(yes);
    QTest::mouseClick(menu(screen, 3), Qt::LeftButton);

    QCOMPARE(m_env->prompter.texts(), messages);
    QCOMPARE(m_env->prompter.shown.first().title,
             couples ? QStringLiteral("Attention") : QStringLiteral("Attention !"));
    // unexpectedQuestions counts questions asked with no answer queued; none may occur.
    QCOMPARE(m_env->prompter.unexpectedQuestions, 0);
    QCOMPARE(ring(screen), shownAfter);
    QCOMPARE(position(screen), positionAfter);
    const bool deleted = yes;
    QCOMPARE(field(QStringLiteral("refFiche"), b).isValid(), !deleted);
    // With couples, Oui leaves only C3 with A1, and Non keeps all three couples; without couples,
    // the one couple stays either way.
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Couples")).toInt(), couples && yes ? 1
                                                                                      : couples      ? 3
                                                                                                     : 1);
    // Only the named rows go: the other records and the values row stay.
    QVERIFY(field(QStringLiteral("refFiche"), a).isValid());
    QVERIFY(field(QStringLiteral("refFiche"), c).isValid());
    QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Liaisons WHERE refFicheLiaison = ?"), {b}).toInt(),
             1);
}

void tst_frmModifFiche::deletingLastRecords()
{
    const qint64 a = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    const qint64 other = add(QStringLiteral("AUTRE"), 2023);
    frmModifFiche *screen = open();
    // The last of the list: the one before it shows.
    QTest::mouseClick(menu(screen, 12), Qt::LeftButton);
    // A bad day typed on the record to delete does not stop the deletion, and the record before it
    // is shown.
    type(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("zz"));
    m_env->prompter.answers.enqueue(true);
    QTest::mouseClick(menu(screen, 3), Qt::LeftButton);
    QCOMPARE(ring(screen), QStringLiteral("A1"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 1"));

    // The only record of the year: an empty screen where nothing breaks.
    m_env->prompter.answers.enqueue(true);
    // Deleting the only record left gives an empty screen: every button, the status cube, a sex
    // option and the photo viewer then say nothing, and closing succeeds.
    QTest::mouseClick(menu(screen, 3), Qt::LeftButton);
    QVERIFY(!field(QStringLiteral("refFiche"), a).isValid());
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°0 Sur 0"));
    QCOMPARE(ring(screen), QString());
    m_env->prompter.clear();
    // Clicks first, back, next, last and delete on the empty screen.
    for (int i : {9, 10, 11, 12, 3})
        QTest::mouseClick(menu(screen, i), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgCube(0)")), Qt::LeftButton);
    child<QRadioButton>(screen, QStringLiteral("optSexe(0)"))->click();
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lblVisualiserImage")), Qt::LeftButton);
    QVERIFY(m_env->prompter.shown.isEmpty());
    QVERIFY(screen->parentWidget()->close());
    QCOMPARE(field(QStringLiteral("numeroBague"), other).toString(), QStringLiteral("AUTRE"));
}

void tst_frmModifFiche::yearChoice()
{
    add(QStringLiteral("A24"));
    add(QStringLiteral("Z23"), 2023);
    add(QStringLiteral("B23"), 2023);
    frmModifFiche *screen = open();
    auto *years = child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"));
    // Choosing 2023 lists Z23 before B23, in the order they were stored, whereas opening sorts by
    // ring.
    QVERIFY(choose(years, QStringLiteral("2023")));
    // A chosen year lists the records in the order they were stored.
    QCOMPARE(ring(screen), QStringLiteral("Z23"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));

    // 2020 has no record. The question differs from the opening one by not naming the breed, and
    // Non leaves N°0 Sur 0.
    m_env->prompter.answers.enqueue(false);
    QVERIFY(choose(years, QStringLiteral("2020")));
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("Vous n'avez pas de fiche enregistrée pour l'année 2020 ,Voulez vous en "
                                        "enregistrer une maintenant ? ")});
    QCOMPARE(m_env->prompter.shown.last().title, QStringLiteral("Avertissement !"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°0 Sur 0"));

    // A year typed and validated with Enter.
    m_env->prompter.clear();
    // A typed year is validated with Enter. A word is refused with a message, and the record shown
    // stays.
    years->lineEdit()->selectAll();
    QTest::keyClicks(years, QStringLiteral("2024"));
    QTest::keyClick(years, Qt::Key_Return);
    QCOMPARE(ring(screen), QStringLiteral("A24"));
    years->lineEdit()->selectAll();
    QTest::keyClicks(years, QStringLiteral("deux"));
    QTest::keyClick(years, Qt::Key_Return);
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("« deux » n'est pas une année : choisissez une année dans la liste.")});
    QCOMPARE(ring(screen), QStringLiteral("A24"));
}

void tst_frmModifFiche::lookupToAnotherYear()
{
    add(QStringLiteral("A24"));
    add(QStringLiteral("Z22"), 2022);
    add(QStringLiteral("X'22"), 2022);
    frmModifFiche *screen = open();
    // Finding X'22 switches the year combo to 2022 and shows the record where it stands in that
    // year's stored order, N°2, with displayMode 2.
    screen->trouveUneFiche(QStringLiteral("X'22"));
    QVERIFY(m_env->prompter.shown.isEmpty());
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->currentText(), QStringLiteral("2022"));
    QCOMPARE(ring(screen), QStringLiteral("X'22"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°2 Sur 2"));
    QCOMPARE(screen->displayMode(), 2);

    // The next activation keeps the record found, the one after reloads the year by ring number.
    screen->activate();
    // The first activation only sets displayMode back to 1 and keeps the record found.
    QCOMPARE(screen->displayMode(), 1);
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°2 Sur 2"));
    // The second activation reloads 2022 sorted by ring. X'22 comes before Z22, so it becomes N°1.
    screen->activate();
    QCOMPARE(ring(screen), QStringLiteral("X'22"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));

    // Asked for a ring number, as the breeding book does.
    screen->trouveUneFiche(QStringLiteral("A24"));
    QCOMPARE(ring(screen), QStringLiteral("A24"));
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->currentText(), QStringLiteral("2024"));

    // Found whatever the case, as the store finds it.
    screen->trouveUneFiche(QStringLiteral("x'22"));
    // The ring is typed in lower case and the record is still found.
    QVERIFY(m_env->prompter.shown.isEmpty());
    QCOMPARE(ring(screen), QStringLiteral("X'22"));
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->currentText(), QStringLiteral("2022"));
}

void tst_frmModifFiche::lookupFailuresLeaveDisplay()
{
    // The breed has no record yet, so opening asks about the empty year; Non keeps the screen
    // empty.
    m_env->prompter.answers.enqueue(false);
    frmModifFiche *screen = open();
    m_env->prompter.clear();
    screen->trouveUneFiche(QStringLiteral("A"));
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("Vous n'avez aucune fiche dans cette race, la recherche est impossible !")});

    add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    // Stored without a birth year, so no year list holds it.
    add(QStringLiteral("SANS-ANNEE"), std::nullopt);
    // Activation reloads the year, so the records just added are seen.
    screen->activate();
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    m_env->prompter.clear();
    // An unknown ring is refused, and the screen keeps B2, its position and displayMode 2.
    screen->trouveUneFiche(QStringLiteral("INCONNU'"));
    QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Cette fiche n'éxiste pas dans cet élevage !")});
    QCOMPARE(ring(screen), QStringLiteral("B2"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°2 Sur 2"));
    QCOMPARE(screen->displayMode(), 2);

    m_env->prompter.clear();
    // A record without a birth year is refused with its own message, and the year combo stays on
    // 2024.
    screen->trouveUneFiche(QStringLiteral("SANS-ANNEE"));
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("Aucune Fiche ne correspond a la référence SANS-ANNEE")});
    QCOMPARE(ring(screen), QStringLiteral("B2"));
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->currentText(), QStringLiteral("2024"));
}

void tst_frmModifFiche::lookupDialogFromButton()
{
    const qint64 a = add(QStringLiteral("A24"));
    add(QStringLiteral("X'22"), 2022);
    frmModifFiche *screen = open();
    type(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("7"));
    bool seen = false;
    // The dialog is modal, so this zero-delay call runs inside its event loop once the click opens
    // it. It finds the visible search dialog, checks its texts and enters X'22 with Return; seen
    // proves it ran before the click returned.
    QTimer::singleShot(0, this, [&] {
        frmRechercher *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<frmRechercher *>(w); d && d->isVisible())
                dialog = d;
        QVERIFY(dialog);
        seen = true;
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblTitre"))->text(),
                 QStringLiteral("Recherche d'une fiche"));
        QCOMPARE(dialog->findChild<QGroupBox *>(QStringLiteral("cdrFiche"))->title(),
                 QStringLiteral("Veuillez saisir ici un numéro de Bague"));
        auto *box = dialog->findChild<QLineEdit *>(QStringLiteral("txtReference"));
        QTest::keyClicks(box, QStringLiteral("X'22"));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // monMenu(4) first saves the pending day, then opens the search dialog.
    QTest::mouseClick(menu(screen, 4), Qt::LeftButton);
    QVERIFY(seen);
    // The pending day was saved before the dialog opened.
    QCOMPARE(field(QStringLiteral("jourNaissance"), a).toInt(), 7);
    QCOMPARE(ring(screen), QStringLiteral("X'22"));
    QCOMPARE(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"))->currentText(), QStringLiteral("2022"));
    // Back from the lookup the year list answers again.
    QCOMPARE(screen->displayMode(), 1);
    QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour")), QStringLiteral("2024")));
    QCOMPARE(ring(screen), QStringLiteral("A24"));
}

void tst_frmModifFiche::activationFromAnotherWindow()
{
    add(QStringLiteral("B2"));
    add(QStringLiteral("A1"));
    frmModifFiche *screen = open();
    auto *mine = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°2 Sur 2"));
    auto *other = new QWidget;
    // Activating another subwindow and then the screen's own makes a real change of active window.
    QMdiSubWindow *otherFrame = m_hub->addChild(other);
    m_hub->mdiArea()->setActiveSubWindow(otherFrame);
    m_hub->mdiArea()->setActiveSubWindow(mine);
    QTRY_COMPARE(m_hub->mdiArea()->activeSubWindow(), mine);
    // Coming back reloads the year from its first record.
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 2"));
}

void tst_frmModifFiche::closingHandsOverToTheOtherWindow()
{
    add(QStringLiteral("A1"));
    // A second subwindow exists before the screen opens, so there is a window to take over when
    // the screen goes.
    QMdiSubWindow *otherFrame = m_hub->addChild(new QWidget);
    QPointer<frmModifFiche> screen = open();
    QTRY_COMPARE(m_hub->mdiArea()->activeSubWindow(), qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
    // The other window becomes active while the screen is being destroyed.
    screen->close();
    // The QPointer becomes null once the screen is deleted.
    QTRY_VERIFY(!screen);
    QCOMPARE(m_hub->mdiArea()->activeSubWindow(), otherFrame);
}

void tst_frmModifFiche::savedSearchDisplay()
{
    add(QStringLiteral("A24"));
    const qint64 x = add(QStringLiteral("X22"), 2022);
    frmModifFiche *screen = open();
    auto *years = child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour"));
    // RemplitChamps shows a given list of records instead of a year; the combo is first set to the
    // saved-search text.
    years->setEditText(QStringLiteral("En consultation de recherche"));
    const QList<Record> found{*RecordStore(m_env->session.database.db()).record(x)};
    screen->RemplitChamps(found);
    QCOMPARE(ring(screen), QStringLiteral("X22"));
    QCOMPARE(position(screen), QStringLiteral("Enregistrement N°1 Sur 1"));

    // An empty list gives a message.
    screen->RemplitChamps({});
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("Aucune fiche de votre élevage ne correspond à ce critère de recherche !")});

    // monMenu(8) goes back to the current year's records.
    QTest::mouseClick(menu(screen, 8), Qt::LeftButton);
    QCOMPARE(years->currentText(), QStringLiteral("2024"));
    QCOMPARE(ring(screen), QStringLiteral("A24"));
}

void tst_frmModifFiche::pointsAndTotal()
{
    addValue(1, QStringLiteral("Bon"), 2.5);
    addValue(2, QStringLiteral("Bon"), 2.5);
    addValue(2, QStringLiteral("Moyen"), 0);
    addValue(3, QStringLiteral("L'excellent"), 7.5);
    const qint64 a = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    const auto combo = [&](int i) { return child<QComboBox>(screen, QStringLiteral("cmbCaracteristique(%1)").arg(i)); };
    const auto points = [&](int i) { return child<QLabel>(screen, QStringLiteral("lblPoint(%1)").arg(i))->text(); };
    const auto total = [&] { return child<QLabel>(screen, QStringLiteral("lblTotal"))->text(); };
    const auto stored = [&](int i) {
        return Sql::scalar(m_env->session.database.db(),
                           QStringLiteral("SELECT Car%1 FROM Liaisons WHERE refFicheLiaison = ?").arg(i), {a})
            .toString();
    };
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblPoint(0)"))->text(), QStringLiteral("Points :"));
    QCOMPARE(total(), QStringLiteral("0"));
    // Each characteristic's combo lists the values stored for it: one for characteristic 1, two
    // for characteristic 2.
    QCOMPARE(combo(1)->count(), 1);
    QCOMPARE(combo(2)->count(), 2);

    QVERIFY(choose(combo(1), QStringLiteral("Bon")));
    QCOMPARE(stored(1), QStringLiteral("Bon")); // written at once
    QCOMPARE(points(1), QStringLiteral("2.5"));
    // The total adds points one characteristic at a time and rounds after each addition, halves to
    // even. So 2.5 gives 2, then 2 + 2.5 = 4.5 gives 4, and later 2 + 0 gives 2 and 2 + 7.5 = 9.5
    // gives 10.
    QCOMPARE(total(), QStringLiteral("2"));
    QVERIFY(choose(combo(2), QStringLiteral("Bon")));
    QCOMPARE(points(2), QStringLiteral("2.5"));
    QCOMPARE(total(), QStringLiteral("4"));
    QVERIFY(choose(combo(2), QStringLiteral("Moyen")));
    QCOMPARE(stored(2), QStringLiteral("Moyen"));
    QCOMPARE(points(2), QString()); // 0 points show empty
    QCOMPARE(total(), QStringLiteral("2"));
    QVERIFY(choose(combo(3), QStringLiteral("L'excellent")));
    QCOMPARE(stored(3), QStringLiteral("L'excellent"));
    QCOMPARE(points(3), QStringLiteral("7.5"));
    QCOMPARE(total(), QStringLiteral("10")); // 2 + 7.5 = 9.5, to the even 10

    // Another record shows no value; coming back reads them again.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    // B2 has no value in any of the 13 characteristics.
    for (int i = 1; i <= 13; ++i) {
        QCOMPARE(combo(i)->currentText(), QString());
        QCOMPARE(points(i), QString());
    }
    QCOMPARE(total(), QStringLiteral("0"));
    // Points changed elsewhere show at the next activation.
    Sql::run(m_env->session.database.db(),
             QStringLiteral("UPDATE Caracteristiques SET valeurDuPoint = 4 WHERE indexLabel = 1"));
    // activate reloads the year, shows A1 first again, and reads the changed points.
    screen->activate();
    QCOMPARE(ring(screen), QStringLiteral("A1"));
    QCOMPARE(combo(1)->currentText(), QStringLiteral("Bon"));
    QCOMPARE(combo(2)->currentText(), QStringLiteral("Moyen"));
    QCOMPARE(combo(3)->currentText(), QStringLiteral("L'excellent"));
    QCOMPARE(points(1), QStringLiteral("4"));
    QCOMPARE(total(), QStringLiteral("12")); // 4, 4, 11.5 -> 12

    // Emptying a value and leaving it stores the empty value.
    combo(3)->setFocus();
    // Focus must really be in the combo, so that moving it to the ring field counts as leaving the
    // combo; that is when the emptied value is stored.
    QTRY_VERIFY(combo(3)->hasFocus());
    combo(3)->lineEdit()->selectAll();
    QTest::keyClick(combo(3)->lineEdit(), Qt::Key_Backspace);
    child<QLineEdit>(screen, QStringLiteral("txtNumeroBague"))->setFocus();
    QTRY_COMPARE(stored(3), QString());
    // 4, plus 0, plus nothing for characteristic 3, gives 4.
    QCOMPARE(total(), QStringLiteral("4"));
}

void tst_frmModifFiche::chartDefaultSlots()
{
    addValue(1, QStringLiteral("Bon"), 7.5);
    addValue(9, QStringLiteral("Bon"), 10);
    addValue(10, QStringLiteral("Bon"), 6);
    const qint64 a = add(QStringLiteral("A1"));
    RecordStore store(m_env->session.database.db());
    store.setValue(a, 1, QStringLiteral("Bon"));
    store.setValue(a, 9, QStringLiteral("Bon"));
    store.setValue(a, 10, QStringLiteral("Bon"));
    frmModifFiche *screen = open();
    // Bars are drawn at ten times the points: 7.5 gives 75 and 10 gives 100. By default, slots 1
    // to 9 show characteristics 1 to 9.
    QCOMPARE(bar(screen, 1), 75.0);
    QCOMPARE(bar(screen, 9), 100.0);
    for (int k = 2; k <= 8; ++k)
        QCOMPARE(bar(screen, k), 0.0);
    auto *view = child<QChartView>(screen, QStringLiteral("monGraph"));
    auto *series = qobject_cast<QBarSeries *>(view->chart()->series().first());
    for (int k = 1; k <= 9; ++k)
        QCOMPARE(series->barSets().at(k - 1)->color(), chartSlotColour(k));
    // Characteristic 10 has no slot: its points count in the total but are not drawn.
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblPoint(10)"))->text(), QStringLiteral("6"));
    // A running total rounded halves to even: 7.5 gives 8, then 8 + 10 = 18, then 18 + 6 = 24.
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblTotal"))->text(), QStringLiteral("24"));
    QCOMPARE(child<QWidget>(screen, QStringLiteral("couleur(1)"))->palette().color(QPalette::Window),
             chartSlotColour(1));
}

void tst_frmModifFiche::chartSameCharacteristicInTwoSlots()
{
    PreferenceFiles files = m_env->session.preferenceFiles();
    ChartRecord chart = files.readChart();
    // Slot 2 now shows characteristic 3, slot 3 shows none, and slot 5 shows characteristic 3
    // again.
    chart.setSlot(2, 3);
    chart.setSlot(3, 0);
    chart.setSlot(5, 3);
    files.writeChart(chart);
    addValue(2, QStringLiteral("Bon"), 5);
    addValue(3, QStringLiteral("Bon"), 7.5);
    addValue(5, QStringLiteral("Bon"), 8);
    const qint64 a = add(QStringLiteral("A1"));
    RecordStore store(m_env->session.database.db());
    for (int i : {2, 3, 5})
        store.setValue(a, i, QStringLiteral("Bon"));
    frmModifFiche *screen = open();
    QCOMPARE(bar(screen, 2), 75.0); // characteristic 3, drawn in slot 2
    QCOMPARE(bar(screen, 3), 0.0);
    QCOMPARE(bar(screen, 5), 0.0); // slot 5 names characteristic 3 again: not drawn
    // couleur(n) belongs to characteristic n. Characteristic 3 takes slot 2's colour, while
    // characteristic 2, no longer in a slot, does not.
    QCOMPARE(child<QWidget>(screen, QStringLiteral("couleur(3)"))->palette().color(QPalette::Window),
             chartSlotColour(2));
    QVERIFY(child<QWidget>(screen, QStringLiteral("couleur(2)"))->palette().color(QPalette::Window) !=
            chartSlotColour(2));
    // Characteristics 2 and 5 have no slot now: counted, not drawn.
    QCOMPARE(child<QLabel>(screen, QStringLiteral("lblTotal"))->text(), QStringLiteral("20")); // 5, 12.5 -> 12, 20
}

void tst_frmModifFiche::newPhoto()
{
    const qint64 a = add(QStringLiteral("A1"));
    const qint64 b = add(QStringLiteral("B2"));
    frmModifFiche *screen = open();
    const QString picture = makePicture(QStringLiteral("merle.jpg"));
    // The file dialog is answered from the prompter's queue. The chosen picture is copied into the
    // breed's photo folder under its name with .jpg added, and shown at once.
    m_env->prompter.files.enqueue(picture);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lbl_NouvelleImage")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.fileDialogTitles,
             QStringList{QStringLiteral("Veuillez rechercher puis séléctionner une photo pour cette fiche")});
    QCOMPARE(m_env->prompter.fileDialogFilters,
             QStringList{QStringLiteral("Image (*.bmp *.gif *.jpg);;Icône (*.ico)")});
    // ProgramFolder::path() holds one photo folder per breed.
    const QString copy = ProgramFolder::path() + QStringLiteral("/Photo_Cauchois/merle.jpg.jpg");
    QVERIFY(QFile::exists(copy));
    QVERIFY(!child<QLabel>(screen, QStringLiteral("imgPhoto"))->pixmap().isNull());

    // Saved with the record when it is left; the same file for another record shares the copy.
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("photographie"), a).toString(), QStringLiteral("merle.jpg.jpg"));
    // The name is stored only when the record is left, and B2 has no photo yet.
    QVERIFY(child<QLabel>(screen, QStringLiteral("imgPhoto"))->pixmap().isNull());
    m_env->prompter.files.enqueue(picture);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lbl_NouvelleImage")), Qt::LeftButton);
    QTest::mouseClick(menu(screen, 9), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("photographie"), b).toString(), QStringLiteral("merle.jpg.jpg"));
    QTRY_VERIFY(!child<QLabel>(screen, QStringLiteral("imgPhoto"))->pixmap().isNull());
    // Giving B2 the same file reuses the copy, so the folder holds one file.
    QCOMPARE(QDir(ProgramFolder::photoFolder(QStringLiteral("Cauchois"))).entryList(QDir::Files).size(), 1);

    // Cancelling the file dialog changes nothing.
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lbl_NouvelleImage")), Qt::LeftButton);
    // A cancelled dialog leaves the record with no pending change.
    QVERIFY(!screen->hasPendingChanges());
    QVERIFY(m_env->prompter.shown.isEmpty());
}

void tst_frmModifFiche::photoRefusedAndCleared()
{
    const qint64 a = add(QStringLiteral("A1"));
    add(QStringLiteral("B2"));
    Sql::run(m_env->session.database.db(),
             QStringLiteral("UPDATE Identites SET photographie = 'merle.jpg.jpg' WHERE refFiche = ?"), {a});
    QDir().mkpath(ProgramFolder::photoFolder(QStringLiteral("Cauchois")));
    QFile::copy(makePicture(QStringLiteral("merle.jpg")),
                ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/merle.jpg.jpg"));
    frmModifFiche *screen = open();
    QTRY_VERIFY(!child<QLabel>(screen, QStringLiteral("imgPhoto"))->pixmap().isNull());

    // A text file named .jpg is refused for its content: no copy is made in the photo folder, and
    // the record keeps no pending change.
    QFile text(m_pictures->filePath(QStringLiteral("faux.jpg")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("pas une image");
    text.close();
    m_env->prompter.files.enqueue(text.fileName());
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lbl_NouvelleImage")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral(
                 "Le fichier « faux.jpg » n'est pas une image : choisissez une photo (bmp, gif, jpg ou ico).")});
    QVERIFY(!QFile::exists(ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/faux.jpg.jpg")));
    QVERIFY(!screen->hasPendingChanges());

    // "Effacer" then "Visualiser" asks for a picture first; the copy stays in the folder.
    m_env->prompter.clear();
    // Label2 clears the photo. The clearing is saved on the move, and the copied file stays in the
    // folder.
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("Label2")), Qt::LeftButton);
    QVERIFY(child<QLabel>(screen, QStringLiteral("imgPhoto"))->pixmap().isNull());
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lblVisualiserImage")), Qt::LeftButton);
    QCOMPARE(
        m_env->prompter.texts(),
        QStringList{QStringLiteral("Vous devez charger une image pour cette fiche avant de pouvoir la visualiser ")});
    QTest::mouseClick(menu(screen, 11), Qt::LeftButton);
    QCOMPARE(field(QStringLiteral("photographie"), a).toString(), QString());
    QVERIFY(QFile::exists(ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/merle.jpg.jpg")));

    // A stored name leading out of the photo folder shows nothing, and the viewer closes at once.
    QFile::copy(makePicture(QStringLiteral("dehors.jpg")), ProgramFolder::path() + QStringLiteral("/dehors.jpg"));
    // The stored name climbs out of the photo folder, and the screen shows no picture for it.
    Sql::run(m_env->session.database.db(),
             QStringLiteral("UPDATE Identites SET photographie = '../dehors.jpg' WHERE refFiche = ?"), {a});
    screen->activate();
    QCOMPARE(ring(screen), QStringLiteral("A1"));
    QVERIFY(child<QLabel>(screen, QStringLiteral("imgPhoto"))->pixmap().isNull());
    QTimer guard;
    bool stuck = false;
    guard.setSingleShot(true);
    // If a modal window is still open after three seconds, this closes it and marks the test
    // stuck, so the test fails instead of hanging.
    connect(&guard, &QTimer::timeout, this, [&] {
        stuck = true;
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    guard.start(3000);
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("imgPhoto")), Qt::LeftButton);
    QVERIFY(!stuck);

    // Without any record the copy is made but nothing can hold it.
    m_env->prompter.clear();
    m_env->prompter.answers.enqueue(false);
    // 2020 has no record, and Non to the question leaves the screen empty before a photo is
    // chosen.
    QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour")), QStringLiteral("2020")));
    m_env->prompter.files.enqueue(makePicture(QStringLiteral("seul.jpg")));
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lbl_NouvelleImage")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts().last(),
             QStringLiteral("Vous n'avez encore crée aucune fiche donc l'operation est impossible, "));
    QVERIFY(QFile::exists(ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/seul.jpg.jpg")));
}

void tst_frmModifFiche::photoViewer()
{
    const qint64 a = add(QStringLiteral("A1"));
    QDir().mkpath(ProgramFolder::photoFolder(QStringLiteral("Cauchois")));
    QFile::copy(makePicture(QStringLiteral("merle.jpg"), QSize(200, 100)),
                ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/merle.jpg.jpg"));
    Sql::run(m_env->session.database.db(),
             QStringLiteral("UPDATE Identites SET photographie = 'merle.jpg.jpg' WHERE refFiche = ?"), {a});
    frmModifFiche *screen = open();
    QSizeF shown;
    QRect placed;
    // The viewer runs modally, so this call fires inside its event loop. It checks the path under
    // the breed's photo folder, zooms once and reads the size and placement before closing the
    // viewer; one + turns 200 × 100 into 220 × 110.
    QTimer::singleShot(0, this, [&] {
        auto *viewer = qobject_cast<frmGrandeImage *>(QApplication::activeModalWidget());
        QVERIFY(viewer);
        QVERIFY(viewer->m_scheminFichier.endsWith(QStringLiteral("/Photo_Cauchois/merle.jpg.jpg")));
        QTest::mouseClick(child<QPushButton>(viewer, "cmdPlus"), Qt::LeftButton);
        shown = viewer->pictureSize();
        placed = child<QLabel>(viewer, "GrandeImage")->geometry();
        QTest::mouseClick(child<QPushButton>(viewer, "Command1"), Qt::LeftButton);
    });
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lblVisualiserImage")), Qt::LeftButton);
    QCOMPARE(shown, QSizeF(220, 110));
    QCOMPARE(placed.size(), QSize(220, 110));

    // A file that cannot be decoded is said, not a window that closes at once.
    QFile broken(ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/merle.jpg.jpg"));
    // The stored copy is overwritten with text, so a message is shown and no viewer opens.
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("pas une image");
    broken.close();
    QTest::mouseClick(child<QLabel>(screen, QStringLiteral("lblVisualiserImage")), Qt::LeftButton);
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral("Impossible d'afficher cette image : le fichier est illisible ou endommagé.")});
}

void tst_frmModifFiche::printSheet()
{
    // The printed record FR'24 has parents through a couple, a value for characteristic 1, a typed
    // but unsaved day, and a comment with an apostrophe and a ligature.
    const qint64 father = add(QStringLiteral("P'01"), 2022, QStringLiteral("Male"));
    const qint64 mother = add(QStringLiteral("M 02"), 2022, QStringLiteral("Femelle"));
    const qint64 child1 = add(QStringLiteral("FR'24"), 2024, QStringLiteral("Male"));
    const QSqlDatabase db = m_env->session.database.db();
    const qint64 couple = m_fx->couple(father, mother);
    RecordStore(db).addProduct(child1, couple, 1);
    addValue(1, QStringLiteral("Très bon"), 9);
    RecordStore(db).setValue(child1, 1, QStringLiteral("Très bon"));
    frmModifFiche *screen = open();
    type(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("3"));
    child<QPlainTextEdit>(screen, QStringLiteral("txtCommentaire"))
        ->insertPlainText(QStringLiteral("Bec fin, l'œil vif"));

    QString title;
    QStringList texts;
    const QString pdf = m_pictures->filePath(QStringLiteral("fiche.pdf"));
    // The preview callback paints the sheet twice: once on RecordingPrinter to collect every text
    // drawn, and once on a high-resolution PDF printer to check that real output is made.
    m_env->prompter.onPreview = [&](const QString &t, const std::function<void(QPrinter *)> &paint) {
        title = t;
        RecordingPrinter recorder;
        paint(&recorder);
        texts = recorder.texts();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(&printer);
    };
    // monMenu(5) prints, saving the pending day first.
    QTest::mouseClick(menu(screen, 5), Qt::LeftButton);
    QVERIFY(m_env->prompter.shown.isEmpty());
    QCOMPARE(title, QStringLiteral("NIDAREL 1.0    Cauchois"));
    QCOMPARE(field(QStringLiteral("jourNaissance"), child1).toInt(), 3); // saved before printing
    // Kept as a PDF, the sheet is proposed under its ring number in the documents folder.
    QCOMPARE(m_env->prompter.previewPdfPath,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/FR'24.pdf"));
    for (const QString &expected :
         {QStringLiteral("NIDAREL 1.0    Cauchois"), QStringLiteral("N° Bague"), QStringLiteral("FR'24"),
          QStringLiteral("Sexe"), QStringLiteral("Male"), QStringLiteral("Année de Naissance"), QStringLiteral("2024"),
          QStringLiteral("Souche"), QStringLiteral("Type-Forme"), QStringLiteral("Très bon"), QStringLiteral("Divers"),
          QStringLiteral("Père :"), QStringLiteral("P'01"), QStringLiteral("Mère :"), QStringLiteral("M 02"),
          QStringLiteral("Commentaires"), QStringLiteral("Bec fin, l'œil vif")})
        QVERIFY2(texts.contains(expected), qPrintable(expected));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF starts with "%PDF-", and a size over 1000 bytes shows that a page was drawn.
    QVERIFY(file.read(5) == "%PDF-");
    QVERIFY(file.size() > 1000);
}

void tst_frmModifFiche::printWithoutRecord()
{
    // Non leaves the empty year empty; printing then gives a message and never reaches the
    // preview.
    m_env->prompter.answers.enqueue(false);
    frmModifFiche *screen = open();
    m_env->prompter.clear();
    bool previewed = false;
    m_env->prompter.onPreview = [&](const QString &, const std::function<void(QPrinter *)> &) { previewed = true; };
    QTest::mouseClick(menu(screen, 5), Qt::LeftButton);
    QVERIFY(!previewed);
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral(" impossible d'imprimer, soit il n'y a aucune fiche à imprimer , soit c'est "
                                        "un problème d'imprimante ")});
}

void tst_frmModifFiche::newRecordAndDetails()
{
    add(QStringLiteral("A'1"), 2023);
    m_env->prompter.answers.enqueue(false);
    frmModifFiche *screen = open();
    m_env->prompter.clear();
    // monMenu(2) asks the hub for a new record, which opens on the year chosen in the year combo,
    // 2023, and not on 2024.
    QVERIFY(choose(child<QComboBox>(screen, QStringLiteral("CmbAnneeEnCour")), QStringLiteral("2023")));
    QTest::mouseClick(menu(screen, 2), Qt::LeftButton);
    QCOMPARE(m_hub->calls, QStringList{QStringLiteral("newRecord")});
    auto *newRecord = m_hub->find<frmNouvelleFiche>();
    QVERIFY(newRecord);
    QCOMPARE(child<QComboBox>(newRecord, QStringLiteral("cmbAnneeNaissance"))->currentText(), QStringLiteral("2023"));

    // Every detail and the saved searches are asked of the navigator with the record's ring.
    m_hub->calls.clear();
    // The hub records each button as a call naming the record's ring, in click order; monMenu(7)
    // asks for the saved searches and takes no ring.
    for (const char *button : {"cmdDetail(0)", "cmdDetail(1)", "cmdDetail(2)", "cmdDetail(4)", "monMenu(7)"})
        QTest::mouseClick(child<QPushButton>(screen, QLatin1String(button)), Qt::LeftButton);
    QCOMPARE(m_hub->calls, (QStringList{QStringLiteral("openDescendants A'1"), QStringLiteral("openAncestry A'1"),
                                        QStringLiteral("openHealthRecord A'1"), QStringLiteral("openShowResults A'1"),
                                        QStringLiteral("loadSavedSearch")}));
    QVERIFY(m_env->prompter.shown.isEmpty());
}

void tst_frmModifFiche::closingWhenTheFileIsGone()
{
    add(QStringLiteral("A1"));
    frmModifFiche *screen = open();
    type(child<QLineEdit>(screen, QStringLiteral("txtJourNaissance")), QStringLiteral("8"));
    // The database is closed under the screen while a day is pending. Closing still succeeds after
    // a message that the records are blocked, and the screen is deleted.
    m_env->session.database.close();
    QPointer<frmModifFiche> guard(screen);
    QVERIFY(screen->parentWidget()->close());
    QCOMPARE(m_env->prompter.texts(),
             QStringList{QStringLiteral(" Suite à l'action que vous venez d'effectuer les enregistrements sont "
                                        "bloqués,vous devez fermer cette fenetre puis l'ouvrir a nouveau ")});
    QTRY_VERIFY(guard.isNull());
}

void tst_frmModifFiche::helpTopic()
{
    // loadTopic returns the title and the HTML of the screen's help page.
    const auto [title, html] = frmAide::loadTopic(QStringLiteral("frmModifFiche"));
    QCOMPARE(title, QStringLiteral("Fiche(s) Individuelle(s)"));
    QVERIFY(html.contains(QStringLiteral("<ol>")));
    // The breed has no record, so opening asks about the empty year; Non is queued for that
    // question.
    m_env->prompter.answers.enqueue(false);
    frmModifFiche *screen = open();
    QVERIFY(screen->findChild<QLabel *>(QStringLiteral("ImgAide")));
}

NIDAREL_TEST_MAIN(tst_frmModifFiche)
#include "tst_frmModifFiche.moc"
