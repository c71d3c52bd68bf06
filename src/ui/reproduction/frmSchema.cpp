/*
 * Shows one aviary's breeding diagram for one year, page by page, in a maximised window, and
 * prints it. load reads nomDeLaVoliere, RefDeVoliere and AnneeDelevage on the first show, so they
 * must hold their values by then. drawPage builds an AviaryDiagram from the session's breeding
 * book and fills up to Frames group boxes, four per row, each with male and female ring, birth,
 * variety and products. The page buttons move m_page and redraw. imprimer asks ParamImpr whether
 * and what to print, captures the content widget as pictures, optionally moving through every
 * following page, and sends them to the prompter's print preview in landscape.
 */
#include "ui/reproduction/frmSchema.h"

#include "core/common/NidarelError.h"
#include "core/reproduction/AviaryDiagram.h"
#include "ui/common/BaseProc.h"
#include "ui/common/PrintedWindow.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/ParamImpr.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// Shown both when painting reports a failure and when a std::exception escapes printing.
const QString kPrintError =
    QStringLiteral("Une erreur s'est produite, toutes nos excuses, il vous faudras peut être redémarer le logiciel !");

// Text colour is set through the palette's WindowText: black by default, blue for male rings, red
// for female rings.
QLabel *value(const QString &name, QWidget *parent, const QColor &colour = Qt::black)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("Tag", QStringLiteral("0"));
    return label;
}
} // namespace

frmSchema::frmSchema(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmSchema"));
    setWindowTitle(QStringLiteral("Schéma de la volière"));
    // Window and content are painted white, and the content widget is what gets captured for
    // printing.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contenu"));
    m_content->setAutoFillBackground(true);
    lblNomVoliere = value(QStringLiteral("lblNomVoliere"), m_content);
    lblNomVoliere->setProperty("Tag", QStringLiteral("0"));
    QFont bold = lblNomVoliere->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    lblNomVoliere->setFont(bold);
    lblAnnee = value(QStringLiteral("lblAnnee"), m_content);
    lblAnnee->setProperty("Tag", QStringLiteral("0"));
    QFont large = lblAnnee->font();
    large.setBold(true);
    large.setPointSize(large.pointSize() + 10);
    lblAnnee->setFont(large);
    lblPage = value(QStringLiteral("lblPage"), m_content);
    lblPage->setProperty("Tag", QStringLiteral("0"));

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    // Frame i goes to row i/4, column i%4, so frame 5 lands in row 1, column 1; all start hidden
    // and drawPage shows only those with data.
    for (int i = 0; i < Frames; ++i) {
        FrameWidgets &f = m_frames[i];
        f.frame = new QGroupBox(m_content);
        f.frame->setObjectName(QStringLiteral("CdrCase(%1)").arg(i));
        auto *layout = new QGridLayout(f.frame);
        layout->setVerticalSpacing(2);
        // Ring and birth year on one line, the variety under them: narrow frames keep them whole.
        layout->addWidget(caption(QStringLiteral("Male"), f.frame), 0, 0);
        f.varieteM = value(QStringLiteral("VarieteM(%1)").arg(i), f.frame);
        f.bagueM = value(QStringLiteral("BagueM(%1)").arg(i), f.frame, Qt::blue);
        f.bornM = value(QStringLiteral("BornM(%1)").arg(i), f.frame);
        layout->addWidget(f.bagueM, 0, 1);
        layout->addWidget(f.bornM, 0, 2);
        layout->addWidget(f.varieteM, 1, 1, 1, 2);
        layout->addWidget(caption(QStringLiteral("Femelle"), f.frame), 2, 0);
        f.varieteF = value(QStringLiteral("VarieteF(%1)").arg(i), f.frame);
        f.bagueF = value(QStringLiteral("BagueF(%1)").arg(i), f.frame, Qt::red);
        f.bornF = value(QStringLiteral("BornF(%1)").arg(i), f.frame);
        layout->addWidget(f.bagueF, 2, 1);
        layout->addWidget(f.bornF, 2, 2);
        layout->addWidget(f.varieteF, 3, 1, 1, 2);
        f.products = new QListWidget(f.frame);
        f.products->setObjectName(QStringLiteral("ListProd(%1)").arg(i));
        f.products->setAccessibleName(QStringLiteral("Produits"));
        f.products->setFrameShape(QFrame::NoFrame);
        f.products->setSelectionMode(QAbstractItemView::NoSelection);
        f.products->setFocusPolicy(Qt::NoFocus);
        f.products->setMinimumHeight(60);
        layout->addWidget(f.products, 4, 0, 1, 3);
        layout->setColumnStretch(1, 1);
        grid->addWidget(f.frame, i / 4, i % 4);
        f.frame->hide();
    }
    // Equal stretch for four columns and two rows so the frames share the page evenly.
    for (int c = 0; c < 4; ++c)
        grid->setColumnStretch(c, 1);
    for (int r = 0; r < 2; ++r)
        grid->setRowStretch(r, 1);

    auto *title = new QHBoxLayout;
    title->addWidget(lblNomVoliere);
    title->addStretch(1);
    title->addWidget(lblAnnee);
    title->addStretch(1);
    title->addWidget(lblPage);
    auto *content = new QVBoxLayout(m_content);
    content->addLayout(title);
    content->addLayout(grid, 1);

    cmdPprec = new QPushButton(QStringLiteral("<-- Page Precedante"), this);
    cmdPprec->setObjectName(QStringLiteral("cmdPprec"));
    cmdPsuiv = new QPushButton(QStringLiteral("Page suivante -->"), this);
    cmdPsuiv->setObjectName(QStringLiteral("cmdPsuiv"));
    cmdImprimer = new QPushButton(QStringLiteral("Imprimer"), this);
    cmdImprimer->setObjectName(QStringLiteral("cmdImprimer"));
    cmdQuitter = new QPushButton(QStringLiteral("Quitter"), this);
    cmdQuitter->setObjectName(QStringLiteral("cmdQuitter"));
    for (QPushButton *b : {cmdPprec, cmdPsuiv, cmdImprimer, cmdQuitter})
        b->setAutoDefault(false);
    // The page buttons stay hidden until drawPage or paging finds a reason to show them.
    cmdPprec->hide();
    cmdPsuiv->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPprec);
    buttons->addStretch(1);
    buttons->addWidget(cmdImprimer);
    buttons->addWidget(cmdQuitter);
    buttons->addStretch(1);
    buttons->addWidget(cmdPsuiv);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_content, 1);
    layout->addLayout(buttons);

    connect(cmdPsuiv, &QPushButton::clicked, this, &frmSchema::pageSuivante);
    connect(cmdPprec, &QPushButton::clicked, this, &frmSchema::pagePrecedante);
    connect(cmdImprimer, &QPushButton::clicked, this, &frmSchema::imprimer);
    connect(cmdQuitter, &QPushButton::clicked, this, &QDialog::accept);
}

