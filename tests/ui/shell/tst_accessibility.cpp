#include "breeding/frmChoixElevage.h"
#include "breeding/frmNouveau.h"
#include "common/ScreenParts.h"
#include "common/frmAide.h"
#include "preferences/frmListe.h"
#include "reproduction/frmCalendrier.h"
#include "reproduction/frmConfirmCouple.h"
#include "reproduction/frmDetailAccouplement.h"
#include "reproduction/frmGestionEclosions.h"
#include "reproduction/frmSelectionCouple.h"
#include "shell/ScreenCatalog.h"
#include "shell/frmMain.h"
#include "shell/frmMenu.h"
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include "support/TestMain.h"

#include <QtTest>

namespace {
bool isInteractive(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
        qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return true;
    // A label the user clicks: a help picture or a label showing a pointing hand.
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->inherits("HelpButton") ||
               (label->testAttribute(Qt::WA_SetCursor) && label->cursor().shape() == Qt::PointingHandCursor);
    return false;
}

// The parts Qt builds inside a composite control carry the control's own name; the
// toolbar's overflow arrow is Qt's own.
bool isInnerPart(const QWidget *w)
{
    if (w->objectName() == QLatin1String("qt_toolbar_ext_button"))
        return true;
    if (qobject_cast<const QHeaderView *>(w))
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p))
            return true;
    return false;
}

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name).trimmed() : QString();
}

// Every visible interactive control of the screen without an accessible name, described
// by its class and objectName. A control without a name or caption of its own is read with
// the title of its frame: when two controls of a frame are, neither can be told apart.
QStringList unnamed(QWidget *screen)
{
    QStringList missing;
    QHash<QWidget *, QStringList> namedByFrame;
    const QList<QWidget *> widgets = screen->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible() || !isInteractive(w) || isInnerPart(w))
            continue;
        const QString description =
            QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
        const QString name = accessibleName(w);
        auto *frame = qobject_cast<QGroupBox *>(w->parentWidget());
        if (name.isEmpty())
            missing << description;
        else if (frame && !qobject_cast<QAbstractButton *>(w) && w->accessibleName().isEmpty() &&
                 name == frame->title().remove(QLatin1Char('&')).trimmed())
            namedByFrame[frame] << description;
    }
    for (const QStringList &controls : std::as_const(namedByFrame))
        if (controls.size() > 1)
            for (const QString &control : controls)
                missing << control + QStringLiteral(" (only the frame's title)");
    return missing;
}

QStringList shownUnnamed(QWidget *screen)
{
    screen->show();
    if (!QTest::qWaitForWindowExposed(screen->window()))
        return {QStringLiteral("%1 not shown").arg(screen->objectName())};
    return unnamed(screen);
}

