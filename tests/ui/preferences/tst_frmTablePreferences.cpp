/*
 * Drives the table-preferences screen through a test hub and checks both the widgets and the
 * 400-byte preference record it writes. A fresh environment with an open breeding and a recording
 * hub is built before each test and torn down after it. The record is twenty 20-byte fields, and
 * the helpers below rebuild its expected bytes. Clicks on list buttons are captured as calls
 * rather than opening the editor, unless a test sets runEditor. Saving is checked for truncation,
 * trimming, refused characters, the live session labels and a breed switched while the window
 * stays open.
 */
#include "core/common/ProgramFolder.h"
#include "core/common/Sql.h"
#include "core/preferences/NameListStore.h"
#include "core/settings/PreferenceFiles.h"
#include "support/ScreenDriver.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/preferences/OuvreListe.h"
#include "ui/preferences/frmListe.h"
#include "ui/preferences/frmTablePreferences.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <QtTest>

namespace {

// A field as the preference file holds it: Windows-1252 bytes padded with blanks.
QByteArray padded(const QByteArray &bytes)
{
    // Callers pass at most 20 bytes, so the result is always exactly one 20-byte field; for
    // example, "Bague" (5 bytes) gets 15 blanks.
    return bytes + QByteArray(20 - bytes.size(), ' ');
}
// Two such fields sit at offsets 320 to 359 after a save or a reset, where the record held the box
// label at creation.
const QByteArray zeros(20, '\0');

// The record the file holds after "REINITIALISER" (box label and reserved field zero bytes).
QByteArray defaultRecordWithoutBox()
{
    // The first three fields cover offsets 0 to 59; the 13 characteristic names that follow cover
    // 60 to 319, one 20-byte field each.
    QByteArray r = padded("Bague") + padded("Ponte") + padded("Souche");
    for (const char *name : {"Type-Forme", "T\xEAte", "Oeil", "Dessous", "Bavette", "Croupion", "Ailes", "Couleur",
                             "Maillage", "Barre", "Manteau", "Sant\xE9", "Divers"})
        r += padded(name);
    // The aviary field comes before the hatching field, the reverse of the order of the edit
    // boxes. The total is 20 fields, or 400 bytes.
    return r + zeros + zeros + padded("Voli\xE8res") + padded("Eclosions");
}

// Records what the screen asks of the list editor; can also open the real one.
class RecordingHub : public TestHub
{
public:
    // TestHub's openRealListEditor is set here; whether the list editor runs is still decided by
    // runEditor in openListEditor below.
    explicit RecordingHub(Session &session) : TestHub(session) { openRealListEditor = true; }

    // A snapshot of one openListEditor request, so that a test can check every argument after the
    // click returns.
    struct Call
    {
        QString title;
        // Compared against std::optional<bool>(extra) in listButtons, so an empty optional would
        // not equal false.
        std::optional<bool> extra;
        NameList list;
        QString currentCaption;
        QString addCaption;
    };
    QList<Call> editorCalls;
    // False by default: the call is only recorded and TestHub's editor is not opened, so a click
    // returns at once.
    bool runEditor = false;

    void openListEditor(const ListContext &c, const QString &title, std::optional<bool> extra) override
    {
        // The call is recorded before the base editor can run, so editorCalls holds it even when
        // runEditor opens a real modal editor.
        editorCalls << Call{title, extra, c.list, c.currentCaption, c.addCaption};
        if (runEditor)
            TestHub::openListEditor(c, title, extra);
    }
};

} // namespace

