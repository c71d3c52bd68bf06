/*
 * Shows the four-generation pedigree of one ring number in a PedigreeView, next to a search box, a
 * history list and print buttons, with the bird's coefficient of inbreeding and its common
 * ancestors underneath. Every way of choosing a bird ends in afficheArbre: a search, a click on a
 * position's ring, a hand beside a great-grandparent, or a history entry. afficheArbre reads the
 * tree and the inbreeding from the session's ancestry store, keeps the tree in m_tree, and fills
 * the view, the hands and the inbreeding labels. Printing works in one of two ways. It either
 * pictures the window itself, switched to print colours for the preview and back afterwards, or it
 * paints a five-generation sheet read anew for the ring in the title.
 */
#include "ui/genealogy/frmAscendance.h"

#include "core/common/NidarelError.h"
#include "core/genealogy/AncestryStore.h"
#include "core/genealogy/PedigreeSheet.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/HelpButton.h"
#include "ui/common/PrintedWindow.h"
#include "ui/common/ScreenParts.h"
#include "ui/genealogy/PedigreeView.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>
#include <memory>

namespace {
// The search box's starting text; eventFilter compares the box's text against it to decide whether
// keyboard focus selects the word.
const QString kSearchWord = QStringLiteral("Chercher");
const QColor kScreenBackground(Qt::black);
const QColor kScreenText(Qt::white);
// The colour of the ring title and of the tree's ring numbers on screen; print colours use black
// instead.
const QColor kRingTitle(255, 220, 0);

// Builds object names in indexed form, e.g. indexed("lblLegende", 2) gives "lblLegende(2)".
QString indexed(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// A hand pointing right: this ancestor's own parents are further back.
QIcon handIcon()
{
    // Drawn at 28×22, the same size the hand buttons set as their icon size.
    QPixmap pixmap(28, 22);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 70, 20), 1.2));
    p.setBrush(QColor(250, 205, 150));
    p.drawRoundedRect(QRectF(2, 7, 11, 12), 3, 3);     // palm
    p.drawRoundedRect(QRectF(10, 8, 16, 5), 2.5, 2.5); // pointing finger
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(10, 12.5 + 2.2 * i, 6, 2.6), 1.2, 1.2); // folded fingers
    p.drawRoundedRect(QRectF(4, 3, 4, 7), 2, 2);                         // thumb
    return QIcon(pixmap);
}
} // namespace