QByteArray describe(const QWidget *screen, const QStringList &missing)
{
    return QStringLiteral("%1 without accessible name: %2")
        .arg(screen->objectName(), missing.join(QStringLiteral(", ")))
        .toUtf8();
}
} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    void catalogueScreens_data()
    {
        QTest::addColumn<QString>("name");
        QStringList names = screenCatalog().keys();
        names.sort();
        for (const QString &name : names)
            if (name != QLatin1String("frmGestionEclosions")) // a modal dialog: see dialogs()
                QTest::newRow(qPrintable(name)) << name;
    }

    void catalogueScreens()
    {
        QFETCH(QString, name);
        BreedingFixture f;
        TestHub hub(f.session());
        hub.mdiArea()->show();
        f.env.prompter.answers.enqueue(false); // frmModifFiche offers a first record
        QWidget *screen = hub.openScreen(name);
        QVERIFY(screen);
        const QStringList missing = shownUnnamed(screen);
        QVERIFY2(missing.isEmpty(), describe(screen, missing).constData());
    }

    void menuPanelCategories_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Ajout") << "Ajout";
        QTest::newRow("Stats") << "Stats";
        QTest::newRow("Preference") << "Preference";
    }

    void menuPanelCategories()
    {
        QFETCH(QString, key);
        TestEnvironment env;
        frmMain main(env.prompter, env.clock, env.settings);
        main.numeroEntrer = 1;
        main.show();
        main.findChild<QAction *>(key)->trigger();
        auto *panel = ScreenDriver::child<frmMenu>(&main, QStringLiteral("frmMenu"));
        panel->show();
        const QStringList missing = shownUnnamed(&main);
        QVERIFY2(missing.isEmpty(), describe(&main, missing).constData());
        // Each arrow is named by the entry it opens.
        int entries = 0;
        for (int n = 1; n <= 8; ++n) {
            auto *arrow = ScreenDriver::child<QAbstractButton>(panel, QStringLiteral("MenuD(%1)").arg(n));
            if (!arrow->isVisible())
                continue;
            ++entries;
            const QString caption = ScreenDriver::text(panel, QStringLiteral("LabelMenuD(%1)").arg(n));
            QCOMPARE(accessibleName(arrow), caption.trimmed());
        }
        QVERIFY(entries > 0);
    }

    void dialogs_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *name : {"frmChoixElevage", "frmNouveau", "frmListe", "frmCalendrier", "frmConfirmCouple",
                                 "frmAide", "frmGestionEclosions", "frmSelectionCouple", "frmDetailAccouplement"})
            QTest::newRow(name) << name;
    }

    void dialogs()
    {
        QFETCH(QString, screen);
        BreedingFixture f;
        TestHub hub(f.session());
        QComboBox types, breeds;
        std::unique_ptr<QWidget> dialog;
        if (screen == QLatin1String("frmChoixElevage"))
            dialog = std::make_unique<frmChoixElevage>(f.session());
        else if (screen == QLatin1String("frmNouveau")) {
            auto nouveau = std::make_unique<frmNouveau>(&types, &breeds, f.env.prompter);
            nouveau->ask(QStringLiteral("Ajout d'une race"),
                         QStringLiteral("Veuillez taper dans cette zone le nom d'une race  !"));
            dialog = std::move(nouveau);
        } else if (screen == QLatin1String("frmListe"))
            dialog = std::make_unique<frmListe>(f.session());
        else if (screen == QLatin1String("frmCalendrier"))
            dialog = std::make_unique<frmCalendrier>(f.session());
        else if (screen == QLatin1String("frmConfirmCouple"))
            dialog = std::make_unique<frmConfirmCouple>(f.session());
        else if (screen == QLatin1String("frmGestionEclosions"))
            dialog = std::make_unique<frmGestionEclosions>(f.session());
        else if (screen == QLatin1String("frmSelectionCouple"))
            dialog = std::make_unique<frmSelectionCouple>(f.session());
        else if (screen == QLatin1String("frmDetailAccouplement"))
            dialog = std::make_unique<frmDetailAccouplement>(f.session());
        else
            dialog = std::make_unique<frmAide>();
        const QStringList missing = shownUnnamed(dialog.get());
        QVERIFY2(missing.isEmpty(), describe(dialog.get(), missing).constData());
    }

    void helpPictureIsAButtonNamedAide()
    {
        BreedingFixture f;
        frmChoixElevage screen(f.session());
        screen.show();
        QWidget *help = ScreenDriver::child(&screen, QStringLiteral("ImgAide"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(help);
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Aide"));
        QVERIFY(iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }

    void valueBoxReadsItsCaptionAndTheValueShownNow()
    {
        QWidget screen;
        QLabel *box = ScreenParts::valueBox(QStringLiteral("lblVariete"), QStringLiteral("Variété"), &screen);
        box->setText(QStringLiteral("Rouge"));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::StaticText);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Variété"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Rouge"));
        box->setText(QStringLiteral("Bleu écaillé"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Bleu écaillé"));
        box->clear();
        QCOMPARE(iface->text(QAccessible::Value), QString());
    }
};

NIDAREL_TEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
