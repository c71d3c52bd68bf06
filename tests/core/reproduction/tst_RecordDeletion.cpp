/*
 * Runs RecordDeletion against a BreedingFixture database. The Dialogue's tell and ask lambdas
 * write every message into m_said and take answers from a queue, so each test can check the exact
 * messages, their order and the rows that remain. init adds three records (A1, B'2, C3) and a
 * couple of C3 and A1 that never involves B'2. remove deletes a given record, as the record screen
 * does, and removeRing deletes by ring, as the breeding book does. When the record belongs to
 * couples, the couples question comes first. Answering yes removes those couples and the record,
 * but not its matings, product links or Liaisons row.
 */
#include "core/reproduction/RecordDeletion.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QtTest>

// Deleting a record, as the record screen and the breeding book ask it: what is asked and said,
// in order, and the only rows that go.
class tst_RecordDeletion : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_fx = std::make_unique<BreedingFixture>();
        m_a = m_fx->record(QStringLiteral("A1"), 2022, QStringLiteral("Male"));
        m_b = m_fx->record(QStringLiteral("B'2"), 2022, QStringLiteral("Femelle"));
        m_c = m_fx->record(QStringLiteral("C3"), 2023, QStringLiteral("Male"));
        // This couple is why the Couples count ends at 1 once B'2's couples are gone.
        m_fx->couple(m_c, m_a); // not B'2's: stays whatever happens
        m_said.clear();
        m_answers.clear();
    }
    void cleanup() { m_fx.reset(); }

    void fromTheRecordScreen_data()
    {
        QTest::addColumn<bool>("inCouples");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("no couple, Oui") << false << true
                                        << QStringList{"Attention ! ? Etes Vous certain de vouloir supprimer la "
                                                       "fiche ? B'2"};
        QTest::newRow("no couple, Non") << false << false
                                        << QStringList{"Attention ! ? Etes Vous certain de vouloir supprimer la "
                                                       "fiche ? B'2"};
        // With couples, only the couples question is asked, followed by a message giving the
        // result; no separate question about the record follows.
        QTest::newRow("couples, Oui") << true << true << QStringList{kCouplesAsked, "couple supprimé"};
        QTest::newRow("couples, Non") << true << false << QStringList{kCouplesAsked, "couple non supprimé"};
    }
    void fromTheRecordScreen()
    {
        QFETCH(bool, inCouples);
        QFETCH(bool, yes);
        QFETCH(QStringList, said);
        if (inCouples) {
            // Two couples that include B'2, plus the untouched one, make three. The product is
            // linked to a mating of the first couple.
            const qint64 couple = m_fx->couple(m_b, m_c);
            m_fx->couple(m_a, m_b);
            m_fx->product(m_fx->record(QStringLiteral("P")), couple, m_fx->mating(couple, 2024, m_fx->aviary("N"), 1));
        }
        m_answers << yes;
        RecordDeletion deletion = this->deletion();
        QCOMPARE(deletion.remove(*m_fx->session().records().record(m_b)), yes);
        QCOMPARE(m_said, said);
        QCOMPARE(deletion.couplesDeleted(), inCouples && yes);
        QCOMPARE(exists(m_b), !yes);
        // Answering no keeps all three couples. A yes, or a record with no couples, leaves only
        // the C3/A1 couple.
        QCOMPARE(m_fx->count(QStringLiteral("Couples")), inCouples && !yes ? 3 : 1);
        // Only the named rows go: the record's values, the matings and the product links stay.
        QVERIFY(exists(m_a) && exists(m_c));
        // The record's Liaisons row stays even when the record itself is deleted.
        QCOMPARE(m_fx->value(QStringLiteral("SELECT COUNT(*) FROM Liaisons WHERE refFicheLiaison = ?"), {m_b}).toInt(),
                 1);
        QCOMPARE(m_fx->count(QStringLiteral("DetailAccouplements")), inCouples ? 1 : 0);
        QCOMPARE(m_fx->count(QStringLiteral("EnfantsParents")), inCouples ? 1 : 0);
    }

    void fromTheBreedingBook_data()
    {
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<int>("recordsLeft");
        // %1 receives the ring as typed, so the question echoes its case.
        const QString asked = QStringLiteral("Attention ! ? Êtes vous sur de vouloir supprimer la fiche %1 ?");
        QTest::newRow("one record") << "B'2" << QStringList{asked.arg("B'2"), "La Fiche B'2 a été supprimée !"} << 3;
        // A lowercase ring still deletes B'2, and the messages keep the ring as it was typed.
        QTest::newRow("whatever the case")
            << "b'2" << QStringList{asked.arg("b'2"), "La Fiche b'2 a été supprimée !"} << 3;
        // A hatching line of the list names no record.
        QTest::newRow("no record") << "Eclosion le 19"
                                   << QStringList{asked.arg("Eclosion le 19"), "Cette fiche n'existe plus !"} << 4;
        // The duplicate notice comes before the question, and neither DOUBLE record is deleted,
        // which leaves five.
        QTest::newRow("two records")
            << "DOUBLE"
            << QStringList{"Plus d'un enregistrement", asked.arg("DOUBLE"),
                           " 2 fiches portant le meme nom (Veuillez contacter le support technique)"}
            << 5;
    }
    void fromTheBreedingBook()
    {
        QFETCH(QString, ring);
        QFETCH(QStringList, said);
        QFETCH(int, recordsLeft);
        // One DOUBLE record always exists, so the base count is four; the two-records row adds a
        // second one.
        m_fx->record(QStringLiteral("DOUBLE"));
        if (ring == QLatin1String("DOUBLE"))
            m_fx->record(QStringLiteral("DOUBLE"));
        m_answers << true;
        deletion().removeRing(ring);
        QCOMPARE(m_said, said);
        QCOMPARE(m_fx->count(QStringLiteral("Identites")), recordsLeft);
    }

    // The couples go first; the record then goes without another question.
    void breedingBookWithCouples()
    {
        m_fx->couple(m_b, m_c);
        m_answers << true;
        RecordDeletion deletion = this->deletion();
        deletion.removeRing(QStringLiteral("B'2"));
        // After the couples go, the record is deleted and announced without a second question.
        QCOMPARE(m_said, (QStringList{kCouplesAsked, "couple supprimé", "La Fiche B'2 a été supprimée !"}));
        QVERIFY(deletion.couplesDeleted());
        QVERIFY(!exists(m_b));
        // Only the C3/A1 couple remains.
        QCOMPARE(m_fx->count(QStringLiteral("Couples")), 1);
    }

