/*
 * Tests how a record's sheet is read, built and drawn, and how its PDF file name is chosen. init
 * gives each test a new TestEnvironment with the breeding database open, and cleanup drops it. The
 * store tests insert records, values and a couple through RecordStore and raw SQL, then read the
 * sheet data with sheetData. They build the sheet with labels and characteristic names, then paint
 * it into a RecordingPrinter whose drawn texts and page count are checked.
 */
#include "core/common/Sql.h"
#include "core/records/RecordSheet.h"
#include "core/records/RecordSheetLayout.h"
#include "core/records/RecordStore.h"
#include "support/RecordingPrinter.h"
#include "support/TestEnvironment.h"

#include "support/TestMain.h"
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <QtTest>

// The record sheet: one joined query gives the record, its values and its parents' ring
// numbers; the layout draws every caption and value, the comment over several pages.
class tst_RecordSheet : public QObject
{
    Q_OBJECT
private slots:
    // Each test starts from a new environment. Resetting it in cleanup closes the previous one
    // before the next init.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_env->openBreeding();
    }
    void cleanup() { m_env.reset(); }

    // Slashes, backslashes and : * ? " < > | each become '_', blanks around the ring are trimmed,
    // and apostrophes and inner blanks are kept. A ring of only dots falls back to "Fiche.pdf".
    void pdfNamedAfterTheRingNumber_data()
    {
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << QStringLiteral("FR-2026-001") << QStringLiteral("FR-2026-001.pdf");
        QTest::newRow("apostrophe and blank kept") << QStringLiteral("FR'24 A") << QStringLiteral("FR'24 A.pdf");
        QTest::newRow("slashes") << QStringLiteral("FR/2026\\001") << QStringLiteral("FR_2026_001.pdf");
        QTest::newRow("refused characters")
            << QStringLiteral("a:b*c?d\"e<f>g|h") << QStringLiteral("a_b_c_d_e_f_g_h.pdf");
        QTest::newRow("blanks around") << QStringLiteral("  B12 ") << QStringLiteral("B12.pdf");
        QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("Fiche.pdf");
    }
    void pdfNamedAfterTheRingNumber()
    {
        QFETCH(QString, ring);
        QFETCH(QString, file);
        // The documents folder follows $HOME (no user-dirs file in a fresh XDG config folder).
        QTemporaryDir home;
        // HOME and XDG_CONFIG_HOME are restored before QCOMPARE. A failing comparison returns from
        // the function, and it would otherwise leave them pointing at a deleted folder.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        const QString path = RecordSheet::pdfPathFor(ring);
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(path, home.path() + QStringLiteral("/Documents/") + file);
    }

    void productWithParents()
    {
        RecordStore store(m_env->session.database.db());
        // Ring numbers with apostrophes and blanks check that they pass through SQL and drawing
        // unchanged.
        const qint64 father = store.insert(record(QStringLiteral("P'ère-01"), QStringLiteral("Male")));
        const qint64 mother = store.insert(record(QStringLiteral("M 02"), QStringLiteral("Femelle")));
        Record child = record(QStringLiteral("FR'2024-7"), QStringLiteral("Femelle"));
        child.variete = QStringLiteral("Bleu écaillé");
        child.souche = QStringLiteral("Souche d'Yvetot");
        child.memo = QStringLiteral("Née d'un couple d'exposition");
        const qint64 ref = store.insert(child);
        store.setValue(ref, 1, QStringLiteral("Très bon"));
        store.setValue(ref, 13, QStringLiteral("L'œil vif"));
        const QSqlDatabase db = m_env->session.database.db();
        // The couple is inserted with raw SQL, and lastInsertId gives its key for addProduct.
        const qint64 couple =
            Sql::run(db, QStringLiteral("INSERT INTO Couples (refMale, refFemelle) VALUES (?, ?)"), {father, mother})
                .lastInsertId()
                .toLongLong();
        store.addProduct(ref, couple, 1);

        const std::optional<RecordSheetData> data = store.sheetData(ref);
        QVERIFY(data);
        QCOMPARE(data->record.numeroBague, QStringLiteral("FR'2024-7"));
        QCOMPARE(data->father, QStringLiteral("P'ère-01"));
        QCOMPARE(data->mother, QStringLiteral("M 02"));
        // values[0] holds characteristic 1 and values[12] holds characteristic 13, so setValue
        // number n lands at index n - 1.
        QVERIFY(data->values.hasRow);
        QCOMPARE(data->values.values[0], QStringLiteral("Très bon"));
        QCOMPARE(data->values.values[12], QStringLiteral("L'œil vif"));

        // The names are padded to 20 characters, and the caption expected below is "Car 1", so
        // build removes the trailing blanks.
        QStringList names;
        for (int i = 1; i <= 13; ++i)
            names << QStringLiteral("Car %1").arg(i).leftJustified(20);
        UserLabels labels;
        const RecordSheet sheet = RecordSheet::build(*data, QStringLiteral("Cauchois"), labels, names);
        // The title joins a fixed prefix with the breed name passed to build.
        QCOMPARE(sheet.title, QStringLiteral("NIDAREL 1.0    Cauchois"));
        QCOMPARE(sheet.identity.first().caption, QStringLiteral("N° Bague"));
        QCOMPARE(sheet.characteristics.first().caption, QStringLiteral("Car 1"));

        RecordingPrinter printer;
        QPainter painter(&printer);
        RecordSheetLayout::paint(painter, printer, sheet);
        painter.end();
        const QStringList texts = printer.texts();
        // Every caption and value must appear among the drawn texts. QVERIFY2 names the first one
        // missing.
        for (const QString &expected : {QStringLiteral("NIDAREL 1.0    Cauchois"),
                                        QStringLiteral("N° Bague"),
                                        QStringLiteral("FR'2024-7"),
                                        QStringLiteral("Sexe"),
                                        QStringLiteral("Femelle"),
                                        QStringLiteral("Année de Naissance"),
                                        QStringLiteral("2024"),
                                        QStringLiteral("Variété"),
                                        QStringLiteral("Bleu écaillé"),
                                        QStringLiteral("Souche"),
                                        QStringLiteral("Souche d'Yvetot"),
                                        QStringLiteral("Car 1"),
                                        QStringLiteral("Très bon"),
                                        QStringLiteral("Car 13"),
                                        QStringLiteral("L'œil vif"),
                                        QStringLiteral("Père :"),
                                        QStringLiteral("P'ère-01"),
                                        QStringLiteral("Mère :"),
                                        QStringLiteral("M 02"),
                                        QStringLiteral("Commentaires"),
                                        QStringLiteral("Née d'un couple d'exposition")})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        // Thirteen characteristics, both parents and a short comment all fit on one page.
        QCOMPARE(printer.pages(), 1);
    }

    // With no sex and with the record's Liaisons rows deleted, sheetData still returns the record,
    // with hasRow false and no parents. A key that matches no record gives an empty optional.
    void recordWithoutParentsOrValues()
    {
        RecordStore store(m_env->session.database.db());
        const qint64 ref = store.insert(record(QStringLiteral("SEUL"), QString()));
        Sql::run(m_env->session.database.db(), QStringLiteral("DELETE FROM Liaisons WHERE refFicheLiaison = ?"), {ref});
        const std::optional<RecordSheetData> data = store.sheetData(ref);
        QVERIFY(data);
        QVERIFY(!data->values.hasRow);
        QVERIFY(data->father.isEmpty());
        QVERIFY(data->mother.isEmpty());
        QVERIFY(!store.sheetData(ref + 100));
    }

    // 1400 words make a comment of more than 10000 characters. Labels and names are left empty, so
    // only the comment forces extra pages.
    void longCommentGoesOnFurtherPages()
    {
        RecordSheetData data;
        data.record.numeroBague = QStringLiteral("LONG");
        QStringList words;
        for (int i = 0; i < 1400; ++i)
            words << QStringLiteral("mot%1").arg(i);
        data.record.memo = words.join(u' ');
        QVERIFY(data.record.memo.size() > 10000);
        const RecordSheet sheet = RecordSheet::build(data, QStringLiteral("Cauchois"), UserLabels(), QStringList());

        RecordingPrinter printer;
        QPainter painter(&printer);
        RecordSheetLayout::paint(painter, printer, sheet);
        painter.end();
        QVERIFY(printer.pages() > 1);
        const QString drawn = printer.texts().join(u' ');
        QVERIFY(drawn.contains(QStringLiteral("mot0 ")));
        QVERIFY(drawn.contains(QStringLiteral("mot1399")));
        // Exactly 1400 "mot" show that each word is drawn once, with none repeated or lost at a
        // page break.
        QCOMPARE(drawn.count(QStringLiteral("mot")), 1400);
    }

private:
    // Builds a record with a ring, a sex and the birth year 2024, which the sheet test expects to
    // see drawn as "2024".
    static Record record(const QString &ring, const QString &sex)
    {
        Record r;
        r.numeroBague = ring;
        r.sexe = sex;
        r.anneeNaissance = 2024;
        return r;
    }

    std::unique_ptr<TestEnvironment> m_env;
};

NIDAREL_TEST_MAIN(tst_RecordSheet)
#include "tst_RecordSheet.moc"