frmAscendance::frmAscendance(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmAscendance"));
    setWindowTitle(QStringLiteral("Ascendance"));

    lblTitre = ScreenParts::title(this, QStringLiteral("Ascendance"), 8);
    lblTitreBague = ScreenParts::fixedCaption(QString(), this);
    lblTitreBague->setObjectName(QStringLiteral("lblTitreBague"));
    QFont ringFont = lblTitreBague->font();
    ringFont.setBold(true);
    ringFont.setPointSize(ringFont.pointSize() + 6);
    lblTitreBague->setFont(ringFont);
    ScreenParts::readAsValue(lblTitreBague, QStringLiteral("Bague affichée"));

    FrameLegende = new QGroupBox(QStringLiteral("Legende"), this);
    FrameLegende->setObjectName(QStringLiteral("FrameLegende"));
    auto *legend = new QVBoxLayout(FrameLegende);
    legend->setSpacing(0);
    // The first and last legend lines come from the session's labels, so they match the captions
    // used for ring number and strain elsewhere; the order is that of PedigreeView::Labels: ring,
    // variety, birth year, strain.
    const QStringList legendTexts = {session.labels.ringNumber, QStringLiteral("Variété"),
                                     QStringLiteral("Annee Naissance"), session.labels.strain};
    for (int i = 0; i < 4; ++i) {
        auto *line = ScreenParts::fixedCaption(legendTexts[i], FrameLegende);
        line->setObjectName(indexed("lblLegende", i));
        legend->addWidget(line);
        lblLegende << line;
    }

    txtChercher = new QLineEdit(kSearchWord, this);
    txtChercher->setObjectName(QStringLiteral("txtChercher"));
    txtChercher->setAccessibleName(QStringLiteral("Chercher"));
    // The filter lets eventFilter react to presses and focus in this box.
    txtChercher->installEventFilter(this);
    cmdRechercher = new QPushButton(QStringLiteral("Chercher"), this);
    cmdRechercher->setObjectName(QStringLiteral("cmdRechercher"));
    lblHistorique = ScreenParts::fixedCaption(QStringLiteral("Historique"), this);
    lstHistorique = new QListWidget(this);
    lstHistorique->setObjectName(QStringLiteral("lstHistorique"));
    lblHistorique->setBuddy(lstHistorique);
    lstHistorique->setAccessibleName(QStringLiteral("Historique"));
    lstHistorique->setMaximumWidth(190);
    // The four-generation print of the window stays the default; five generations on request.
    chkCinqGenerations = new QCheckBox(QStringLiteral("Imprimer sur 5 générations"), this);
    chkCinqGenerations->setObjectName(QStringLiteral("chkCinqGenerations"));
    chkCinqGenerations->setToolTip(QStringLiteral("Arbre sur cinq générations, page A4 en paysage"));
    cmdImprimmer = new QPushButton(QStringLiteral("IMPRIMER"), this);
    cmdImprimmer->setObjectName(QStringLiteral("cmdImprimmer"));
    cmdQuitter = new QPushButton(QStringLiteral("Quitter"), this);
    cmdQuitter->setObjectName(QStringLiteral("cmdQuitter"));
    ImgAide = new HelpButton(QStringLiteral("frmAscendance"), this);
    ImgAide->setObjectName(QStringLiteral("ImgAide"));
    ImgAide->setAccessibleName(QStringLiteral("Aide"));
    for (QPushButton *b : {cmdRechercher, cmdImprimmer, cmdQuitter})
        b->setAutoDefault(false);

    m_view = new PedigreeView(this);
    m_view->setObjectName(QStringLiteral("arbre"));
    // The view creates the fifteen blocks; this screen only keeps the pointers under its own names
    // so that later code can index them by position 0..14.
    const PedigreeView::Labels labels = m_view->makeBlocks(QStringLiteral("Sujet"));
    LblBague = labels.ring;
    lblVariete = labels.variety;
    lblAnneeNaissance = labels.birthYear;
    lblSouche = labels.strain;
    // k is captured by value, so each ring button re-centres the tree on its own position.
    for (int k = 0; k < Pedigree::kPositions; ++k)
        connect(LblBague[k], &QPushButton::clicked, this, [this, k] { positionClicked(k); });
    QList<QWidget *> hands;
    const QIcon hand = handIcon();
    // Eight hands, one per great-grandparent: hand j re-centres on position j +
    // kFirstGreatGrandparent, the ancestor it stands beside, which is how the tree is walked back
    // past the four generations shown.
    for (int j = 0; j < 8; ++j) {
        auto *picture = new QToolButton(m_view);
        picture->setObjectName(indexed("ImageSuite", j));
        picture->setIcon(hand);
        picture->setIconSize(QSize(28, 22));
        picture->setAutoRaise(true);
        picture->setToolTip(QStringLiteral("Remonter plus loin"));
        picture->setAccessibleName(QStringLiteral("Remonter plus loin"));
        // Hidden until afficheArbre finds that this ancestor has more ancestry further back.
        picture->hide();
        connect(picture, &QToolButton::clicked, this,
                [this, j] { positionClicked(j + Pedigree::kFirstGreatGrandparent); });
        ImageSuite << picture;
        hands << picture;
    }
    m_view->setHands(hands);

    // The bird's coefficient of inbreeding under the tree; printed with it.
    lblConsanguinite = ScreenParts::fixedCaption(QString(), this);
    lblConsanguinite->setObjectName(QStringLiteral("lblConsanguinite"));
    ScreenParts::readAsValue(lblConsanguinite, QStringLiteral("Consanguinité"));
    QFont coiFont = lblConsanguinite->font();
    coiFont.setBold(true);
    coiFont.setPointSize(coiFont.pointSize() + 2);
    lblConsanguinite->setFont(coiFont);
    lblAncetresCommuns = ScreenParts::fixedCaption(QString(), this);
    lblAncetresCommuns->setObjectName(QStringLiteral("lblAncetresCommuns"));
    ScreenParts::readAsValue(lblAncetresCommuns, QStringLiteral("Ancêtres communs"));
    lblAncetresCommuns->setWordWrap(true);

    auto *titles = new QHBoxLayout;
    titles->addWidget(lblTitre);
    titles->addSpacing(30);
    titles->addWidget(lblTitreBague, 1);
    titles->addWidget(ImgAide);

    auto *side = new QVBoxLayout;
    side->addWidget(FrameLegende);
    side->addSpacing(10);
    side->addWidget(txtChercher);
    side->addWidget(cmdRechercher);
    side->addSpacing(10);
    side->addWidget(lblHistorique);
    side->addWidget(lstHistorique, 1);
    side->addStretch(); // takes the history's room when the history is hidden for printing
    side->addSpacing(10);
    side->addWidget(chkCinqGenerations);
    side->addWidget(cmdImprimmer);
    side->addWidget(cmdQuitter);

    auto *treeColumn = new QVBoxLayout;
    treeColumn->addWidget(m_view, 1);
    treeColumn->addWidget(lblConsanguinite);
    treeColumn->addWidget(lblAncetresCommuns);

    auto *body = new QHBoxLayout;
    body->addLayout(treeColumn, 1);
    body->addSpacing(12);
    body->addLayout(side);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titles);
    layout->addLayout(body, 1);

    // Starts in screen colours; imprimer switches to print colours with the same routine and back
    // again.
    setPrintColours(false);
    connect(cmdRechercher, &QPushButton::clicked, this, &frmAscendance::rechercher);
    connect(txtChercher, &QLineEdit::returnPressed, this, &frmAscendance::rechercher);
    // A history entry is shown without being appended again or copied into the search box.
    connect(lstHistorique, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { historyClicked(item->text()); });
    connect(cmdImprimmer, &QPushButton::clicked, this, &frmAscendance::imprimer);
    connect(cmdQuitter, &QPushButton::clicked, this, &QWidget::close);
    // Each activation, its first showing included, is greeted by the screen's sound.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