private:
    static inline const QString kCouplesAsked = QStringLiteral(
        "Attention ? Cette fiche fait partie d'un ou plusieurs accouplements, en la supprimant vous effacerez ses "
        "informations d'ascendance et de descendance, êtes vous sur de vouloir effacer cette fiche ?");

    RecordDeletion deletion()
    {
        Dialogue dialogue;
        dialogue.tell = [this](const QString &message) { m_said << message; };
        dialogue.ask = [this](const QString &question, const QString &title) {
            // The title, " ? " and the question are stored as one string, which is why the
            // expected questions start with their title.
            m_said << title + QStringLiteral(" ? ") + question;
            // Once the queue is empty, every further question is answered no.
            return !m_answers.isEmpty() && m_answers.takeFirst();
        };
        return RecordDeletion(m_fx->session().records(), m_fx->session().couples(), dialogue);
    }
    bool exists(qint64 ref) const
    {
        // When the query finds no row, the value is invalid.
        return m_fx->value(QStringLiteral("SELECT 1 FROM Identites WHERE refFiche = ?"), {ref}).isValid();
    }

    std::unique_ptr<BreedingFixture> m_fx;
    qint64 m_a = 0, m_b = 0, m_c = 0;
    QStringList m_said;
    QList<bool> m_answers;
};

NIDAREL_TEST_MAIN(tst_RecordDeletion)
#include "tst_RecordDeletion.moc"
