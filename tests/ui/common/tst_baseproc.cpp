/*
 * Exercises the static helpers of BaseProc against a breeding database and plain widgets: finding
 * a record by ring, filling combos, clearing a screen and asking whether to confirm edits. Each
 * case builds its own fixture or environment. The scripted prompter stands in for every message
 * box, recording what was shown and answering from its queue.
 */
#include "core/breeding/RecordHelpers.h"
#include "support/BreedingFixture.h"
#include "ui/common/BaseProc.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <QtTest>

class tst_BaseProc : public QObject
{
    Q_OBJECT

private slots:
    void trouveFiche()
    {
        BreedingFixture f;
        TestEnvironment &env = f.env;
        // The key of the created record, compared below with what TrouveFiche returns.
        const qint64 quote = f.record("FR'2024'7");
        f.record("DOUBLE");
        f.record("DOUBLE");
        // The lookup ignores letter case. A missing ring returns 0 silently, while a ring held by
        // two records also returns 0 but shows a message.
        QCOMPARE(BaseProc::TrouveFiche(env.session, "FR'2024'7"), quote);
        QCOMPARE(BaseProc::TrouveFiche(env.session, "fr'2024'7"), quote); // whatever the case typed
        QVERIFY(env.prompter.shown.isEmpty());
        QCOMPARE(BaseProc::TrouveFiche(env.session, "inconnu"), 0);
        QVERIFY(env.prompter.shown.isEmpty());
        QCOMPARE(BaseProc::TrouveFiche(env.session, "DOUBLE"), 0);
        QCOMPARE(env.prompter.texts(), QStringList{"Plus d'un enregistrement"});
    }

    void remplitListeAndAnnees()
    {
        TestEnvironment env;
        env.openBreeding();
        QComboBox combo;
        // An empty list leaves the combo empty; a non-empty one gets a blank first entry, so two
        // names give three items.
        BaseProc::RemplitListe(&combo, {});
        QCOMPARE(combo.count(), 0);
        BaseProc::RemplitListe(&combo, {"Janssen", "Sion"});
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QString());
        QCOMPARE(combo.itemText(2), QStringLiteral("Sion"));

        QComboBox years;
        BaseProc::RemplitAnnees(env.session, &years);
        // Same 31-year range as the date entry's year combo, newest first.
        QCOMPARE(years.count(), 31);
        QCOMPARE(years.itemText(0), QStringLiteral("2025"));
        QCOMPARE(years.itemText(1), QStringLiteral("2024"));
        QCOMPARE(years.itemText(30), QStringLiteral("1995"));
    }

    void effaceEcranKeepsFixedCaptions()
    {
        QWidget screen;
        auto *fixed = new QLabel("Variété", &screen);
        fixed->setProperty("Tag", "0");
        auto *value = new QLabel("Janssen", &screen);
        auto *box = new QLineEdit("FR123", &screen);
        auto *fixedBox = new QLineEdit("garde", &screen);
        fixedBox->setProperty("Tag", "0");
        auto *picture = new QLabel(&screen);
        // The label showing a pixmap must keep it after the screen is cleared.
        QPixmap dot(4, 4);
        dot.fill(Qt::red);
        picture->setPixmap(dot);
        // Widgets whose Tag property is 0 keep their text; the other label and line edit are
        // emptied.
        BaseProc::EffaceEcran(&screen);
        QVERIFY(!picture->pixmap().isNull());
        QCOMPARE(fixed->text(), QStringLiteral("Variété"));
        QCOMPARE(value->text(), QString());
        QCOMPARE(box->text(), QString());
        QCOMPARE(fixedBox->text(), QStringLiteral("garde"));
    }

    void valideSaisie()
    {
        ScriptedPrompter prompter;
        // Editing yields true and None yields nullopt, with no answer queued for either.
        QCOMPARE(BaseProc::ValideSaisie(prompter, BaseProc::EditState::Editing), std::optional<bool>(true));
        QCOMPARE(BaseProc::ValideSaisie(prompter, BaseProc::EditState::None), std::nullopt);
        // The queued false answers the Adding question, whose text is checked below.
        prompter.answers.enqueue(false);
        QCOMPARE(BaseProc::ValideSaisie(prompter, BaseProc::EditState::Adding), std::optional<bool>(false));
        QCOMPARE(prompter.last(),
                 QStringLiteral("Vous êtes en train d'ajouter une nouvelle fiche Voulez-vous valider vos saisies ?"));
        // Deleted only informs, with a message, and returns nullopt.
        QCOMPARE(BaseProc::ValideSaisie(prompter, BaseProc::EditState::Deleted), std::nullopt);
        QCOMPARE(prompter.last(), QStringLiteral("En cours d'effacement"));
    }
};

NIDAREL_TEST_MAIN(tst_BaseProc)
#include "tst_baseproc.moc"