class tst_frmTablePreferences : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<RecordingHub> hub;

    frmTablePreferences *open()
    {
        // A failed cast yields null; the tests that go on to use the result rely on openScreen
        // returning this screen type.
        auto *screen = qobject_cast<frmTablePreferences *>(hub->openScreen(QStringLiteral("frmTablePreferences")));
        return screen;
    }
    QByteArray fileBytes() const
    {
        QFile file(env->session.preferenceFiles().path());
        // An unreadable or missing file gives an empty array, so a comparison with expected bytes
        // fails rather than throwing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // Each test starts from a new environment with a breeding open; the label and line-edit
        // expectations assume the breed "Cauchois" with default words.
        env = std::make_unique<TestEnvironment>();
        env->openBreeding();
        // The hub is built after the breeding is open because it takes the session that
        // openBreeding has set up.
        hub = std::make_unique<RecordingHub>(env->session);
    }
    void cleanup()
    {
        // The hub goes first because it holds a reference to env's session.
        hub.reset();
        env.reset();
    }

    void loadsTheBreedsWords()
    {
        hub->mdiArea()->show(); // a visible main window places new children itself
        // Every box is expected to show the default word from the record, with accented letters
        // turned back into Unicode text.
        frmTablePreferences *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("frmTablePreferences"));
        QCOMPARE(ScreenDriver::child<QLabel>(screen, "lblRacePref")->text(), QStringLiteral("Cauchois"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtBague")->text(), QStringLiteral("Bague"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtponte")->text(), QStringLiteral("Ponte"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtSouche")->text(), QStringLiteral("Souche"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtEclosion")->text(), QStringLiteral("Eclosions"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtVoliere")->text(), QStringLiteral("Volières"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txt2")->text(), QStringLiteral("Tête"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txt12")->text(), QStringLiteral("Santé"));
        QCOMPARE(
            ScreenDriver::child<QLabel>(screen, "lblAide(0)")->text(),
            QStringLiteral("Le bouton  'LISTE\" vous permet de consulter ou de modifier la liste de choix proposé "
                           "généralement à droite des Intitulés.  (Tel que modifier la liste des variétés dans les "
                           "Caractéristiques !)"));
        QCOMPARE(ScreenDriver::child<QLabel>(screen, "lblAide(1)")->text(),
                 QStringLiteral("Pour modifier un Intitulé, cliquez dans le cadre de celui-ci ,changez le text celon "
                                "vos desir puis cliquez sur le bouton ENREGISTRER pour que vos changements prennent "
                                "effet."));

        // A fixed window without caption buttons, at 300 twips from the corner.
        auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
        QVERIFY(frame);
        // 300 twips at the usual 15 twips per pixel gives 20 pixels on each axis.
        QCOMPARE(frame->pos(), QPoint(20, 20));
        // Neither a close button nor minimise or maximise buttons may appear; the screen is left
        // only through its own buttons.
        QVERIFY(!(frame->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)));
    }

    void maximumLengths_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("length");
        // Four of the five named boxes take 13 characters, txtSouche takes 20, and the 13
        // characteristic boxes (txt1 to txt13) take 18 each.
        QTest::newRow("txtBague") << "txtBague" << 13;
        QTest::newRow("txtponte") << "txtponte" << 13;
        QTest::newRow("txtSouche") << "txtSouche" << 20;
        QTest::newRow("txtEclosion") << "txtEclosion" << 13;
        QTest::newRow("txtVoliere") << "txtVoliere" << 13;
        for (int n = 1; n <= 13; ++n)
            QTest::newRow(qPrintable(QStringLiteral("txt%1").arg(n))) << QStringLiteral("txt%1").arg(n) << 18;
    }
    void maximumLengths()
    {
        QFETCH(QString, box);
        QFETCH(int, length);
        auto *edit = open()->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        // Typing 30 characters, more than any limit, shows the box stops at its own maximum
        // instead of accepting the rest.
        ScreenDriver::typeText(edit, QString(30, u'x'));
        QCOMPARE(edit->text().size(), length);
    }

    void saveWritesTheRecord()
    {
        // At creation the box label is there; a save drops it.
        QCOMPARE(fileBytes().mid(320, 20), padded("Case"));

        frmTablePreferences *screen = open();
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtBague"), QStringLiteral("Matricule"));
        // The surrounding blanks fit within the 13-character limit, so they reach the save, which
        // must trim them; the record later holds just "Couvée".
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtponte"), QStringLiteral("  Couvée  "));
        // The 25 characters are cut to the 20-character limit, leaving "Lignée paternelle Du".
        // With one byte per accented letter that fills the field exactly, with no padding.
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtSouche"),
                               QStringLiteral("Lignée paternelle Durand.")); // 25 characters
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txt2"), QStringLiteral("Crête"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txt10"), QStringLiteral("Flèche  "));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txt13"), QStringLiteral("Élégance"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtEclosion"), QStringLiteral("Naissances"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtVoliere"), QStringLiteral("Cages"));
        QTest::mouseClick(ScreenDriver::child<QPushButton>(screen, "monMenu(0)"), Qt::LeftButton);
        // An empty prompter list means the save was accepted without any message.
        QVERIFY(env->prompter.shown.isEmpty());

        QByteArray expected = padded("Matricule") +
                              padded("Couv\xE9"
                                     "e") +
                              padded("Lign\xE9"
                                     "e paternelle Du");
        // Only txt2, txt10 and txt13 were changed, so every other characteristic keeps its default
        // word in its slot.
        for (const char *name :
             {"Type-Forme", "Cr\xEAte", "Oeil", "Dessous", "Bavette", "Croupion", "Ailes", "Couleur", "Maillage",
              "Fl\xE8"
              "che",
              "Manteau", "Sant\xE9", "\xC9l\xE9gance"})
            expected += padded(name);
        // The zero fields replace the box label that was at offset 320 before the save, matching
        // the first check in this test.
        expected += zeros + zeros + padded("Cages") + padded("Naissances");
        // Guards the helper arithmetic: 20 fields of 20 bytes.
        QCOMPARE(expected.size(), 400);
        QCOMPARE(fileBytes(), expected);

        // A save also pushes the trimmed and truncated words into the session labels at once, so
        // other screens see them without reopening.
        QCOMPARE(env->session.labels.ringNumber, QStringLiteral("Matricule"));
        QCOMPARE(env->session.labels.laying, QStringLiteral("Couvée"));
        QCOMPARE(env->session.labels.strain, QStringLiteral("Lignée paternelle Du"));
        QCOMPARE(env->session.labels.hatching, QStringLiteral("Naissances"));
        QCOMPARE(env->session.labels.aviary, QStringLiteral("Cages"));

        // The window stays; opened again, it reads the accented words back.
        QCOMPARE(hub->mdiArea()->subWindowList().size(), 1);
        QPointer<QWidget> first(screen);
        // Closing through cmdCroix and then reopening proves the boxes are filled from the file on
        // disk, not from widgets that are still alive.
        ScreenDriver::child<QPushButton>(screen, "cmdCroix")->click();
        // The window may be deleted later, so the QPointer is polled until it clears.
        QTRY_VERIFY(first.isNull());
        screen = open();
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txt2")->text(), QStringLiteral("Crête"));
        // The trailing blanks typed before the save are gone after the round trip.
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txt10")->text(), QStringLiteral("Flèche"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txt13")->text(), QStringLiteral("Élégance"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtponte")->text(), QStringLiteral("Couvée"));
    }

    void resetWritesDefaultsAndKeepsLabels()
    {
        frmTablePreferences *screen = open();
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtBague"), QStringLiteral("Matricule"));
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtVoliere"), QStringLiteral("Cages"));
        // A save first, so the later check shows the reset does not undo labels already pushed to
        // the session.
        ScreenDriver::child<QPushButton>(screen, "monMenu(0)")->click();
        QCOMPARE(env->session.labels.ringNumber, QStringLiteral("Matricule"));

        // The reset rewrites the file with the default record and refills the boxes, without the
        // box label the file held at creation.
        ScreenDriver::child<QPushButton>(screen, "monMenu(2)")->click();
        QCOMPARE(fileBytes(), defaultRecordWithoutBox());
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtBague")->text(), QStringLiteral("Bague"));
        QCOMPARE(ScreenDriver::child<QLineEdit>(screen, "txtVoliere")->text(), QStringLiteral("Volières"));
        // Screens keep the words they have until the next save or opening.
        QCOMPARE(env->session.labels.ringNumber, QStringLiteral("Matricule"));
        QCOMPARE(env->session.labels.aviary, QStringLiteral("Cages"));

        // "ANNULER" does nothing.
        ScreenDriver::child<QPushButton>(screen, "monMenu(1)")->click();
        // Cancel neither writes the file nor closes the window.
        QCOMPARE(fileBytes(), defaultRecordWithoutBox());
        QCOMPARE(hub->mdiArea()->subWindowList().size(), 1);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("panelRestarts");
        // Only QUITTER asks the hub to restart its panel; both buttons close the window and leave
        // no subwindow behind.
        QTest::newRow("QUITTER") << "monMenu(3)" << 1;
        QTest::newRow("X") << "cmdCroix" << 0;
    }
    void closing()
    {
        QFETCH(QString, button);
        QFETCH(int, panelRestarts);
        QPointer<frmTablePreferences> screen(open());
        QTest::mouseClick(screen->findChild<QPushButton *>(button), Qt::LeftButton);
        // The screen is deleted asynchronously, so the test waits until the guarded pointer
        // clears.
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(hub->panelRestarts, panelRestarts);
        QCOMPARE(hub->mdiArea()->subWindowList().size(), 0);
    }

    void refusedWords_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Three blanks count as empty, so blanks are trimmed before the emptiness check.
        QTest::newRow("blank label") << "txtBague"
                                     << "   "
                                     << "Un intitulé ne peut pas rester vide : complétez la zone laissée vide puis "
                                        "cliquez de nouveau sur ENREGISTRER !";
        QTest::newRow("blank characteristic") << "txt4"
                                              << ""
                                              << "Un intitulé ne peut pas rester vide : complétez la zone laissée "
                                                 "vide puis cliquez de nouveau sur ENREGISTRER !";
        // The message quotes the first character that Windows-1252 cannot hold, together with the
        // full label; "Œ" earlier in the same text is accepted.
        QTest::newRow("character outside the file's set")
            << "txt3"
            << "Œil Ω"
            << "Le caractère « Ω » de l'intitulé « Œil Ω » ne peut pas être enregistré : "
               "veuillez le remplacer.";
        // The bird emoji is one character made of two UTF-16 units; the message must quote both
        // units together, not half of a surrogate pair.
        QTest::newRow("emoji quoted whole") << "txt3"
                                            << "Œil \U0001F426"
                                            << "Le caractère « \U0001F426 » de l'intitulé « Œil \U0001F426 » ne "
                                               "peut pas être enregistré : veuillez le remplacer.";
    }
    void refusedWords()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        const QByteArray before = fileBytes();
        frmTablePreferences *screen = open();
        // A valid change made alongside the bad one must not be saved either: the file stays
        // unchanged and the session label keeps "Ponte".
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtponte"), QStringLiteral("Couvée"));
        ScreenDriver::typeText(screen->findChild<QLineEdit *>(box), typed);
        ScreenDriver::child<QPushButton>(screen, "monMenu(0)")->click();
        // texts() holds every message shown, so exactly one prompt is expected.
        QCOMPARE(env->prompter.texts(), QStringList{message});
        QCOMPARE(fileBytes(), before);
        QCOMPARE(env->session.labels.laying, QStringLiteral("Ponte"));
    }

    void listButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<int>("characteristic");
        QTest::addColumn<bool>("extra");
        // There are 19 buttons, cmdListe(0) to cmdListe(18). Only the Prix and Volières lists pass
        // extra = true, and only the characteristic lists carry a non-zero characteristic number.
        QTest::newRow("0") << 0 << "Ajouter une Variété"
                           << "Variété"
                           << "Varietes"
                           << "nomVariete" << 0 << false;
        QTest::newRow("1") << 1 << "Ajouter une exposition"
                           << "Expo"
                           << "Expositions"
                           << "nomExpo" << 0 << false;
        QTest::newRow("2") << 2 << "Ajouter un Prix"
                           << "Prix"
                           << "Prix"
                           << "nomPrix" << 0 << true;
        QTest::newRow("3") << 3 << "Liste"
                           << "Souche"
                           << "Souches"
                           << "nomSouche" << 0 << false;
        const char16_t *names[13] = {u"Type-Forme", u"Tête",  u"Oeil",    u"Dessous",  u"Bavette",
                                     u"Croupion",   u"Ailes", u"Couleur", u"Maillage", u"Barre",
                                     u"Manteau",    u"Santé", u"Divers"};
        // Buttons 4 to 16 map to characteristics 1 to 13, button n opening characteristic n − 3
        // titled with its default name; for example, button 7 opens "Dessous", characteristic 4.
        for (int n = 1; n <= 13; ++n)
            QTest::newRow(qPrintable(QString::number(3 + n)))
                << 3 + n << "Liste" << QString::fromUtf16(names[n - 1]) << "Caracteristiques"
                << "nomCaracteristique" << n << false;
        QTest::newRow("17") << 17 << "Liste"
                            << "Volières"
                            << "Volieres"
                            << "nomVoliere" << 0 << true;
        QTest::newRow("18") << 18 << "Ajouter un championat"
                            << "Championat"
                            << "Championats"
                            << "nomChampionat" << 0 << false;
    }
    void listButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, table);
        QFETCH(QString, nameField);
        QFETCH(int, characteristic);
        QFETCH(bool, extra);
        frmTablePreferences *screen = open();
        auto *b = screen->findChild<QPushButton *>(QStringLiteral("cmdListe(%1)").arg(button));
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(hub->editorCalls.size(), 1);
        const RecordingHub::Call &call = hub->editorCalls.first();
        QCOMPARE(call.title, title);
        // Compared as an optional, so the screen must pass an explicit bool rather than leave it
        // unset.
        QCOMPARE(call.extra, std::optional<bool>(extra));
        QCOMPARE(call.list.table, table);
        QCOMPARE(call.list.nameField, nameField);
        QCOMPARE(call.list.characteristic, characteristic);
        QCOMPARE(call.currentCaption, QStringLiteral("Liste en cours :"));
        QCOMPARE(call.addCaption, QStringLiteral("Ajout de :"));
    }

    void characteristicListOpensFiltered()
    {
        NameListStore store(env->session.database.db());
        // One value each for characteristics 3 and 4, so the editor opened for 4 should list only
        // "Large".
        store.add(NameList::characteristicValues(3), QStringLiteral("Vif"));
        store.add(NameList::characteristicValues(4), QStringLiteral("Large"));
        hub->runEditor = true;
        frmTablePreferences *screen = open();
        QStringList seen;
        // The zero-delay timer fires once the modal editor's event loop is running; it reads the
        // editor and then closes it, which lets the click below return.
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<frmListe *>(QApplication::activeModalWidget());
            // If no modal frmListe is active the callback does nothing, so seen stays empty and
            // the comparison below fails.
            if (!editor)
                return;
            seen << ScreenDriver::child<QLabel>(editor, "lblTitre(0)")->text();
            for (int i = 0; i < ScreenDriver::child<QListWidget>(editor, "lstDyna")->count(); ++i)
                seen << ScreenDriver::child<QListWidget>(editor, "lstDyna")->item(i)->text();
            ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(editor, "txtDyna"), QStringLiteral("Étroit"));
            ScreenDriver::child<QPushButton>(editor, "monMenu(0)")->click();
            // The editor's monMenu(0) adds the typed value and monMenu(3) leaves, ending the modal
            // loop.
            ScreenDriver::child<QPushButton>(editor, "monMenu(3)")->click();
        });
        // Button 7 is characteristic 4 ("Dessous"), worked out as 7 − 3.
        ScreenDriver::child<QPushButton>(screen, "cmdListe(7)")->click();
        QCOMPARE(seen, (QStringList{"Dessous", "Large"}));
        QSqlQuery q =
            Sql::run(env->session.database.db(),
                     "SELECT nomCaracteristique, indexLabel FROM Caracteristiques ORDER BY refCaracteristique");
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + "|" + q.value(1).toString();
        // The new value is stored under indexLabel 4, the filtered characteristic; the other two
        // rows are untouched.
        QCOMPARE(rows, (QStringList{"Vif|3", "Large|4", "Étroit|4"}));
    }

    // A renamed aviary label shows in the list editor opened afterwards.
    void savedAviaryLabelReachesTheEditor()
    {
        hub->runEditor = true;
        frmTablePreferences *screen = open();
        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtVoliere"), QStringLiteral("Cage"));
        // The renamed aviary word must be saved before the editor opens, since the editor reads it
        // for its title and captions.
        ScreenDriver::child<QPushButton>(screen, "monMenu(0)")->click();
        QStringList seen;
        QTimer::singleShot(0, [&] {
            auto *editor = qobject_cast<frmListe *>(QApplication::activeModalWidget());
            if (!editor)
                return;
            seen << editor->windowTitle() << ScreenDriver::child<QLabel>(editor, "lblCache")->text()
                 << (ScreenDriver::child<QLineEdit>(editor, "txtCache")->isVisible() ? "shown" : "hidden");
            // The box count in txtCache is not typed, so the new aviary is stored with a count of
            // 1, checked below.
            ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(editor, "txtDyna"), QStringLiteral("Cage du haut"));
            ScreenDriver::child<QPushButton>(editor, "monMenu(0)")->click();
            ScreenDriver::child<QPushButton>(editor, "cmdCroix")->click();
        });
        ScreenDriver::child<QPushButton>(screen, "cmdListe(17)")->click();
        QCOMPARE(seen, (QStringList{"Cage", "Nombre de Cases dans cette Cage", "shown"}));
        QCOMPARE(Sql::scalar(env->session.database.db(),
                             "SELECT nombreMaxCase FROM Volieres WHERE nomVoliere = 'Cage du haut'")
                     .toInt(),
                 1);
    }

    // Child windows stay open when the breeding changes: the table keeps writing the
    // breed it shows, never its words into the newly chosen breed.
    void aTableLeftOpenSavesTheBreedItShows()
    {
        frmTablePreferences *screen = open();
        // The first breeding is closed and "Mondain" opened while the screen stays open showing
        // "Cauchois".
        env->session.database.close();
        env->openBreeding(QStringLiteral("Pigeons"), QStringLiteral("Mondain"));
        // Mondain's file is captured before the save, to prove the save leaves it byte for byte
        // unchanged.
        const QByteArray mondain = fileBytes();

        ScreenDriver::typeText(ScreenDriver::child<QLineEdit>(screen, "txtBague"), QStringLiteral("Matricule"));
        ScreenDriver::child<QPushButton>(screen, "monMenu(0)")->click();
        QCOMPARE(ScreenDriver::child<QLabel>(screen, "lblRacePref")->text(), QStringLiteral("Cauchois"));
        QCOMPARE(fileBytes(), mondain);
        // The session now belongs to Mondain, so its labels keep the default word rather than
        // taking the other breed's save.
        QCOMPARE(env->session.labels.ringNumber, QStringLiteral("Bague"));
        // The Cauchois file is read directly from the preferences folder to show the save landed
        // there.
        const PreferenceFiles cauchois(ProgramFolder::preferencesFolder(), QStringLiteral("Cauchois"));
        QCOMPARE(cauchois.readRecord().trimmedField(PreferenceRecord::RingNumber), QStringLiteral("Matricule"));
    }

    void activationPlaysPig1()
    {
        env->settings.setMusicOn(true);
        // The MDI area is shown so that the new window gets activated, which is what plays the
        // sound.
        hub->mdiArea()->show();
        QVERIFY(open());
        // The sound follows activation after the event loop runs, so the check retries until it
        // appears.
        QTRY_COMPARE(env->sound.lastPlayed(), QStringLiteral("Pig1.wav"));
    }
};

NIDAREL_TEST_MAIN(tst_frmTablePreferences)
#include "tst_frmTablePreferences.moc"
