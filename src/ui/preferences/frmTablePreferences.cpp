/*
 * Child window editing the breed's preference record: the user's words for ring number, laying,
 * strain, hatching and aviary, and the names of thirteen characteristics. The breed is fixed when
 * the window is built, so charge, enregistrer and reinitialiser always work on that breed's
 * preference files, even after the session opens another breeding. Each cmdListe button opens the
 * list editor on the list it stands beside, through the navigator when there is one. When the
 * window is placed in an MDI sub-window, attachToFrame fixes the frame's flags and position, and a
 * one-shot event filter moves the frame back to that position on its first show.
 */
#include "ui/preferences/frmTablePreferences.h"

#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/common/Windows1252.h"
#include "core/preferences/NameList.h"
#include "core/settings/PreferenceFiles.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/preferences/OuvreListe.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// 300 twips at 15 twips per pixel (96 dots per inch) give 300 / 15 = 20 pixels.
constexpr int kPixelsAt300Twips = 20;

// Only spaces at the end are removed; leading spaces and other blanks stay. For example, "Bague  "
// becomes "Bague", while "  Bague" is kept as it is.
QString withoutTrailingBlanks(const QString &text)
{
    int end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

QLineEdit *box(const QString &name, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel *label(const QString &name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setProperty("Tag", QStringLiteral("0"));
    return l;
}

QFrame *group(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

} // namespace

// m_breed is a copy taken now, so the screen keeps to this breed whatever the session opens later.
frmTablePreferences::frmTablePreferences(Session &session, QWidget *parent)
    : QWidget(parent), m_session(session), m_breed(session.breed)
{
    setObjectName(QStringLiteral("frmTablePreferences"));
    setWindowTitle(QStringLiteral("Table des Préférences"));
    setFixedSize(780, 560);

    lblRacePref = label(QStringLiteral("lblRacePref"), QString(), this);
    QFont big = lblRacePref->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 5);
    lblRacePref->setFont(big);
    cmdCroix = ScreenParts::closeCross(this);

    // Button index picks the list in ouvreListe: 0 varieties, 1 exhibitions, 2 prizes, 3 strains,
    // 4 to 16 characteristic values, 17 aviaries, 18 championships.
    for (int i = 0; i < 19; ++i) {
        cmdListe[i] = new QPushButton(QStringLiteral("Liste"), this);
        cmdListe[i]->setObjectName(QStringLiteral("cmdListe(%1)").arg(i));
        connect(cmdListe[i], &QPushButton::clicked, this, [this, i] { ouvreListe(i); });
    }
    // Only these four get a caption of their own; the others keep "Liste".
    cmdListe[0]->setText(QStringLiteral("Ajouter une Variété"));
    cmdListe[1]->setText(QStringLiteral("Ajouter une exposition"));
    cmdListe[2]->setText(QStringLiteral("Ajouter un Prix"));
    cmdListe[18]->setText(QStringLiteral("Ajouter un championat"));

    QFont heading = font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);

    // The user labels.
    QFrame *labelsFrame = group(this);
    Label1[1] = label(QStringLiteral("Label1(1)"), QStringLiteral("Divers"), labelsFrame);
    Label1[1]->setFont(heading);
    lblBague = label(QStringLiteral("lblBague"), QStringLiteral("N° de "), labelsFrame);
    lblPonte = label(QStringLiteral("lblPonte"), QStringLiteral("Date de "), labelsFrame);
    lblEclosion = label(QStringLiteral("lblEclosion"), QStringLiteral("Date"), labelsFrame);
    lblVoliere = label(QStringLiteral("lblVoliere"), QStringLiteral("N° de "), labelsFrame);
    txtBague = box(QStringLiteral("txtBague"), 13, labelsFrame);
    txtponte = box(QStringLiteral("txtponte"), 13, labelsFrame);
    txtSouche = box(QStringLiteral("txtSouche"), 20, labelsFrame);
    txtEclosion = box(QStringLiteral("txtEclosion"), 13, labelsFrame);
    txtVoliere = box(QStringLiteral("txtVoliere"), 13, labelsFrame);
    // Each box reads as the word it renames.
    txtBague->setAccessibleName(QStringLiteral("Intitulé du numéro de bague"));
    txtponte->setAccessibleName(QStringLiteral("Intitulé de la date de ponte"));
    txtSouche->setAccessibleName(QStringLiteral("Intitulé de la souche"));
    txtEclosion->setAccessibleName(QStringLiteral("Intitulé de la date d'éclosion"));
    txtVoliere->setAccessibleName(QStringLiteral("Intitulé du numéro de volière"));
    auto *labelsGrid = new QGridLayout;
    labelsGrid->addWidget(lblBague, 0, 0);
    labelsGrid->addWidget(txtBague, 0, 1);
    labelsGrid->addWidget(lblPonte, 1, 0);
    labelsGrid->addWidget(txtponte, 1, 1);
    labelsGrid->addWidget(txtSouche, 2, 1);
    // Each list button sits on the row of the word whose list it opens: 3 beside the strain, 17
    // beside the aviary.
    labelsGrid->addWidget(cmdListe[3], 2, 2);
    labelsGrid->addWidget(lblEclosion, 3, 0);
    labelsGrid->addWidget(txtEclosion, 3, 1);
    labelsGrid->addWidget(lblVoliere, 4, 0);
    labelsGrid->addWidget(txtVoliere, 4, 1);
    labelsGrid->addWidget(cmdListe[17], 4, 2);
    labelsGrid->setColumnStretch(1, 1);
    auto *labelsColumn = new QVBoxLayout(labelsFrame);
    labelsColumn->addWidget(Label1[1]);
    labelsColumn->addLayout(labelsGrid);
    labelsColumn->addSpacing(12);
    for (int i : {0, 1, 2, 18})
        labelsColumn->addWidget(cmdListe[i]);
    labelsColumn->addStretch();

    // The characteristic names.
    QFrame *characteristicsFrame = group(this);
    Label1[0] = label(QStringLiteral("Label1(0)"), QStringLiteral("Caractéristiques"), characteristicsFrame);
    Label1[0]->setFont(heading);
    auto *characteristicsGrid = new QGridLayout;
    characteristicsGrid->setVerticalSpacing(3);
    // Slot 0 stays empty so that txt[n] is the box of characteristic n, from 1 to 13.
    txt[0] = nullptr;
    for (int n = 1; n <= 13; ++n) {
        txt[n] = box(QStringLiteral("txt%1").arg(n), 18, characteristicsFrame);
        txt[n]->setAccessibleName(QStringLiteral("Caractéristique %1").arg(n));
        characteristicsGrid->addWidget(txt[n], n - 1, 0);
        // Characteristic n pairs with button 3 + n: characteristic 1 with button 4, characteristic
        // 13 with button 16.
        characteristicsGrid->addWidget(cmdListe[3 + n], n - 1, 1);
    }
    characteristicsGrid->setColumnStretch(0, 1);
    auto *characteristicsColumn = new QVBoxLayout(characteristicsFrame);
    characteristicsColumn->addWidget(Label1[0]);
    characteristicsColumn->addLayout(characteristicsGrid);
    characteristicsColumn->addStretch();

    lblAide[0] = label(QStringLiteral("lblAide(0)"),
                       QStringLiteral("Le bouton  'LISTE\" vous permet de consulter ou de modifier la liste de choix "
                                      "proposé généralement à droite des Intitulés.  (Tel que modifier la liste des "
                                      "variétés dans les Caractéristiques !)"),
                       this);
    lblAide[1] = label(QStringLiteral("lblAide(1)"),
                       QStringLiteral("Pour modifier un Intitulé, cliquez dans le cadre de celui-ci ,changez le text "
                                      "celon vos desir puis cliquez sur le bouton ENREGISTRER pour que vos changements "
                                      "prennent effet."),
                       this);
    for (QLabel *help : lblAide) {
        help->setWordWrap(true);
        help->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    }

    // A caption's index is its button's index in monMenu: 0 saves, 2 resets and 3 quits.
    const char16_t *captions[4] = {u"ENREGISTRER", u"ANNULER", u"REINITIALISER", u"QUITTER"};
    auto *menu = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        monMenu[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setMinimumHeight(32);
        menu->addWidget(monMenu[i]);
    }
    // Tab reads the left frame, then the right one line by line, then the buttons.
    QList<QWidget *> order = {cmdCroix,    txtBague,    txtponte,    txtSouche,   cmdListe[3], txtEclosion,
                              txtVoliere,  cmdListe[17], cmdListe[0], cmdListe[1], cmdListe[2], cmdListe[18]};
    // Each characteristic box is followed by its own list button in the Tab order.
    for (int n = 1; n <= 13; ++n)
        order << txt[n] << cmdListe[3 + n];
    for (QPushButton *button : monMenu)
        order << button;
    ScreenParts::tabOrder(order);

    auto *top = new QHBoxLayout;
    top->addWidget(lblRacePref, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *groups = new QHBoxLayout;
    groups->addWidget(labelsFrame, 1);
    groups->addWidget(characteristicsFrame, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(groups, 1);
    layout->addWidget(lblAide[0]);
    layout->addWidget(lblAide[1]);
    layout->addLayout(menu);

    connect(monMenu[0], &QPushButton::clicked, this, &frmTablePreferences::enregistrer);
    // "ANNULER" has no action.
    connect(monMenu[2], &QPushButton::clicked, this, &frmTablePreferences::reinitialiser);
    connect(monMenu[3], &QPushButton::clicked, this, &frmTablePreferences::quitter);
    ScreenKeys::install(this, monMenu[0], monMenu[3]);
    // The cross only closes the window; unlike QUITTER, it does not call the navigator.
    connect(cmdCroix, &QPushButton::clicked, this, &QWidget::close);

    // The boxes are filled from the files as soon as the window is built, before it is shown.
    charge();
}

// ParentChange comes each time the widget is reparented, including when the main window puts it
// into a sub-window.
bool frmTablePreferences::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange)
        attachToFrame();
    return QWidget::event(e);
}

