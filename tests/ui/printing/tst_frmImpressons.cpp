/*
 * Drives the print menu dialog and its year dialog from inside modal callbacks, and checks what
 * each entry would print. The prompter's preview hook is swapped out so that a print only stores
 * its title and paint function. printed() then replays that paint into a recording printer to read
 * the texts, either on one page or across all of them. A fresh breeding fixture is set up before
 * each test and cleared after it, and every test first adds its own animals, couples, matings or
 * layings. The tests also cover closing without printing, an unreadable database and the toolbar
 * route, and check that reachable controls carry names.
 */
#include "core/breeding/ParamsStore.h"
#include "ui/printing/frmImpressons.h"

#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPdfWriter>

#include <QtTest>

using namespace ScreenDriver;

// Every control a user can reach carries a name a screen reader can say.
inline QStringList unnamedControls(const QWidget *screen)
{
    QStringList unnamed;
    // Controls that cannot take focus, are hidden within the screen, or are scroll bars are
    // skipped. So are direct children of a scroll area's viewport, such as a combo box's internal
    // list.
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(const_cast<QWidget *>(screen)) ||
            w->inherits("QScrollBar"))
            continue;
        if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;
        // Either an accessible name or a non-empty text property counts as a name; the object
        // names of the rest are returned so that a failure shows which controls lack one.
        if (w->accessibleName().isEmpty() && w->property("text").toString().isEmpty())
            unnamed << w->objectName();
    }
    return unnamed;
}

// The print menu as a breeder uses it: each entry, the year dialog for the animals and the
// (relabelled) matings lists, the lists' pages as printed, and a list that cannot be read.
class tst_frmImpressons : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_f;
    QString m_title;
    std::function<void(QPrinter *)> m_paint;

    // Opens the menu, clicks an entry, lets act drive the year dialog when one comes.
    void run(int entry, const std::function<void(QWidget *)> &act = {})
    {
        // The menu is run modally; the callback below acts on it once it is shown, because exec()
        // does not return until it closes.
        frmImpressons menu(m_f->session());
        whenModal([&](QWidget *shown) {
            QCOMPARE(shown->objectName(), QStringLiteral("frmImpressons"));
            // The year-dialog handler is registered before the entry is clicked, so that it is
            // waiting when the dialog opens inside the click.
            if (act)
                whenModal(act);
            click(shown, QStringLiteral("lblImpr(%1)").arg(entry));
        });
        menu.exec();
        // The menu closes itself after an entry runs, so exec has returned and the dialog is no
        // longer shown.
        QVERIFY(!menu.isVisible());
    }
    QStringList printed(int page = 0)
    {
        // When no preview was requested there is nothing to replay, and an empty list lets tests
        // assert that nothing was printed.
        if (!m_paint)
            return {};
        RecordingPrinter printer;
        m_paint(&printer);
        // Pages are counted from 1; 0 asks for the texts of every page.
        return page ? printer.textsOnPage(page) : printer.texts();
    }