// Only the search box is filtered. On focus, the selection is deferred with a zero timer so that
// it is made after the focus event has been handled. It happens only while the box still holds the
// starting word, so a ring the user typed is never selected.
bool frmAscendance::eventFilter(QObject *watched, QEvent *event)
{
    // Pressing a mouse button in the search box empties it.
    if (watched == txtChercher && event->type() == QEvent::MouseButtonPress)
        txtChercher->clear();
    // Reached from the keyboard, the box's first word is selected so that typing replaces it.
    if (watched == txtChercher && event->type() == QEvent::FocusIn && txtChercher->text() == kSearchWord)
        QTimer::singleShot(0, txtChercher, &QLineEdit::selectAll);
    // The event always goes on to normal handling; the filter only adds the clearing and the
    // selecting.
    return QWidget::eventFilter(watched, event);
}

void frmAscendance::chercher(const QString &ring)
{
    txtChercher->setText(ring);
    rechercher();
}

void frmAscendance::rechercher()
{
    const QString ring = txtChercher->text();
    // A new search starts a new history with this ring as its only entry; clicks on positions then
    // append to it.
    lstHistorique->clear();
    lstHistorique->addItem(ring);
    lblTitreBague->setText(ring);
    afficheArbre(ring);
}

void frmAscendance::positionClicked(int position)
{
    // The ring comes from the text the view put on this position's button when the tree was last
    // shown.
    const QString ring = LblBague[position]->text();
    txtChercher->setText(ring);
    // Appended, not reset: the history keeps every bird visited since the last search, repeats
    // included.
    lstHistorique->addItem(ring);
    lblTitreBague->setText(ring);
    afficheArbre(ring);
}

void frmAscendance::historyClicked(const QString &ring)
{
    // Only the title and the tree change; the search box and the history keep their contents.
    lblTitreBague->setText(ring);
    afficheArbre(ring);
}

void frmAscendance::afficheArbre(const QString &ring)
{
    // Stays empty when reading fails, so showInbreeding clears both labels.
    std::optional<Inbreeding> inbreeding;
    try {
        auto read = m_session.ancestry().treeAndInbreeding(ring);
        m_tree = std::move(read.tree);
        inbreeding = std::move(read.inbreeding);
    } catch (const NidarelError &e) {
        // On a failure the view shows an empty tree, and the error's text goes out through the
        // same loop as the store's own messages.
        m_tree = Pedigree();
        m_tree.messages = {e.description()};
    }
    m_view->showTree(m_tree);
    // further[j] tells whether the great-grandparent beside hand j has ancestry further back; only
    // then is its hand shown.
    for (int j = 0; j < 8; ++j)
        ImageSuite[j]->setVisible(m_tree.further[j]);
    showInbreeding(inbreeding);
    // Messages come only after the view, the hands and the inbreeding labels have been given the
    // new tree.
    for (const QString &message : m_tree.messages)
        m_session.prompter.information(message);
}

void frmAscendance::showInbreeding(const std::optional<Inbreeding> &inbreeding)
{
    // The bird's coefficient under its tree; nothing for a tree not found.
    lblConsanguinite->setText(inbreeding ? inbreeding->text() : QString());
    lblAncetresCommuns->setText(inbreeding ? inbreeding->commonAncestorsText() : QString());
}

void frmAscendance::setPrintColours(bool print)
{
    const QColor background = print ? QColor(Qt::white) : kScreenBackground;
    const QColor text = print ? QColor(Qt::black) : kScreenText;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    setPalette(palette);
    // Needed for the Window colour set above to be painted as this widget's background.
    setAutoFillBackground(true);
    // The search box and the history keep their own colours: only the window's texts change.
    for (QWidget *w : std::initializer_list<QWidget *>{txtChercher, lstHistorique})
        w->setPalette(QPalette());
    QPalette ringPalette = lblTitreBague->palette();
    ringPalette.setColor(QPalette::WindowText, print ? QColor(Qt::black) : kRingTitle);
    lblTitreBague->setPalette(ringPalette);
    // A style sheet rather than a palette here: a group box title does not follow the
    // window's text colour on every style.
    FrameLegende->setStyleSheet(QStringLiteral("QGroupBox, QLabel { color: %1; }").arg(text.name()));
    // On screen the ring numbers keep the ring title's colour; in print they take the text colour
    // like every other line.
    m_view->setColours(print ? text : kRingTitle, text);
    m_view->setFocusMarks(!print);
    // Everything that only serves the screen is hidden while printing, so the picture holds the
    // titles, the legend, the tree and the inbreeding.
    for (QWidget *w : std::initializer_list<QWidget *>{ImgAide, lstHistorique, lblHistorique, txtChercher,
                                                       cmdRechercher, chkCinqGenerations, cmdImprimmer, cmdQuitter})
        w->setVisible(!print);
}