void frmTablePreferences::attachToFrame()
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Outside a sub-window, or in the frame already handled, nothing is done; this keeps a second
    // filter and a second sound connection off the same frame.
    if (!frame || frame == m_frame)
        return;
    m_frame = frame;
    // A fixed window without caption buttons, at its place in the main window.
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // 20 pixels is the 300-twip offset from the main window's area.
    frame->move(kPixelsAt300Twips, kPixelsAt300Twips);
    // The main window places new child windows itself; take the place back when first shown.
    frame->installEventFilter(this);
    // The sound plays each time the frame is about to become the active child window.
    connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

bool frmTablePreferences::eventFilter(QObject *watched, QEvent *e)
{
    // The filter removes itself on the first Show, so only that first placement by the main window
    // is corrected.
    if (watched == m_frame && e->type() == QEvent::Show) {
        m_frame->removeEventFilter(this);
        m_frame->move(kPixelsAt300Twips, kPixelsAt300Twips);
    }
    return QWidget::eventFilter(watched, e);
}

void frmTablePreferences::charge()
{
    lblRacePref->setText(m_breed);
    try {
        // If the record cannot be read, the error is shown and the boxes keep what they held.
        const PreferenceRecord record = files().readRecord();
        // Shown without the padding blanks, so that typing at the end of a box is not blocked.
        txtBague->setText(record.trimmedField(PreferenceRecord::RingNumber));
        txtponte->setText(record.trimmedField(PreferenceRecord::Laying));
        txtSouche->setText(record.trimmedField(PreferenceRecord::Strain));
        txtEclosion->setText(record.trimmedField(PreferenceRecord::Hatching));
        txtVoliere->setText(record.trimmedField(PreferenceRecord::Aviary));
        for (int n = 1; n <= 13; ++n)
            txt[n]->setText(record.trimmedField(PreferenceRecord::FirstCharacteristic + n - 1));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmTablePreferences::enregistrer()
{
    // The boxes are checked in this order, and the first one refused gets the focus, so the user
    // is led to it.
    QList<QLineEdit *> boxes{txtBague, txtponte, txtSouche, txtEclosion, txtVoliere};
    for (int n = 1; n <= 13; ++n)
        boxes << txt[n];
    for (QLineEdit *edit : std::as_const(boxes)) {
        // A box holding only blanks counts as empty.
        if (edit->text().trimmed().isEmpty()) {
            m_session.prompter.information(QStringLiteral("Un intitulé ne peut pas rester vide : complétez la zone "
                                                          "laissée vide puis cliquez de nouveau sur ENREGISTRER !"));
            edit->setFocus();
            return;
        }
        // A non-empty result is the first character of the text that the record cannot store,
        // which is quoted back to the user.
        const QString bad = Windows1252::firstUnstorable(edit->text());
        if (!bad.isEmpty()) {
            m_session.prompter.information(QStringLiteral("Le caractère « %1 » de l'intitulé « %2 » ne peut pas être "
                                                          "enregistré : veuillez le remplacer.")
                                               .arg(bad, edit->text()));
            edit->setFocus();
            return;
        }
    }

    // Fields never named here (the box label and the reserved field) are written as zero bytes.
    PreferenceRecord record;
    record.setField(PreferenceRecord::RingNumber, withoutTrailingBlanks(txtBague->text()));
    // The laying word is trimmed at both ends; the other words lose only their trailing spaces.
    record.setField(PreferenceRecord::Laying, txtponte->text().trimmed());
    record.setField(PreferenceRecord::Strain, withoutTrailingBlanks(txtSouche->text()));
    for (int n = 1; n <= 13; ++n)
        record.setCharacteristicName(n, withoutTrailingBlanks(txt[n]->text()));
    record.setField(PreferenceRecord::Aviary, withoutTrailingBlanks(txtVoliere->text()));
    record.setField(PreferenceRecord::Hatching, withoutTrailingBlanks(txtEclosion->text()));
    try {
        // When the write fails, the session's words are left untouched.
        files().writeRecord(record);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // Screens opened from now on use the new words (those of another breeding keep theirs).
    if (m_breed == m_session.breed)
        m_session.labels = record.labels();
}

void frmTablePreferences::reinitialiser()
{
    // The record is built from the defaults with the box field cleared, then written over the
    // breed's record.
    PreferenceRecord record = PreferenceRecord::defaults();
    record.clearField(PreferenceRecord::Box);
    try {
        // If the write fails, the boxes keep the user's text.
        files().writeRecord(record);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // The words in memory stay until the next save or the next opening of a breeding.
    charge();
}

PreferenceFiles frmTablePreferences::files() const
{
    // Built on m_breed, not on the session's current breed.
    return PreferenceFiles(ProgramFolder::preferencesFolder(), m_breed);
}

void frmTablePreferences::quitter()
{
    // The window is closed first; the navigator, when there is one, then restarts its panel timer.
    close();
    if (m_session.navigator)
        m_session.navigator->restartPanelTimer();
}

void frmTablePreferences::ouvreListe(int i)
{
    // The extra flag is true only for the prize and aviary lists, the ones that carry a number.
    NameList list;
    QString title;
    bool extra = false;
    if (i == 0) {
        list = NameList::varieties();
        title = QStringLiteral("Variété");
    } else if (i == 1) {
        list = NameList::exhibitions();
        title = QStringLiteral("Expo");
    } else if (i == 2) {
        list = NameList::prizes();
        title = QStringLiteral("Prix");
        extra = true;
    } else if (i == 3) {
        list = NameList::strains();
        title = withoutTrailingBlanks(txtSouche->text());
    } else if (i >= 4 && i <= 16) {
        // For example, i = 5 gives characteristicValues(2), titled with the text of txt[2]; the
        // title is the box as typed now, which may not be saved yet.
        list = NameList::characteristicValues(i - 3);
        title = withoutTrailingBlanks(txt[i - 3]->text());
    } else if (i == 17) {
        list = NameList::aviaries();
        title = withoutTrailingBlanks(txtVoliere->text());
        extra = true;
    } else if (i == 18) {
        list = NameList::championships();
        title = QStringLiteral("Championat");
    } else {
        return;
    }
    // With a navigator, the editor is opened through it; without one, the editor runs modally here
    // with this window as parent.
    if (m_session.navigator)
        m_session.navigator->openListEditor({list}, title, extra);
    else
        ::OuvreListe(m_session, {list}, title, extra, this);
}
