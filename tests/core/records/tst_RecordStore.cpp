/*
 * Tests RecordStore on a BreedingFixture database, with a fresh fixture and BreedingEvents made in
 * init and dropped in cleanup, so each slot starts on its own file. Each test gets its store from
 * the private store() helper, which passes the fixture's database and the events object. A
 * QSignalSpy on recordsChanged or careChanged counts what the writes announce. Records are read
 * back field by field after writes. The treatment() helper reads SoinIndividuel rows straight from
 * SQL to see what setAliveWithTreatments did to the care side.
 */
#include "core/common/BreedingEvents.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/records/RingNumber.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

// The records store on a real breeding file: its reads, its writes, and that every write is
// announced as recordsChanged.
class tst_RecordStore : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_fx = std::make_unique<BreedingFixture>();
        m_events = std::make_unique<BreedingEvents>();
    }
    void cleanup()
    {
        // Dropped in the reverse order of init, events first, then the fixture that owns the
        // database.
        m_events.reset();
        m_fx.reset();
    }

    void insertAndRead()
    {
        // A fresh fixture holds no record, so the first store reads as empty.
        RecordStore store = this->store();
        QVERIFY(store.isEmpty());
        // The spy starts after the store exists, so only the insert below is counted.
        QSignalSpy changed(m_events.get(), &BreedingEvents::recordsChanged);
        Record r;
        r.numeroBague = QStringLiteral("FR-24-001");
        r.sexe = QStringLiteral("Male");
        r.variete = QStringLiteral("Bleu");
        r.souche = QStringLiteral("Souche A");
        r.anneeNaissance = 2024;
        r.moisNaissance = 3;
        r.memo = QStringLiteral("l'aîné");
        // One insert gives a positive refFiche and exactly one recordsChanged, even though it also
        // writes the Liaisons row.
        const qint64 ref = store.insert(r);
        QCOMPARE(changed.count(), 1);
        QVERIFY(ref > 0);
        QVERIFY(!store.isEmpty());
        // With its Liaisons row, empty.
        QCOMPARE(m_fx->count(QStringLiteral("Liaisons")), 1);
        // hasRow tells a Liaisons row exists; its values start empty, index 0 being the first
        // characteristic.
        const CharacteristicValues values = store.values(ref);
        QVERIFY(values.hasRow);
        QVERIFY(values.values[0].isEmpty());

        const std::optional<Record> read = store.record(ref);
        QVERIFY(read);
        QCOMPARE(read->numeroBague, r.numeroBague);
        QCOMPARE(read->sexe, r.sexe);
        QCOMPARE(read->variete, r.variete);
        QCOMPARE(read->souche, r.souche);
        QCOMPARE(read->anneeNaissance, std::optional<int>(2024));
        QCOMPARE(read->moisNaissance, std::optional<int>(3));
        QVERIFY(!read->jourNaissance); // not given: NULL
        QCOMPARE(read->memo, r.memo);
        // No row here has ref + 100, so record() gives an empty optional rather than a default
        // Record.
        QVERIFY(!store.record(ref + 100));
    }

    void yearsAndRingNumbers()
    {
        // C3 is inserted before A1 for 2024, so insertion order and ring order differ, and the two
        // orders of recordsOfYear can be told apart.
        const qint64 c = m_fx->record(QStringLiteral("C3"), 2024);
        const qint64 a = m_fx->record(QStringLiteral("A1"), 2024);
        m_fx->record(QStringLiteral("B2"), 2023);
        const qint64 a2 = m_fx->record(QStringLiteral("A1"), 2022);
        RecordStore store = this->store();
        const auto rings = [](const QList<Record> &rows) {
            QStringList result;
            for (const Record &r : rows)
                result << r.numeroBague;
            return result;
        };
        // By default a year's records keep their insertion order (C3, A1); with byRing set they
        // sort by ring (A1, C3).
        QCOMPARE(rings(store.recordsOfYear(2024)), (QStringList{"C3", "A1"}));
        QCOMPARE(rings(store.recordsOfYear(2024, true)), (QStringList{"A1", "C3"}));
        QVERIFY(store.recordsOfYear(2020).isEmpty());
        // The keys of a year come in the same orders as its records.
        for (const bool byRing : {false, true}) {
            QList<RecordKey> expected;
            for (const Record &r : store.recordsOfYear(2024, byRing))
                expected.append({r.refFiche, r.numeroBague});
            QCOMPARE(store.keysOfYear(2024, byRing), expected);
        }
        QVERIFY(store.keysOfYear(2020).isEmpty());
        // Two records share ring A1 in different years; a, inserted before a2, comes first.
        const QList<Record> found = store.recordsWithRing(QStringLiteral("A1"));
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].refFiche, a);
        QCOMPARE(found[1].refFiche, a2);
        QCOMPARE(store.recordsWithRing(QStringLiteral("a1")).size(), 2); // whatever their case
        // A is only a prefix of A1: the lookup matches whole rings.
        QVERIFY(store.recordsWithRing(QStringLiteral("A")).isEmpty());
        QCOMPARE(store.recordsWithRing(QStringLiteral("C3")).first().refFiche, c);
    }

    // Blanks around a ring number are not part of it, and case is ignored the same way by the
    // store's lookup and by RingNumber::same.
    void ringNumbersTrimmedAndCaseIgnored_data()
    {
        // typed is what the record is saved with; lookedUp is what the search and RingNumber::same
        // are given.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("lookedUp");
        QTest::newRow("leading blank") << QStringLiteral(" FR-2026-001") << QStringLiteral("FR-2026-001");
        QTest::newRow("trailing blanks") << QStringLiteral("FR-2026-001  ") << QStringLiteral("FR-2026-001");
        QTest::newRow("other case") << QStringLiteral("FR-2026-001") << QStringLiteral("fr-2026-001");
        // A tab and lower case on one side and a leading blank on the other must still match.
        QTest::newRow("both") << QStringLiteral("\tfr-2026-001 ") << QStringLiteral(" FR-2026-001");
    }
    void ringNumbersTrimmedAndCaseIgnored()
    {
        QFETCH(QString, typed);
        QFETCH(QString, lookedUp);
        RecordStore store = this->store();
        Record r;
        r.numeroBague = typed;
        r.anneeNaissance = 2024;
        const qint64 ref = store.insert(r);
        // Insert trims the ring: " FR-2026-001" is stored as "FR-2026-001".
        QCOMPARE(store.record(ref)->numeroBague, typed.trimmed());
        const QList<Record> found = store.recordsWithRing(lookedUp);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().refFiche, ref);
        // The comparison must agree with the store's lookup for every row above.
        QVERIFY(RingNumber::same(typed, lookedUp));

        const Record read = *store.record(ref);
        Record edited = read;
        // Padding the ring again and saving through update still stores it trimmed, so edits keep
        // the same rule as inserts.
        edited.numeroBague = QStringLiteral(" ") + typed + QStringLiteral(" ");
        store.update(edited, read);
        QCOMPARE(store.record(ref)->numeroBague, typed.trimmed());
    }
    void ringNumberComparisonFollowsTheStore()
    {
        // Only A-Z fold, as in SQLite's NOCASE: a lookup never finds what a comparison refuses.
        m_fx->record(QStringLiteral("ÉLU-1"), 2024);
        RecordStore store = this->store();
        // On a server, citext folds every letter: there É and é are the same ring too.
        if (!m_fx->session().database.isOnServer())
            QVERIFY(store.recordsWithRing(QStringLiteral("élu-1")).isEmpty());
        // É and é differ outside A-Z, so same() refuses them, as the SQLite lookup above does.
        QVERIFY(!RingNumber::same(QStringLiteral("ÉLU-1"), QStringLiteral("élu-1")));
        // Only ASCII letters differ in case here (LU against lu), so both the lookup and same()
        // accept it.
        QCOMPARE(store.recordsWithRing(QStringLiteral("Élu-1")).size(), 1);
        QVERIFY(RingNumber::same(QStringLiteral("ÉLU-1"), QStringLiteral("Élu-1")));
        // A ring that is a prefix of another is not the same ring.
        QVERIFY(!RingNumber::same(QStringLiteral("A1"), QStringLiteral("A10")));
    }

    void updateAndIdentity()
    {
        const qint64 ref = m_fx->record(QStringLiteral("A1"), 2024);
        RecordStore store = this->store();
        QSignalSpy changed(m_events.get(), &BreedingEvents::recordsChanged);
        const Record read = *store.record(ref);
        Record r = read;
        r.numeroBague = QStringLiteral("A1-bis");
        r.jourNaissance = 12;
        r.moisNaissance = 5;
        r.anneeNaissance = 2023;
        r.memo = QStringLiteral("corrigé");
        // update is given the edited record and the one read before it. Ring, full birth date and
        // memo change in one write, announced once.
        store.update(r, read);
        QCOMPARE(changed.count(), 1);
        // Every field read back equals the edited record.
        QCOMPARE(*store.record(ref), r);

        // Each identity write is announced once more, giving two so far.
        store.updateIdentity(ref, 0, 0, 2022, QStringLiteral("Rouge"), QStringLiteral("S"), QStringLiteral("m"));
        QCOMPARE(changed.count(), 2);
        const Record after = *store.record(ref);
        // A day of 0 is stored as 0, not as NULL.
        QCOMPARE(after.jourNaissance, std::optional<int>(0));
        QCOMPARE(after.anneeNaissance, std::optional<int>(2022));
        QCOMPARE(after.variete, QStringLiteral("Rouge"));

        // The third write, a sex change, is the third announcement.
        store.setSex(ref, QStringLiteral("Femelle"));
        QCOMPARE(store.record(ref)->sexe, QStringLiteral("Femelle"));
        QCOMPARE(changed.count(), 3);
    }

    void flags()
    {
        const qint64 ref = m_fx->record(QStringLiteral("A1"));
        RecordStore store = this->store();
        QSignalSpy changed(m_events.get(), &BreedingEvents::recordsChanged);
        // Each flag setter is one write and one announcement, so three calls give three signals.
        store.setAlive(ref, false);
        store.setSold(ref, true);
        store.setEaten(ref, true);
        QCOMPARE(changed.count(), 3);
        const Record r = *store.record(ref);
        // The flags read back as optional<bool> with the values set, not as empty optionals.
        QCOMPARE(r.vivant, std::optional<bool>(false));
        QCOMPARE(r.vente, std::optional<bool>(true));
        QCOMPARE(r.consomation, std::optional<bool>(true));
    }

    void aliveWithTreatments()
    {
        const qint64 ref = m_fx->record(QStringLiteral("A1"));
        const qint64 other = m_fx->record(QStringLiteral("B2"));
        // Both records get a treatment of the same care, so the test can see that only the given
        // record's row changes.
        const qint64 care = m_fx->care(QStringLiteral("Vaccin"));
        m_fx->treatment(care, ref, QDate(2024, 3, 1));
        m_fx->treatment(care, other, QDate(2024, 3, 1));
        RecordStore store = this->store();
        QSignalSpy records(m_events.get(), &BreedingEvents::recordsChanged);
        QSignalSpy cares(m_events.get(), &BreedingEvents::careChanged);

        // Marking ref dead turns its treatment from 1/0 to 0/1 and leaves the other record's row
        // at 1/0. The record change and the care change are each announced once.
        store.setAliveWithTreatments(ref, false, QDate(2024, 3, 15));
        QCOMPARE(store.record(ref)->vivant, std::optional<bool>(false));
        QCOMPARE(treatment(ref), QStringLiteral("0/1"));
        QCOMPARE(treatment(other), QStringLiteral("1/0"));
        QCOMPARE(records.count(), 1);
        QCOMPARE(cares.count(), 1);

        // Marking it alive again brings its treatment back to 1/0, with one more signal on each
        // channel.
        store.setAliveWithTreatments(ref, true, QDate(2024, 3, 15));
        QCOMPARE(store.record(ref)->vivant, std::optional<bool>(true));
        QCOMPARE(treatment(ref), QStringLiteral("1/0"));
        QCOMPARE(records.count(), 2);
        QCOMPARE(cares.count(), 2);
    }

    // The treatments cannot follow: the alive status stays as it was too, and nothing is announced.
    void aliveWithTreatmentsFailureChangesNothing()
    {
        const qint64 ref = m_fx->record(QStringLiteral("A1"));
        m_fx->treatment(m_fx->care(QStringLiteral("Vaccin")), ref, QDate(2024, 3, 1));
        // From here, any UPDATE on SoinIndividuel fails, so the treatment half of the next call
        // cannot succeed.
        m_fx->refuseWrites(QStringLiteral("SoinIndividuel"), QStringLiteral("UPDATE"));
        RecordStore store = this->store();
        // Sets the baseline before the spies exist, so it is not counted.
        store.setAlive(ref, true);
        QSignalSpy records(m_events.get(), &BreedingEvents::recordsChanged);
        QSignalSpy cares(m_events.get(), &BreedingEvents::careChanged);
        // The call throws NidarelError. The checks after it show that neither vivant nor the
        // treatment moved and that no signal went out.
        QVERIFY_THROWS_EXCEPTION(NidarelError, store.setAliveWithTreatments(ref, false, QDate(2024, 3, 15)));
        QCOMPARE(store.record(ref)->vivant, std::optional<bool>(true));
        QCOMPARE(treatment(ref), QStringLiteral("1/0"));
        QCOMPARE(records.count(), 0);
        QCOMPARE(cares.count(), 0);
        // The file takes writes again afterwards.
        store.setSold(ref, true);
        QCOMPARE(store.record(ref)->vente, std::optional<bool>(true));
    }

    void characteristicValues()
    {
        const qint64 ref = m_fx->record(QStringLiteral("A1"));
        RecordStore store = this->store();
        QSignalSpy changed(m_events.get(), &BreedingEvents::recordsChanged);
        // setValue counts from 1: 1 fills values[0] and 13 fills values[12]. 14 is past the range
        // and is not announced, so only two signals come.
        store.setValue(ref, 1, QStringLiteral("Bon"));
        store.setValue(ref, 13, QStringLiteral("Très bon"));
        store.setValue(ref, 14, QStringLiteral("ignored"));
        QCOMPARE(changed.count(), 2);
        const CharacteristicValues values = store.values(ref);
        QCOMPARE(values.values[0], QStringLiteral("Bon"));
        QCOMPARE(values.values[12], QStringLiteral("Très bon"));
        // Both values land on the single Liaisons row of the record.
        QCOMPARE(m_fx->count(QStringLiteral("Liaisons")), 1);

        // A record without Liaisons row gets one.
        Sql::run(m_fx->db(), QStringLiteral("DELETE FROM Liaisons"));
        // With its Liaisons row deleted, the record reads hasRow false, and the next setValue
        // creates the row again.
        QVERIFY(!store.values(ref).hasRow);
        store.setValue(ref, 2, QStringLiteral("Moyen"));
        QVERIFY(store.values(ref).hasRow);
        QCOMPARE(store.values(ref).values[1], QStringLiteral("Moyen"));
    }

    void productsAndRemoval()
    {
        const qint64 male = m_fx->record(QStringLiteral("M1"), 2022, QStringLiteral("Male"));
        const qint64 female = m_fx->record(QStringLiteral("F1"), 2022, QStringLiteral("Femelle"));
        const qint64 couple = m_fx->couple(male, female);
        // The mating is in aviary V1, box 1, in 2024; the child becomes this mating's product
        // below.
        const qint64 mating = m_fx->mating(couple, 2024, m_fx->aviary(QStringLiteral("V1")), 1);
        const qint64 child = m_fx->record(QStringLiteral("P1"));
        RecordStore store = this->store();
        QSignalSpy changed(m_events.get(), &BreedingEvents::recordsChanged);
        QVERIFY(!store.isProduct(child));
        // Links the child to the couple and the mating; from then on isProduct is true.
        store.addProduct(child, couple, mating);
        QVERIFY(store.isProduct(child));
        // The sheet takes father and mother from the rings of the couple's male and female.
        const std::optional<RecordSheetData> sheet = store.sheetData(child);
        QVERIFY(sheet);
        QCOMPARE(sheet->father, QStringLiteral("M1"));
        QCOMPARE(sheet->mother, QStringLiteral("F1"));
        // An unknown ref gives no sheet data.
        QVERIFY(!store.sheetData(child + 100));

        store.remove(child);
        QVERIFY(!store.record(child));
        // addProduct and remove are each announced once.
        QCOMPARE(changed.count(), 2);
    }

    void withoutEventsNothingIsAnnounced()
    {
        const qint64 ref = m_fx->record(QStringLiteral("A1"));
        QSignalSpy changed(m_events.get(), &BreedingEvents::recordsChanged);
        // A store built with the database alone has no events object, so its writes signal
        // nothing.
        RecordStore(m_fx->db()).setSold(ref, true);
        QCOMPARE(changed.count(), 0);
    }

private:
    // Each call builds a new store on the fixture's database that announces through m_events.
    RecordStore store() { return RecordStore(m_fx->db(), m_events.get()); }
    // Lists each SoinIndividuel row of ref as "prevenir/TraitementFini", for example "1/0", joined
    // by blanks. A record with no row gives an empty string.
    QString treatment(qint64 ref) const
    {
        QSqlQuery q =
            Sql::run(m_fx->db(),
                     QStringLiteral("SELECT prevenir, TraitementFini FROM SoinIndividuel WHERE refFiche = ?"), {ref});
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1/%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return rows.join(u' ');
    }

    std::unique_ptr<BreedingFixture> m_fx;
    std::unique_ptr<BreedingEvents> m_events;
};

NIDAREL_TEST_MAIN(tst_RecordStore)
#include "tst_RecordStore.moc"
