/*
 * Tests the full-size photo viewer by creating a frmGrandeImage directly, setting its
 * m_scheminFichier path and showing it. The tests check that the picture is centred at its natural
 * size, scaled by cmdPlus and cmdMoins, and moved by dragging. They also check that the dialog
 * closes on a double-click or its button, or closes by itself when the file cannot be read. The
 * test object keeps a temporary folder for the pictures, and init rewrites the 200 by 100 picture
 * before every test function and data row.
 */
#include "ui/records/frmGrandeImage.h"

#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <QtTest>

using ScreenDriver::child;

// The photo viewer: centred picture, zoom by tenths, drag, and closing.
class tst_frmGrandeImage : public QObject
{
    Q_OBJECT
private slots:
    // Writes a plain dark green JPEG of 200 by 100 pixels, with a name ending in .jpg.jpg, into
    // the folder that lives as long as the test object.
    void init()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        m_path = m_dir.filePath(QStringLiteral("merle.jpg.jpg"));
        QVERIFY(image.save(m_path, "JPG"));
    }

    void centredAtNaturalSize()
    {
        frmGrandeImage viewer;
        viewer.m_scheminFichier = m_path;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCOMPARE(viewer.pictureSize(), QSizeF(200, 100));
        const QRect placed = child<QLabel>(&viewer, "GrandeImage")->geometry();
        QCOMPARE(placed.size(), QSize(200, 100));
        // The left edge is half of the free width, rounded down by integer division: in a viewer
        // 600 wide, it is (600 - 200) / 2 = 200.
        QCOMPARE(placed.left(), (viewer.width() - 200) / 2);
        QCOMPARE(placed.top(), (viewer.height() - 100) / 2);
        // Cadre fills the whole viewer, which is why double-clicking it anywhere off the picture
        // can close the dialog.
        QCOMPARE(child<QFrame>(&viewer, "Cadre")->geometry(), viewer.rect());
        QVERIFY(!child<QPushButton>(&viewer, "CmdWallpaper")->isVisible());
        QCOMPARE(child<QPushButton>(&viewer, "Command1")->text(), QStringLiteral("Quitter"));
    }

    // A picture larger than the image allocation limit (a phone photo against Qt's 128 MB;
    // here a lowered limit) is decoded at the screen's size instead of failing.
    void largePictureShownFitted()
    {
        // The allocation limit applies to the whole process, so it is read first and put back once
        // the viewer has loaded its picture.
        const int limit = QImageReader::allocationLimit();
        QImage big(2400, 1800, QImage::Format_RGB32); // 16.5 MB decoded
        big.fill(Qt::darkBlue);
        const QString path = m_dir.filePath(QStringLiteral("grand.jpg"));
        QVERIFY(big.save(path, "JPG"));
        // 8 MB is below the decoded size, 2400 × 1800 × 4 = 17,280,000 bytes, so a plain full-size
        // read would be refused.
        QImageReader::setAllocationLimit(8);
        frmGrandeImage viewer;
        viewer.m_scheminFichier = path;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QImageReader::setAllocationLimit(limit);
        QVERIFY(viewer.pictureShown());
        QVERIFY(viewer.isVisible());
        const QSizeF shown = viewer.pictureSize();
        QVERIFY2(shown.width() <= viewer.width() && shown.height() <= viewer.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
        // The source is 4:3, so width × 3 must equal height × 4 after rounding; at 1280 by 960,
        // both sides give 3840.
        QCOMPARE(qRound(shown.width() * 3), qRound(shown.height() * 4)); // proportions kept
        QVERIFY(!child<QLabel>(&viewer, "GrandeImage")->pixmap().isNull());
    }

    // Each + multiplies the size by 1.1 and each - by 0.9, so "+-" gives 0.99: 200 × 1.1 × 0.9 =
    // 198 wide, not back to 200. Three + give 1.1³ = 1.331.
    void zoom_data()
    {
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<double>("factor");
        QTest::newRow("+") << "+" << 1.1;
        QTest::newRow("three +") << "+++" << 1.331;
        QTest::newRow("+ then -") << "+-" << 0.99;
        QTest::newRow("-") << "-" << 0.9;
    }
    void zoom()
    {
        QFETCH(QString, buttons);
        QFETCH(double, factor);
        frmGrandeImage viewer;
        viewer.m_scheminFichier = m_path;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        for (QChar b : buttons)
            QTest::mouseClick(b == u'+' ? child<QPushButton>(&viewer, "cmdPlus")
                                        : child<QPushButton>(&viewer, "cmdMoins"),
                              Qt::LeftButton);
        // The 1e-9 tolerance asks for the exact product of the factors, not a size rounded to
        // whole pixels.
        QVERIFY(qAbs(viewer.pictureSize().width() - 200 * factor) < 1e-9);
        QVERIFY(qAbs(viewer.pictureSize().height() - 100 * factor) < 1e-9);
        // Centred again after each zoom.
        const QRect placed = child<QLabel>(&viewer, "GrandeImage")->geometry();
        // A tolerance of one pixel, because an odd free space cannot be split evenly on both
        // sides.
        QVERIFY(qAbs(placed.center().x() - viewer.rect().center().x()) <= 1);
        QVERIFY(qAbs(placed.center().y() - viewer.rect().center().y()) <= 1);
    }

    // The picture label moves by the offset between press and release, (40, 25) − (10, 10) = (30,
    // 15). The cursor is a closed hand while the button is held and goes back to the arrow on
    // release.
    void dragMovesByTheDistance()
    {
        frmGrandeImage viewer;
        viewer.m_scheminFichier = m_path;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        const QPoint before = child<QLabel>(&viewer, "GrandeImage")->pos();
        QTest::mousePress(child<QLabel>(&viewer, "GrandeImage"), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(child<QLabel>(&viewer, "GrandeImage")->cursor().shape(), Qt::ClosedHandCursor);
        QTest::mouseRelease(child<QLabel>(&viewer, "GrandeImage"), Qt::LeftButton, {}, QPoint(40, 25));
        QCOMPARE(child<QLabel>(&viewer, "GrandeImage")->pos(), before + QPoint(30, 15));
        QCOMPARE(child<QLabel>(&viewer, "GrandeImage")->cursor().shape(), Qt::ArrowCursor);
    }

    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double-click on the picture") << "picture";
        QTest::newRow("double-click on the frame") << "frame";
        QTest::newRow("Quitter") << "button";
    }
    void closing()
    {
        QFETCH(QString, how);
        frmGrandeImage viewer;
        viewer.m_scheminFichier = m_path;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        // The frame is double-clicked near its bottom-left corner, away from the centred picture,
        // so the click lands on the frame and not on the picture.
        if (how == QLatin1String("picture"))
            QTest::mouseDClick(child<QLabel>(&viewer, "GrandeImage"), Qt::LeftButton);
        else if (how == QLatin1String("frame"))
            QTest::mouseDClick(child<QFrame>(&viewer, "Cadre"), Qt::LeftButton, {}, QPoint(5, viewer.height() - 5));
        else
            QTest::mouseClick(child<QPushButton>(&viewer, "Command1"), Qt::LeftButton);
        QVERIFY(!viewer.isVisible());
    }

    void unreadablePictureClosesAtOnce_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << "/nonexistent/merle.jpg.jpg";
        QTest::newRow("no path") << "";
    }
    // The guard accepts the dialog after three seconds, which would make exec return Accepted.
    // Rejected therefore means the viewer closed itself before then, and an empty path must behave
    // like a missing file.
    void unreadablePictureClosesAtOnce()
    {
        QFETCH(QString, path);
        frmGrandeImage viewer;
        viewer.m_scheminFichier = path;
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, &viewer, &QDialog::accept);
        guard.start(3000);
        QCOMPARE(viewer.exec(), int(QDialog::Rejected)); // accepted only by the guard
    }

private:
    // Created with the test object and removed with it, so the picture written by init is shared
    // by every test.
    QTemporaryDir m_dir;
    QString m_path;
};

NIDAREL_TEST_MAIN(tst_frmGrandeImage)
#include "tst_frmGrandeImage.moc"