void frmAscendance::imprimer()
{
    // With the box ticked, printing takes the sheet path and never changes the window's colours.
    if (chkCinqGenerations->isChecked()) {
        imprimerCinqGenerations();
        return;
    }
    // The window is printed as the user sees it, in print colours; it always comes back to
    // screen colours, whatever happens while printing.
    setPrintColours(true);
    try {
        // The callback may be called more than once. The flag is shared by every copy of the
        // callback, so landscape is set only on the first call. After that, the printer's
        // orientation is left as it stands.
        auto turned = std::make_shared<bool>(false);
        m_session.prompter.printPreview(QStringLiteral("Ascendance ") + lblTitreBague->text(),
                                        [this, turned](QPrinter *printer) {
                                            // A null printer gets nothing drawn.
                                            if (!printer)
                                                return;
                                            if (!*turned) {
                                                printer->setPageOrientation(QPageLayout::Landscape);
                                                *turned = true;
                                            }
                                            QPainter painter;
                                            if (!painter.begin(printer))
                                                return;
                                            // The window is laid out for the proportions of the
                                            // painter's viewport before it is pictured, so the
                                            // picture's shape matches the page it is fitted to.
                                            PrintedWindow::fitToPage(painter, pageImage(painter.viewport().size()));
                                        });
    } catch (...) {
    }
    setPrintColours(false);
}

QPicture frmAscendance::pageImage(const QSize &page)
{
    // Laid out for the page's proportions, no smaller than the window can be, so that the tree
    // fills the page; then given back its size on screen.
    const QSize shown = size();
    const QSize least = minimumSizeHint();
    const qreal ratio = qreal(page.width()) / page.height();
    // Example: least 800×600 and a page ratio of 297/210 ≈ 1.414 give width max(800, ceil(848.5))
    // = 849 and height round(849 / 1.414) = 600; a portrait ratio of 0.707 gives width max(800,
    // 425) = 800 and height 1131.
    const int width = std::max(least.width(), qCeil(least.height() * ratio));
    resize(width, qRound(width / ratio));
    // Activating the layout moves the children to the new size at once, before they are pictured.
    layout()->activate();
    const QPicture picture = PrintedWindow::picture(this);
    // Size and layout are restored the same way, so the screen shows the window as it was.
    resize(shown);
    layout()->activate();
    return picture;
}

void frmAscendance::imprimerCinqGenerations()
{
    // The ring in the title is the bird shown, whatever the search box holds now.
    const QString ring = lblTitreBague->text();
    PedigreeSheet::Texts texts;
    Pedigree tree;
    try {
        // Read again with five generations; the four-generation m_tree is not reused.
        auto read = m_session.ancestry().treeAndInbreeding(ring, 5);
        tree = std::move(read.tree);
        texts.title = QStringLiteral("ASCENDANCE SUR CINQ GÉNÉRATIONS");
        texts.subtitle = ring + QStringLiteral("  —  ") + m_session.breed;
        if (read.inbreeding) {
            texts.inbreeding = read.inbreeding->text();
            texts.commonAncestors = read.inbreeding->commonAncestorsText();
        }
    } catch (const NidarelError &e) {
        // On a failure the message is shown and nothing is previewed.
        m_session.prompter.information(e.description());
        return;
    }
    texts.printDate = m_session.clock.today();
    auto turned = std::make_shared<bool>(false);
    // tree and texts are captured by value, so the callback keeps its own copies after this method
    // returns.
    m_session.prompter.printPreview(QStringLiteral("Ascendance ") + ring, [tree, texts, turned](QPrinter *printer) {
        if (!printer)
            return;
        if (!*turned) {
            // A4 and landscape are set only on the first call, with the same shared flag as in
            // imprimer.
            printer->setPageSize(QPageSize(QPageSize::A4));
            printer->setPageOrientation(QPageLayout::Landscape);
            *turned = true;
        }
        QPainter painter;
        if (!painter.begin(printer))
            return;
        PedigreeSheet::paint(painter, QRectF(painter.viewport()), tree, texts);
    });
}
