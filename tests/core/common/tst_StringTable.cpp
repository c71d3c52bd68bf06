/*
 * Checks StringTable::texte against known number-to-text pairs with Qt's data-driven tests.
 * texts_data lists one row per number, and texts fetches each row and compares the returned text.
 */
#include "core/common/StringTable.h"

#include "support/TestMain.h"

#include <QtTest>

class tst_StringTable : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("1088") << 1088 << "Préférences";
        QTest::newRow("1164") << 1164 << "Resultat d'exposition";
        QTest::newRow("1168") << 1168 << "Délai d'éclosion";
        QTest::newRow("1247") << 1247 << "Complémentarité";
        QTest::newRow("1248") << 1248 << "Bilan de la saison";
        // Both 0 and an unlisted number expect an empty string.
        QTest::newRow("no entry") << 0 << "";
        QTest::newRow("unknown") << 999 << "";
    }

    void texts()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(StringTable::texte(number), text);
    }
};

NIDAREL_TEST_MAIN(tst_StringTable)
#include "tst_StringTable.moc"
