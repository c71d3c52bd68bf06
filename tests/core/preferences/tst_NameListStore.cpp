/*
 * Checks the name-list store taken from a fixture's breeding session. Values added to
 * characteristic lists show up in the catalog in the order they were added, together with their
 * points, and setPoints writes the point value of one row only. Each write (add, update, remove,
 * setPoints) raises listsChanged once, and reads raise nothing.
 */
#include "core/common/BreedingEvents.h"
#include "core/preferences/NameListStore.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"
#include <QSignalSpy>

#include <QtTest>

class tst_NameListStore : public QObject
{
    Q_OBJECT

private slots:
    void catalogHoldsEveryValueWithItsPoints()
    {
        BreedingFixture f;
        NameListStore store = f.session().lists();
        // The fixture may already hold catalog entries, so positions are counted from this number
        // rather than from zero.
        const int before = store.catalog().entries().size();
        const qint64 rouge = store.add(NameList::characteristicValues(2), QStringLiteral("Rouge"));
        const qint64 bleu = store.add(NameList::characteristicValues(5), QStringLiteral("Bleu"));
        // Only Bleu gets points, so Rouge keeps the default, which is checked as 0.0 below.
        store.setPoints(bleu, 2.5);

        const CharacteristicCatalog catalog = store.catalog();
        QCOMPARE(catalog.entries().size(), before + 2);
        const CharacteristicCatalog::Entry &first = catalog.entries()[before];
        QCOMPARE(first.ref, rouge);
        QCOMPARE(first.indexLabel, 2);
        QCOMPARE(first.name, QStringLiteral("Rouge"));
        QCOMPARE(first.points, 0.0);
        const CharacteristicCatalog::Entry &second = catalog.entries()[before + 1];
        QCOMPARE(second.ref, bleu);
        QCOMPARE(second.indexLabel, 5);
        QCOMPARE(second.points, 2.5);
        // pointsChosen finds a value by its list index and its name, here 5 and Bleu, and returns
        // the 2.5 set above as an optional.
        QCOMPARE(catalog.pointsChosen(5, QStringLiteral("Bleu")), std::optional<double>(2.5));
    }

    void setPointsTouchesOnlyThatValue()
    {
        BreedingFixture f;
        NameListStore store = f.session().lists();
        const qint64 a = store.add(NameList::characteristicValues(1), QStringLiteral("A"));
        const qint64 b = store.add(NameList::characteristicValues(1), QStringLiteral("B"));
        store.setPoints(a, 4);
        // The column is read straight from the database, so the test checks what was stored rather
        // than what the store reports.
        QCOMPARE(f.value("SELECT valeurDuPoint FROM Caracteristiques WHERE refCaracteristique = ?", {a}).toDouble(),
                 4.0);
        QCOMPARE(f.value("SELECT valeurDuPoint FROM Caracteristiques WHERE refCaracteristique = ?", {b}).toDouble(),
                 0.0);
    }

    void everyWriteAnnouncesListsChanged()
    {
        BreedingFixture f;
        NameListStore store = f.session().lists();
        // The spy counts emissions on the session's shared events object, so each write below must
        // add exactly one.
        QSignalSpy changed(&f.session().events, &BreedingEvents::listsChanged);
        const qint64 key = store.add(NameList::aviaries(), QStringLiteral("Nord"), 12);
        QCOMPARE(changed.count(), 1);
        store.update(NameList::aviaries(), key, QStringLiteral("Sud"), 4);
        QCOMPARE(changed.count(), 2);
        store.remove(NameList::aviaries(), key);
        QCOMPARE(changed.count(), 3);
        const qint64 value = store.add(NameList::characteristicValues(3), QStringLiteral("Lisse"));
        QCOMPARE(changed.count(), 4);
        store.setPoints(value, 1);
        QCOMPARE(changed.count(), 5);
        // Reading announces nothing.
        store.names(NameList::aviaries());
        store.catalog();
        QCOMPARE(changed.count(), 5);
    }
};

NIDAREL_TEST_MAIN(tst_NameListStore)
#include "tst_NameListStore.moc"