private slots:
    void init()
    {
        m_f = std::make_unique<BreedingFixture>();
        m_title.clear();
        m_paint = nullptr;
        // Instead of showing a preview, the title and paint function are kept so that a test can
        // replay the output any number of times.
        m_f->env.prompter.onPreview = [this](const QString &title, const std::function<void(QPrinter *)> &paint) {
            m_title = title;
            m_paint = paint;
        };
    }
    void cleanup() { m_f.reset(); }

    void animalsListByVarietyThenYearWithoutTheDead()
    {
        // Enough animals of 2024 for three pages; two of another year.
        for (int i = 0; i < 50; ++i) {
            // Rings run FR-000 to FR-049 in 2024, so 50 animals span three pages.
            const qint64 ref = m_f->record(QStringLiteral("FR-%1").arg(i, 3, 10, QLatin1Char('0')), 2024,
                                           i % 2 ? QStringLiteral("Male") : QStringLiteral("Femelle"));
            // Multiples of 3 are Bleu (17 animals) and multiples of 10 are dead (5 animals). That
            // leaves 15 live Bleu (17 minus FR-000 and FR-030) and 30 live Rouge, 45 rows in all.
            m_f->value(QStringLiteral("UPDATE Identites SET variete = ?, vivant = ? WHERE refFiche = ?"),
                       {i % 3 ? QStringLiteral("Rouge") : QStringLiteral("Bleu"), i % 10 ? 1 : 0, ref});
        }
        m_f->record(QStringLiteral("VIEUX"), 2022);
        run(0, [](QWidget *dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("frmChoixAnnee"));
            QCOMPARE(text(dialog, QStringLiteral("cmbAnnee")), QStringLiteral("2024"));
            QCOMPARE(unnamedControls(dialog), QStringList());
            auto *ring = child<QCheckBox>(dialog, QStringLiteral("chkBague"));
            QCOMPARE(ring->text(), QStringLiteral("Numéro de Bague"));
            QVERIFY(ring->isChecked() && ring->isVisible());
            // These four clicks toggle the boxes from the state the dialog opens with; only the
            // ring box's starting state is asserted.
            ring->click();
            child<QCheckBox>(dialog, QStringLiteral("chkVariete"))->click();
            child<QCheckBox>(dialog, QStringLiteral("chkAnneeNaissance"))->click();
            child<QCheckBox>(dialog, QStringLiteral("chkvivant"))->click();
            click(dialog, QStringLiteral("cmdOK"));
        });
        QCOMPARE(m_title, QStringLiteral("Liste récapitulative de l'élevage"));
        const QStringList texts = printed();
        QVERIFY(!texts.contains(QStringLiteral("VIEUX")));
        QVERIFY(!texts.contains(QStringLiteral("FR-010"))); // dead
        QVERIFY(!texts.contains(QStringLiteral("Non vivant")));
        QStringList rings;
        for (const QString &t : texts)
            if (t.startsWith(QLatin1String("FR-")))
                rings << t;
        // Bleu first (multiples of 3), each variety in key order, dead left out.
        QStringList expected;
        // Pass 0 collects the Bleu rings and pass 1 the Rouge ones, each in ascending order with
        // the dead left out.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 50; ++i)
                if ((i % 3 == 0) == (pass == 0) && i % 10)
                    expected << QStringLiteral("FR-%1").arg(i, 3, 10, QLatin1Char('0'));
        QCOMPARE(rings, expected);

        const QStringList first = printed(1);
        QCOMPARE(first.mid(0, 3), (QStringList{"LISTE RECAPITULATIVE DE L'ELEVAGE", "Cauchois", "2024"}));
        QVERIFY(first.contains(QStringLiteral("Numero de Bague")));
        QVERIFY(first.contains(QStringLiteral("Vivant")));
        // Each page ends with its page count and then the printed date.
        QCOMPARE(first.mid(first.size() - 2), (QStringList{"Page : 1 / 3", "15/03/2024"}));
        QVERIFY(printed(3).contains(QStringLiteral("Page : 3 / 3")));
    }

    void matingsList()
    {
        const qint64 male = m_f->record(QStringLiteral("M-1"), 2022, QStringLiteral("Male"));
        const qint64 female = m_f->record(QStringLiteral("F-1"), 2022, QStringLiteral("Femelle"));
        m_f->value(QStringLiteral("UPDATE Identites SET vivant = 0 WHERE refFiche = ?"), {female});
        const qint64 couple = m_f->couple(male, female);
        // Two 2024 matings in the same box 7 in different aviaries, and one in 2023 that the 2024
        // list must leave out.
        m_f->mating(couple, 2024, m_f->aviary(QStringLiteral("Volière B")), 7, 2, 3);
        m_f->mating(couple, 2024, m_f->aviary(QStringLiteral("Volière A")), 7, 9, 1);
        m_f->mating(couple, 2023, m_f->aviary(QStringLiteral("Ancienne")), 1);
        run(1, [](QWidget *dialog) {
            // In the matings list the ring box is hidden, and three of the other boxes are
            // relabelled with mating captions.
            QVERIFY(child(dialog, QStringLiteral("chkBague"))->isHidden());
            for (auto [name, caption, checked] :
                 {std::tuple{"chkSexe", "Cases", true}, std::tuple{"chkVariete", "Volières", true},
                  std::tuple{"chkAnneeNaissance", "Dates d'accouplements", false}}) {
                auto *box = child<QCheckBox>(dialog, QLatin1String(name));
                QCOMPARE(box->text(), QString::fromUtf8(caption));
                QCOMPARE(box->isChecked(), checked);
            }
            click(dialog, QStringLiteral("cmdOK"));
        });
        QCOMPARE(m_title, QStringLiteral("Liste récapitulative des couples"));
        const QStringList texts = printed();
        QCOMPARE(texts.mid(0, 3), (QStringList{"LISTE RECAPITULATIVE DES ACCOUPLEMENTS", "Cauchois", "2024"}));
        QVERIFY(!texts.contains(QStringLiteral("Ancienne")));
        // Same box: by aviary name.
        QVERIFY(texts.indexOf(QStringLiteral("Volière A")) < texts.indexOf(QStringLiteral("Volière B")));
        QVERIFY(texts.contains(QStringLiteral("9/1/2024")));
        // The female was marked dead, so both the live and the dead status appear for the couple.
        QVERIFY(texts.contains(QStringLiteral("Non vivant")) && texts.contains(QStringLiteral("Vivant")));

        // The dialog starts afresh each time: excluding the dead leaves no mating.
        m_paint = nullptr;
        run(1, [](QWidget *dialog) {
            child<QCheckBox>(dialog, QStringLiteral("chkvivant"))->click();
            click(dialog, QStringLiteral("cmdOK"));
        });
        QVERIFY(!printed().contains(QStringLiteral("Volière A")));
        // A list with no rows still produces a single page.
        QVERIFY(printed().contains(QStringLiteral("Page : 1 / 1")));
    }

    void upcomingHatchingsWithTheBreedingDelay()
    {
        // With a 21-day delay, eggs laid on 23 February 2024 are due on 15 March (6 days to the
        // end of the leap-year February, plus 15). Those laid on the 22nd were due on the 14th,
        // which is left out.
        ParamsStore(m_f->db()).save(21, true);
        const qint64 mating =
            m_f->mating(m_f->couple(m_f->record(QStringLiteral("M")), m_f->record(QStringLiteral("F"))), 2024,
                        m_f->aviary(QStringLiteral("Grande volière")), 3);
        m_f->laying(mating, QDate(2024, 2, 23)); // due today
        m_f->laying(mating, QDate(2024, 2, 22)); // was due yesterday
        run(2);
        QCOMPARE(m_title, QStringLiteral("Eclosions à venir"));
        const QStringList texts = printed();
        QVERIFY(texts.contains(QStringLiteral("Liste des prochaines éclosions")));
        QVERIFY(texts.contains(QStringLiteral("vendredi 15 mars 2024")));
        QVERIFY(!texts.contains(QStringLiteral("jeudi 14 mars 2024")));
        QVERIFY(texts.contains(QStringLiteral("Grande volière")));
    }

    void closeAndFailures()
    {
        {
            frmImpressons menu(m_f->session());
            whenModal([](QWidget *shown) {
                QCOMPARE(text(shown, QStringLiteral("Label1")),
                         QStringLiteral("D'autres types d'impressions sont disponibles à certains endroits "
                                        "spécifiques du logiciel "));
                click(shown, QStringLiteral("cmdFermer"));
            });
            // Closing through cmdFermer rejects the dialog and starts no preview.
            QCOMPARE(menu.exec(), int(QDialog::Rejected));
            QVERIFY(!m_paint);
        }
        // A list that cannot be read: the animals list says "erreur imprimante".
        m_f->session().database.close();
        run(0, [](QWidget *dialog) { click(dialog, QStringLiteral("cmdOK")); });
        QCOMPARE(m_f->env.prompter.texts(), QStringList{"erreur imprimante"});
        QVERIFY(!m_paint);
    }

    void toolbarOpensTheMenu()
    {
        TestHub hub(m_f->session());
        bool shown = false;
        whenModal([&](QWidget *w) {
            shown = w->objectName() == QLatin1String("frmImpressons");
            click(w, QStringLiteral("cmdFermer"));
        });
        // The ShellNavigator version is called explicitly, so the test goes through that
        // base-class route to the menu.
        hub.ShellNavigator::openPrintMenu();
        QVERIFY(shown);
        frmImpressons menu(m_f->session());
        // Shown without exec so that visibility checks see its controls without blocking the test.
        menu.show();
        QCOMPARE(unnamedControls(&menu), QStringList());
    }
};

NIDAREL_TEST_MAIN(tst_frmImpressons)
#include "tst_frmImpressons.moc"
