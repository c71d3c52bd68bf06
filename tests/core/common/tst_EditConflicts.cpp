/*
 * Two connections to one breeding database play two workstations, and each test opens a fresh
 * fixture and a second connection on the same file or server. The other side saves first through
 * its own store. The fixture's session then saves with the row as it read it earlier, which must
 * throw EditConflict<T> carrying the stored row and a French description. The conflict helper
 * checks that description and hands back the stored row. Saving again with that row as the as-read
 * version must then go through.
 */
#include "core/breeding/BreedingDatabase.h"
#include "core/care/CareStore.h"
#include "core/common/EditConflict.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/LayingStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>
#include <functional>

// Two workstations edit the same row: the one that saves second is refused with a text that
// shows what is stored now; the first one's edit stays stored, the second's stays in hand and
// lands when it is saved again. On files (two connections to one file) and on the test server.
class tst_EditConflicts : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_fx;
    std::unique_ptr<BreedingDatabase> m_other; // the other workstation

    // The fixture's session, the workstation that saves second.
    Session &here() { return m_fx->session(); }

    // Saves through `save` with `asRead`, expects the conflict, and gives the row as stored now.
    template <class T>
    static std::optional<T> conflict(const std::function<void(const T &)> &save, const T &asRead,
                                     const QString &what, const QString &shown)
    {
        // The stored row is returned only when the text begins with the what phrase, shows the
        // other save's value and says the edits stayed on screen. A wrong text, or no exception at
        // all, is logged and gives nullopt, which the callers' QVERIFY turns into a failure.
        // Exceptions of other types pass straight through.
        try {
            save(asRead);
        } catch (const EditConflict<T> &c) {
            const QString text = c.description();
            if (!text.startsWith(QStringLiteral("Un autre poste a modifié ") + what + QStringLiteral(" depuis")) ||
                !text.contains(shown) || !text.contains(QStringLiteral("Vos modifications sont restées à l'écran")))
                qWarning().noquote() << text;
            else
                return c.stored();
            return std::nullopt;
        }
        qWarning() << "saved over the other workstation's change";
        return std::nullopt;
    }

