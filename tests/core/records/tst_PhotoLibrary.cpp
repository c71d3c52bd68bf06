/*
 * Tests PhotoLibrary: how a chosen file becomes a stored name, which stored names are accepted,
 * and copying a picture into the breed's photo folder. It also covers refusing files that are not
 * pictures or that have bad names, and the message given when a photo or its folder is missing.
 * Before each test, init sets NIDAREL_HOME to a new temporary folder, and the expected paths are
 * built from ProgramFolder::path(). The static check reports a reason, while import throws
 * NidarelError with the same description.
 */
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/records/PhotoLibrary.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <QtTest>

// Photos are copied into the breed's photo folder under their stored name, and a stored
// name never leads outside that folder.
class tst_PhotoLibrary : public QObject
{
    Q_OBJECT
private slots:
    // init runs before every test function. Replacing m_home destroys the previous QTemporaryDir,
    // which removes its folder by default, so no photos carry over between tests.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("NIDAREL_HOME", m_home->path().toUtf8());
    }

    // The rows show the last part of the path kept, whether it is split by '/' or '\\'. Its last
    // four characters are appended again, or the whole name when it is shorter: "ab" gives "abab".
    void storedName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::newRow("merle.jpg") << "/home/eleveur/Images/merle.jpg"
                                   << "merle.jpg.jpg";
        QTest::newRow("bare name") << "merle.jpg"
                                   << "merle.jpg.jpg";
        QTest::newRow("windows path") << "C:\\Photos\\Pigeon bleu.bmp"
                                      << "Pigeon bleu.bmp.bmp";
        QTest::newRow("apostrophe") << "/tmp/l'écaillé.gif"
                                    << "l'écaillé.gif.gif";
        QTest::newRow("short name") << "/tmp/ab"
                                    << "abab";
    }
    void storedName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        QCOMPARE(PhotoLibrary::storedName(chosen), stored);
    }

    // The rows refuse any slash, backslash, "..", control character, empty name or blank name.
    // Apostrophes and inner blanks are kept.
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "merle.jpg.jpg" << true;
        QTest::newRow("apostrophe and blanks") << "l'oiseau bleu.gif.gif" << true;
        QTest::newRow("parent folder") << "../../etc/passwd" << false;
        QTest::newRow("dots inside") << "x..jpg" << false;
        QTest::newRow("slash") << "sous/dossier.jpg" << false;
        QTest::newRow("backslash") << "..\\Cauchois.sqlite" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blank") << "   " << false;
        QTest::newRow("control character") << QStringLiteral("a\nb.jpg") << false;
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(PhotoLibrary::isSafeName(name), safe);
        const PhotoLibrary library(QStringLiteral("Cauchois"));
        // pathOf returns an empty string for an unsafe name, so no path can be built from one. A
        // safe name sits directly in "/Photo_<breed>/" under ProgramFolder::path().
        QCOMPARE(library.pathOf(name).isEmpty(), !safe);
        if (safe)
            QCOMPARE(library.pathOf(name), ProgramFolder::path() + QStringLiteral("/Photo_Cauchois/") + name);
    }

    // A real JPEG is written, imported and checked by its size. It is then overwritten with a
    // picture of a different size and imported again. The same stored name replaces the earlier
    // copy, and the folder holds just that one file.
    void importCopiesUnderStoredName()
    {
        QTemporaryDir pictures;
        const QString chosen = pictures.filePath(QStringLiteral("merle.jpg"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        // QImage::save returns false if no JPEG writer is available, so the test stops here rather
        // than failing later on the copy.
        QVERIFY(image.save(chosen, "JPG"));

        const PhotoLibrary library(QStringLiteral("Cauchois"));
        QCOMPARE(library.import(chosen), QStringLiteral("merle.jpg.jpg"));
        const QString copy = ProgramFolder::path() + QStringLiteral("/Photo_Cauchois/merle.jpg.jpg");
        QVERIFY(QFile::exists(copy));
        QCOMPARE(QImage(copy).size(), QSize(40, 30));

        // A second picture of the same name replaces the copy.
        image = QImage(64, 48, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(chosen, "JPG"));
        QCOMPARE(library.import(chosen), QStringLiteral("merle.jpg.jpg"));
        QCOMPARE(QImage(copy).size(), QSize(64, 48));
        QCOMPARE(QDir(library.folder()).entryList(QDir::Files), QStringList{QStringLiteral("merle.jpg.jpg")});
    }

    // Files are judged by their content: a text file named .jpg and an empty .bmp are both
    // refused.
    void notAPictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text named .jpg") << "notes.jpg" << QByteArray("Ceci n'est pas une image");
        QTest::newRow("empty file") << "vide.bmp" << QByteArray();
    }
    void notAPictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QTemporaryDir pictures;
        QFile file(pictures.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        const QString expected =
            QStringLiteral("Le fichier « %1 » n'est pas une image : choisissez une photo (bmp, gif, jpg ou ico).")
                .arg(name);
        // check only reports the reason. import must throw, and the test then verifies that no
        // copy was left in the photo folder.
        QCOMPARE(PhotoLibrary::check(file.fileName()).reason(), expected);
        const PhotoLibrary library(QStringLiteral("Cauchois"));
        try {
            library.import(file.fileName());
            QFAIL("a file that is not a picture was copied");
        } catch (const NidarelError &error) {
            QCOMPARE(error.description(), expected);
        }
        QVERIFY(!QFile::exists(library.folder() + QLatin1Char('/') + PhotoLibrary::storedName(name)));
    }

    // A photo whose folder or file went away is told, not silently left out.
    void missingPhotoIsTold_data()
    {
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("told");
        QTest::newRow("both there") << true << true << "";
        QTest::newRow("file gone") << true << false << "La photo « merle.jpg.jpg » est introuvable";
        QTest::newRow("folder gone") << false << false << "Le dossier des photos";
    }
    void missingPhotoIsTold()
    {
        QFETCH(bool, folderThere);
        QFETCH(bool, fileThere);
        QFETCH(QString, told);
        const PhotoLibrary library(QStringLiteral("Cauchois"));
        if (folderThere)
            QVERIFY(QDir().mkpath(library.folder()));
        // Opening the file for writing creates it empty. It closes when f leaves the block, before
        // missingReason looks for it.
        if (fileThere) {
            QFile f(library.pathOf(QStringLiteral("merle.jpg.jpg")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString reason = library.missingReason(QStringLiteral("merle.jpg.jpg"));
        // An empty reason means the photo is present. Otherwise only the start of the message is
        // compared, and a missing folder is reported as such rather than as a missing file.
        if (told.isEmpty())
            QCOMPARE(reason, QString());
        else
            QVERIFY2(reason.startsWith(told), qPrintable(reason));
    }

    // The file is a real picture, yet the ".." in its name makes check refuse it and import throw.
    // The name rule applies whatever the content.
    void nameWithDotsIsRefused()
    {
        QTemporaryDir pictures;
        const QString chosen = pictures.filePath(QStringLiteral("merle..jpg"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        QVERIFY(image.save(chosen, "JPG"));
        QVERIFY(PhotoLibrary::check(chosen).reason().startsWith(QStringLiteral("Le nom du fichier « merle..jpg »")));
        QVERIFY_THROWS_EXCEPTION(NidarelError, PhotoLibrary(QStringLiteral("Cauchois")).import(chosen));
    }

private:
    // Held in a unique_ptr so init can replace the temporary home folder for each test.
    std::unique_ptr<QTemporaryDir> m_home;
};

NIDAREL_TEST_GUILESS_MAIN(tst_PhotoLibrary)
#include "tst_PhotoLibrary.moc"