void frmSchema::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The sound plays on every show, but the maximising and loading below happen once.
    m_session.sound.play(QStringLiteral("Pig1.wav"));
    if (m_loaded)
        return;
    m_loaded = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    load();
}

void frmSchema::load()
{
    m_page = 1;
    ImprimeToutP = false;
    // An empty name or a zero year leaves those labels as they were; the page number appears only
    // with both an aviary reference and a year.
    if (!nomDeLaVoliere.isEmpty())
        lblNomVoliere->setText(nomDeLaVoliere);
    if (AnneeDelevage > 0)
        lblAnnee->setText(QString::number(AnneeDelevage));
    if (RefDeVoliere > 0 && AnneeDelevage > 0)
        lblPage->setText(QStringLiteral("Page ") + QString::number(m_page));
    drawPage();
}

void frmSchema::drawPage()
{
    // Every frame is emptied and hidden first so a page with fewer frames shows nothing left from
    // the previous one.
    for (FrameWidgets &f : m_frames) {
        BaseProc::EffaceEcran(f.frame);
        f.frame->setTitle(QString());
        f.frame->hide();
        f.products->clear();
    }
    // Reset before the try so an empty diagram or an error counts as having no following page.
    m_more = false;
    try {
        // The diagram is rebuilt from the breeding book on every draw, with the year passed as
        // text.
        const AviaryDiagram diagram(m_session.breedingBook(), RefDeVoliere, QString::number(AnneeDelevage));
        if (diagram.isEmpty()) {
            m_session.prompter.information(
                QStringLiteral(" il n'y a encore aucune information à imprimer  pour l'année ") +
                QString::number(AnneeDelevage) + QStringLiteral(" dans cette volière !"));
            cmdPsuiv->hide();
            return;
        }
        const QList<AviaryDiagram::Frame> frames = diagram.page(m_page);
        // Frames beyond the Frames boxes on one page are not shown.
        for (int i = 0; i < frames.size() && i < Frames; ++i) {
            const AviaryDiagram::Frame &data = frames[i];
            FrameWidgets &f = m_frames[i];
            f.frame->setTitle(data.caption);
            f.frame->setAccessibleName(data.caption);
            f.varieteM->setText(data.maleVariety);
            f.bagueM->setText(data.maleRing);
            f.bornM->setText(data.maleBorn);
            f.varieteF->setText(data.femaleVariety);
            f.bagueF->setText(data.femaleRing);
            f.bornF->setText(data.femaleBorn);
            f.products->addItems(data.products);
            f.frame->show();
        }
        // On the last page ImprimeToutP is cleared too, which, with m_more false, ends imprimer's
        // loop.
        m_more = diagram.hasPageAfter(m_page);
        cmdPsuiv->setVisible(m_more);
        if (!m_more)
            ImprimeToutP = false;
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmSchema::pageSuivante()
{
    // Next is hidden here; drawPage shows it again only if another page follows.
    cmdPprec->show();
    cmdPsuiv->hide();
    ++m_page;
    lblPage->setText(QStringLiteral("Page ") + QString::number(m_page));
    drawPage();
}

void frmSchema::pagePrecedante()
{
    // Page 1 is the lower bound; nothing happens below it.
    if (m_page <= 1)
        return;
    --m_page;
    lblPage->setText(QStringLiteral("Page ") + QString::number(m_page));
    cmdPprec->setVisible(m_page > 1);
    drawPage();
}

// Restores the buttons from m_more and m_page after printing.
void frmSchema::showButtons()
{
    cmdImprimer->show();
    cmdQuitter->show();
    cmdPsuiv->setVisible(m_more);
    cmdPprec->setVisible(m_page > 1);
}

void frmSchema::imprimer()
{
    // All four buttons stay hidden during ParamImpr and printing; every path below ends in
    // showButtons.
    for (QPushButton *b : {cmdPprec, cmdPsuiv, cmdImprimer, cmdQuitter})
        b->hide();
    ParamImpr params(this);
    params.exec();
    ImpressionON = params.ImpressionON;
    // ImprimeToutP is taken from the dialog only when printing was chosen.
    if (ImpressionON)
        ImprimeToutP = params.ImprimeToutP;
    if (!ImpressionON) {
        showButtons();
        return;
    }
    try {
        // The page shown, then, for every page, each following one: the diagram moves on.
        QList<QPicture> pages{PrintedWindow::picture(m_content)};
        // Printing starts from the page shown: on page 2 of 4 with all pages chosen, pages 2, 3
        // and 4 are captured and the window is left on page 4.
        while (ImprimeToutP && m_more) {
            pageSuivante();
            pages << PrintedWindow::picture(m_content);
        }
        // pageSuivante has shown these again during the loop.
        for (QPushButton *b : {cmdPprec, cmdPsuiv})
            b->hide();
        // Shared flags let the copied lambda report back; failed is read once printPreview
        // returns.
        auto failed = std::make_shared<bool>(false);
        auto turned = std::make_shared<bool>(false);
        m_session.prompter.printPreview(
            QStringLiteral("Schéma ") + nomDeLaVoliere + QLatin1Char(' ') + QString::number(AnneeDelevage),
            [pages, failed, turned](QPrinter *printer) {
                if (!printer)
                    return;
                // Landscape is set only the first time the callback runs; later runs keep the
                // printer's orientation.
                if (!*turned) {
                    printer->setPageOrientation(QPageLayout::Landscape);
                    *turned = true;
                }
                QPainter painter;
                if (!painter.begin(printer)) {
                    *failed = true;
                    return;
                }
                for (int i = 0; i < pages.size(); ++i) {
                    // A new sheet is started before each picture after the first; a refusal marks
                    // the print failed and stops.
                    if (i > 0 && !printer->newPage()) {
                        *failed = true;
                        return;
                    }
                    // Each captured picture is drawn fitted to the page.
                    PrintedWindow::fitToPage(painter, pages[i]);
                }
            });
        if (*failed)
            m_session.prompter.information(kPrintError);
    } catch (const std::exception &) {
        m_session.prompter.information(kPrintError);
    }
    showButtons();
}