private slots:
    void init()
    {
        // A fresh fixture for each test. The second connection opens on the same server with the
        // session's type and breed when the fixture is on a server, and on the same file path
        // otherwise.
        m_fx = std::make_unique<BreedingFixture>();
        m_other = std::make_unique<BreedingDatabase>();
        const BreedingDatabase &database = here().database;
        if (database.isOnServer())
            m_other->openOnServer(*database.server(), here().type, here().breed);
        else
            m_other->open(database.path());
    }
    void cleanup()
    {
        // The second connection is dropped before the fixture it was opened against.
        m_other.reset();
        m_fx.reset();
    }

    void aRecordEditedOnBothWorkstations()
    {
        const qint64 key = m_fx->record(QStringLiteral("FR-7"), 2024, QStringLiteral("Male"));
        const Record read = *here().records().record(key);

        // there writes through the other connection. update takes the new row and the row as read,
        // and succeeds here because nothing has changed since the read.
        RecordStore there(m_other->db());
        Record theirs = read;
        theirs.memo = QStringLiteral("vu par le vétérinaire");
        there.update(theirs, read);

        Record mine = read;
        mine.souche = QStringLiteral("Lignée Dupont");
        // The lambda captures mine by reference, so later changes to mine are what gets saved.
        const std::function<void(const Record &)> save = [&](const Record &asRead) {
            here().records().update(mine, asRead);
        };
        const std::optional<Record> now =
            conflict(save, read, QStringLiteral("cette fiche"), QStringLiteral("Commentaire : vu par le vétérinaire"));
        QVERIFY(now);
        // The row handed back with the conflict equals a fresh read: the other side's memo and the
        // original souche.
        QCOMPARE(*now, *here().records().record(key));
        QCOMPARE(now->memo, theirs.memo); // the first save stands
        QCOMPARE(now->souche, read.souche);

        // Saving again, knowing: the breeder's version takes the place of the other's.
        save(*now);
        // Saving again with the stored row as the as-read version went through and wrote all of
        // mine: its souche, and also its memo copied from the first read, over the other side's.
        QCOMPARE(here().records().record(key)->souche, mine.souche);
        QCOMPARE(here().records().record(key)->memo, mine.memo);

        // Any writer counts, not only the edit screen: a death declared elsewhere.
        const Record again = *here().records().record(key);
        // again was read before this change, so the next save conflicts even though only the alive
        // flag changed.
        there.setAlive(key, false);
        mine.memo = QStringLiteral("encore");
        QVERIFY(conflict(save, again, QStringLiteral("cette fiche"), QStringLiteral("Vivant : non")));

        // A record deleted meanwhile cannot be saved, and says why.
        there.remove(key);
        // A save after removal throws RuleRefusal rather than EditConflict, which conflict's catch
        // would not take, so it is caught here directly.
        try {
            save(again);
            QFAIL("a deleted record was saved");
        } catch (const RuleRefusal &refusal) {
            QCOMPARE(refusal.description(), QStringLiteral("Un autre poste a supprimé cette fiche depuis son affichage "
                                                           "sur cet écran : vos modifications ne peuvent pas être "
                                                           "enregistrées."));
        }
        QVERIFY(!here().records().record(key));
    }

    void aLayingOutcomeSavedOnBothWorkstations()
    {
        const BreedingFixture::Season s = m_fx->season();
        const qint64 laying = m_fx->laying(s.mating, QDate(2024, 3, 2), 2);
        // This first save gives the row both sides read, 2 eggs and nothing else, and read is
        // built by hand to match it.
        here().layings().saveOutcome(laying, {2, 0, 0, 0, false});
        LayingStore::Laying read;
        read.refPonte = laying;
        read.eggs = 2, read.alive = 0, read.dead = 0, read.clear = 0;

        // The other side saves first with read as its as-read version: 1 alive and 1 clear.
        LayingStore(m_other->db()).saveOutcome(laying, {2, 1, 0, 1, true}, read);

        const std::function<void(const LayingStore::Laying &)> save = [&](const LayingStore::Laying &asRead) {
            here().layings().saveOutcome(laying, {2, 2, 0, 0, true}, asRead);
        };
        const std::optional<LayingStore::Laying> now =
            conflict(save, read, QStringLiteral("cette ponte"), QStringLiteral("Oeufs clairs : 1"));
        QVERIFY(now);
        // The stored alive and clear counts are still the other side's, 1 and 1.
        QCOMPARE(m_fx->fields(QStringLiteral("SELECT vivant, oeufClair FROM Pontes WHERE refPonte = ?"), {laying}),
                 QStringLiteral("1.0|1.0"));
        save(*now);
        // After saving again with now, this side's 2 alive and 0 clear are stored.
        QCOMPARE(m_fx->fields(QStringLiteral("SELECT vivant, oeufClair FROM Pontes WHERE refPonte = ?"), {laying}),
                 QStringLiteral("2.0|0.0"));
    }

    void aTreatmentEditedOnBothWorkstations()
    {
        const qint64 bird = m_fx->record(QStringLiteral("FR-9"), 2024);
        Treatment t;
        t.refSoin = m_fx->care(QStringLiteral("Vermifuge"));
        t.target = bird;
        t.dateAdministration = QDate(2024, 3, 2);
        t.periodicite = QStringLiteral("J21");
        // startIndividual returns the key by which the treatment is read back and updated.
        t.key = here().care().startIndividual(t);
        const Treatment read = *here().care().individual(t.key);

        Treatment theirs = read;
        theirs.observation = QStringLiteral("donné dans l'eau");
        CareStore(m_other->db()).updateIndividual(theirs, read);

        Treatment mine = read;
        mine.periodicite = QStringLiteral("J14");
        const std::function<void(const Treatment &)> save = [&](const Treatment &asRead) {
            here().care().updateIndividual(mine, asRead);
        };
        const std::optional<Treatment> now =
            conflict(save, read, QStringLiteral("ce traitement"), QStringLiteral("Observation : donné dans l'eau"));
        QVERIFY(now);
        // The conflict left the other side's row, J21, stored. Saving again writes J14 and mine's
        // empty observation over theirs.
        QCOMPARE(here().care().individual(t.key)->periodicite, QStringLiteral("J21"));
        save(*now);
        QCOMPARE(here().care().individual(t.key)->periodicite, QStringLiteral("J14"));
        QCOMPARE(here().care().individual(t.key)->observation, QString());
    }

    // The same screen saving twice in a row is not a conflict with itself.
    void savingTwiceFromOneScreen()
    {
        const qint64 key = m_fx->record(QStringLiteral("FR-8"), 2024);
        Record read = *here().records().record(key);
        Record mine = read;
        mine.variete = QStringLiteral("Bleu");
        here().records().update(mine, read);
        // Reading back after the first save gives the second save an up-to-date as-read row, so no
        // conflict is raised.
        read = *here().records().record(key);
        mine.variete = QStringLiteral("Rouge");
        here().records().update(mine, read);
        QCOMPARE(here().records().record(key)->variete, QStringLiteral("Rouge"));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_EditConflicts)
#include "tst_EditConflicts.moc"
