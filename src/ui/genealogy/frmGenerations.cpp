/*
 * A modal dialog lists the matings of one ring number in one grid. For the mating picked, it shows
 * the male's and female's details in two panels and their products in a second grid. rechercher
 * fills the matings from the session's descendant store; a click or a keyboard move to a mating
 * calls matingClicked, which reads both partners and the products by the mating's key. m_loading
 * is set while the matings are filled or the current rows are set, so the row-change signal loads
 * no products then. Printing builds a report for the last searched ring.
 */
#include "ui/genealogy/frmGenerations.h"

#include "core/common/NidarelError.h"
#include "core/common/TextTableModel.h"
#include "core/genealogy/DescendantStore.h"
#include "core/genealogy/DescendantsReport.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/Look.h"
#include "ui/common/ReportPreview.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Told both when a search finds no matings and when printing is asked with no matings listed.
const QString kNotMated = QStringLiteral(" Cette fiche n'a pas été accouplée ");
// Column widths given in twips: 15 twips to a pixel.
constexpr int px(int twips)
{
    // Integer division: px(1800) = 120 and px(1200) = 80 pixels; a remainder is dropped, so px(20)
    // = 1.
    return twips / 15;
}

// A hatching egg, the picture beside the products.
QPixmap eggPicture()
{
    // Drawn once at 64×72 and set on the picture beside the products grid.
    QPixmap pixmap(64, 72);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(140, 110, 60), 2));
    p.setBrush(QColor(250, 240, 215));
    p.drawEllipse(QRectF(8, 4, 48, 64));
    p.drawPolyline(QPolygonF({{12, 34}, {20, 28}, {27, 36}, {34, 27}, {41, 35}, {48, 28}, {53, 33}}));
    return pixmap;
}
} // namespace

// Only a title bar is asked of the window system; no close or other frame buttons are requested.
frmGenerations::frmGenerations(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmGenerations"));
    setWindowTitle(QStringLiteral("Générations"));
    setModal(true);

    QLabel *lblTitre = ScreenParts::title(this, QStringLiteral("Descendance"), 8);
    txtChercher = new QLineEdit(this);
    txtChercher->setObjectName(QStringLiteral("txtChercher"));
    txtChercher->setAccessibleName(QStringLiteral("Chercher"));
    txtChercher->installEventFilter(this);
    cmdRechercher = new QPushButton(QStringLiteral("Chercher"), this);
    cmdRechercher->setObjectName(QStringLiteral("cmdRechercher"));

    // Both models take their headers from the store, and the store's column constants below index
    // into them.
    m_matings = new TextTableModel(DescendantStore::matingHeaders(), this);
    m_products = new TextTableModel(DescendantStore::productHeaders(), this);
    MflxAccouplementCouples = ScreenParts::grid(QStringLiteral("MflxAccouplementCouples"), m_matings, this);
    MflxDetailProduits = ScreenParts::grid(QStringLiteral("MflxDetailProduits"), m_products, this);
    CsvSaving::install(m_session.prompter, MflxAccouplementCouples, QStringLiteral("Accouplements"));
    CsvSaving::install(m_session.prompter, MflxDetailProduits, QStringLiteral("Produits"));
    auto *matingsCaption = ScreenParts::fixedCaption(QStringLiteral("Accouplements"), this);
    matingsCaption->setBuddy(MflxAccouplementCouples);
    MflxAccouplementCouples->setAccessibleName(QStringLiteral("Accouplements"));
    auto *productsCaption =
        ScreenParts::fixedCaption(QStringLiteral("Produits résultant de l'accouplement séléctionné"), this);
    productsCaption->setBuddy(MflxDetailProduits);
    MflxDetailProduits->setAccessibleName(productsCaption->text());
    for (QLabel *caption : {matingsCaption, productsCaption}) {
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
    }
    // The keys travel with the rows but are not shown.
    MflxAccouplementCouples->setColumnHidden(DescendantStore::RefCouple, true);
    MflxAccouplementCouples->setColumnHidden(DescendantStore::RefLiaisonCouple, true);
    // Visible columns from MaleRing to Aviary get 120 pixels each, Year 80.
    for (int c = DescendantStore::MaleRing; c <= DescendantStore::Aviary; ++c)
        MflxAccouplementCouples->setColumnWidth(c, px(c == DescendantStore::Year ? 1200 : 1800));
    MflxDetailProduits->setColumnHidden(DescendantStore::RefDetailAccouplement, true);
    for (int c = DescendantStore::Ring; c <= DescendantStore::Strain; ++c)
        MflxDetailProduits->setColumnWidth(c, px(1800));
    MflxAccouplementCouples->setMinimumSize(860, 170);
    MflxDetailProduits->setMinimumSize(640, 150);

    auto *imgEclosion = new QLabel(this);
    imgEclosion->setObjectName(QStringLiteral("imgEclosion"));
    imgEclosion->setPixmap(eggPicture());
    imgEclosion->setAccessibleName(QStringLiteral("Éclosion"));

    cmdImprimmer = new QPushButton(QStringLiteral("IMPRIMER"), this);
    cmdImprimmer->setObjectName(QStringLiteral("cmdImprimmer"));
    cmdQuitter = new QPushButton(QStringLiteral("Quitter"), this);
    cmdQuitter->setObjectName(QStringLiteral("cmdQuitter"));
    for (QPushButton *b : {cmdRechercher, cmdImprimmer, cmdQuitter}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }

    auto *search = new QHBoxLayout;
    search->addWidget(lblTitre);
    search->addStretch();
    search->addWidget(txtChercher);
    search->addWidget(cmdRechercher);

    auto *panels = new QHBoxLayout;
    // Male first: partnerPanel appends its six value labels as it makes them, so the male's are
    // 0..5 and the female's 6..11 in m_panelValues, the indices matingClicked writes to.
    panels->addWidget(partnerPanel(QStringLiteral("cdrFiche1(3)"), QStringLiteral("Male"), 0, QStringLiteral("Male")));
    panels->addWidget(
        partnerPanel(QStringLiteral("cdrFiche1(0)"), QStringLiteral("Femelle"), 1, QStringLiteral("Femelle")));

    auto *products = new QHBoxLayout;
    products->addWidget(MflxDetailProduits, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(imgEclosion, 0, Qt::AlignHCenter);
    side->addStretch();
    side->addWidget(cmdImprimmer);
    side->addWidget(cmdQuitter);
    products->addLayout(side);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(matingsCaption);
    layout->addWidget(MflxAccouplementCouples);
    layout->addLayout(panels);
    layout->addWidget(productsCaption);
    layout->addLayout(products);
    // The dialog takes the size its layout needs and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdRechercher, &QPushButton::clicked, this, &frmGenerations::rechercher);
    connect(txtChercher, &QLineEdit::returnPressed, this, &frmGenerations::rechercher);
    connect(MflxAccouplementCouples, &QTableView::clicked, this,
            [this](const QModelIndex &index) { matingClicked(index.row()); });
    // A keyboard user moving through the matings sees them as a click would show them.
    connect(MflxAccouplementCouples->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Skipped while m_loading is set (while the matings are filled or showEvent sets
                // the first row), and when only the column changed.
                if (!m_loading && current.row() != previous.row())
                    matingClicked(current.row());
            });
    connect(cmdImprimmer, &QPushButton::clicked, this, &frmGenerations::imprimer);
    connect(cmdQuitter, &QPushButton::clicked, this, &QDialog::reject);
}

QGroupBox *frmGenerations::partnerPanel(const QString &name, const QString &caption, int index, const QString &suffix)
{
    auto *frame = new QGroupBox(caption, this);
    frame->setObjectName(name);
    auto *grid = new QGridLayout(frame);
    // Each value label joins m_panelValues as it is made, so the order of the six calls below
    // fixes the indices matingClicked uses.
    auto value = [&](const QString &field, const QString &spoken) {
        auto *label = new QLabel(frame);
        label->setObjectName(QStringLiteral("lbl") + field + suffix);
        // Read out with the panel's caption, e.g. "Variété (Male)", so the two panels' values can
        // be told apart.
        ScreenParts::readAsValue(label, spoken + QStringLiteral(" (") + caption + QLatin1Char(')'));
        label->setMinimumWidth(60);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_panelValues << label;
        return label;
    };
    auto captionLabel = [&](const QString &field, const QString &text) {
        auto *label = ScreenParts::fixedCaption(text, frame);
        // Captions are named by panel index, e.g. lblBague(0) in the male panel, while values use
        // the suffix, e.g. lblBagueMale.
        label->setObjectName(QStringLiteral("lbl%1(%2)").arg(field).arg(index));
        return label;
    };
    const QString ringCaption = (QStringLiteral("N° ") + m_session.labels.ringNumber).trimmed();
    QLabel *variety = value(QStringLiteral("Variete"), QStringLiteral("Variété"));
    QLabel *ring = value(QStringLiteral("Bague"), ringCaption);
    QLabel *day = value(QStringLiteral("JourNaissance"), QStringLiteral("Jour de naissance"));
    QLabel *month = value(QStringLiteral("MoisNaissance"), QStringLiteral("Mois de naissance"));
    QLabel *year = value(QStringLiteral("AnneeNaissance"), QStringLiteral("Année de naissance"));
    QLabel *strain = value(QStringLiteral("Souche"), m_session.labels.strain);
    grid->addWidget(captionLabel(QStringLiteral("Variete"), QStringLiteral("Variété")), 0, 0);
    grid->addWidget(variety, 0, 1, 1, 5);
    grid->addWidget(captionLabel(QStringLiteral("Bague"), ringCaption), 1, 0);
    grid->addWidget(ring, 1, 1, 1, 5);
    grid->addWidget(captionLabel(QStringLiteral("DateNaissance"), QStringLiteral("Date de Naissance")), 2, 0);
    grid->addWidget(day, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("/"), frame), 2, 2);
    grid->addWidget(month, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("/"), frame), 2, 4);
    grid->addWidget(year, 2, 5);
    grid->addWidget(captionLabel(QStringLiteral("Souche"), m_session.labels.strain), 3, 0);
    grid->addWidget(strain, 3, 1, 1, 5);
    // Column 5 takes the spare width; the single-value lines span columns 1..5, and the date
    // spreads day, slash, month, slash, year across them.
    grid->setColumnStretch(5, 1);
    return frame;
}

void frmGenerations::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only on the first showing. m_searched stays null until rechercher has run, so a search
    // already made through chercher before showing is not repeated; later showings only reset the
    // current rows.
    if (!m_loaded) {
        m_loaded = true;
        // Loading runs the search once with whatever the box holds.
        if (m_searched.isNull())
            rechercher();
        centreOnScreen(this);
    }
    // The first row of both grids is current, not chosen.
    m_loading = true;
    // NoUpdate makes the cell current without selecting it, and m_loading keeps that row change
    // from calling matingClicked.
    for (QTableView *view : {MflxAccouplementCouples, MflxDetailProduits})
        if (view->model()->rowCount() > 0)
            view->selectionModel()->setCurrentIndex(view->model()->index(0, 2), QItemSelectionModel::NoUpdate);
    m_loading = false;
}

bool frmGenerations::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press in the box empties it; the event then goes on to normal handling.
    if (watched == txtChercher && event->type() == QEvent::MouseButtonPress)
        txtChercher->clear();
    return QDialog::eventFilter(watched, event);
}

void frmGenerations::chercher(const QString &ring)
{
    txtChercher->setText(ring);
    rechercher();
}

void frmGenerations::rechercher()
{
    // Products are cleared even for an empty box; an empty box then leaves the matings and the
    // panels as they were.
    m_products->clear();
    const QString ring = txtChercher->text();
    // Remembered before the empty check; showEvent tests it and imprimer prints it.
    m_searched = ring;
    if (ring.isEmpty())
        return;
    // Set before the grid is cleared and refilled, so the row changes this causes load no
    // products.
    m_loading = true;
    m_matings->clear();
    for (QLabel *label : m_panelValues)
        label->clear();
    QList<QVariantList> rows;
    try {
        rows = m_session.descendants().matings(ring);
    } catch (const NidarelError &e) {
        // Cleared before the message so that later moves in the grid work again; the matings and
        // the panels stay empty.
        m_loading = false;
        m_session.prompter.information(e.description());
        return;
    }
    m_matings->setRows(rows);
    m_loading = false;
    // An empty result is no error: the store answered with no matings.
    if (rows.isEmpty())
        m_session.prompter.information(kNotMated);
}

void frmGenerations::matingClicked(int row)
{
    // The mating's key comes from its hidden column; a row whose key reads empty leaves the panels
    // and products as they are.
    const QVariant key = m_matings->value(row, DescendantStore::RefLiaisonCouple);
    if (key.toString().isEmpty())
        return;
    for (QLabel *label : m_panelValues)
        label->clear();
    m_products->clear();
    try {
        // A failure while reading a partner or the products goes to the catch below; labels filled
        // by then keep their values.
        const DescendantStore store = m_session.descendants();
        // Six labels for the male, then six for the female, in the panel's order.
        const QString rings[] = {m_matings->value(row, DescendantStore::MaleRing).toString(),
                                 m_matings->value(row, DescendantStore::FemaleRing).toString()};
        for (int side = 0; side < 2; ++side) {
            // A partner not found leaves its six labels empty.
            if (const auto partner = store.partner(rings[side])) {
                const QString values[] = {partner->variety, partner->ring, partner->day,
                                          partner->month,   partner->year, partner->strain};
                // Example: the female's ring is side 1, i = 1, so it goes to label 1 × 6 + 1 = 7.
                for (int i = 0; i < 6; ++i)
                    m_panelValues[side * 6 + i]->setText(values[i]);
            }
        }
        // The products are read by the mating's key, taken as a 64-bit number.
        m_products->setRows(store.products(key.toLongLong()));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmGenerations::imprimer()
{
    // Nothing is printed without matings; the message is the same one an empty search gives.
    if (m_matings->rowCount() == 0) {
        m_session.prompter.information(kNotMated);
        return;
    }
    try {
        // The report is given the store, m_searched and the breed rather than the grids' rows.
        const Report report = DescendantsReport::build(m_session.descendants(), m_searched, m_session.breed);
        ReportPreview::show(m_session, report, QStringLiteral("Descendance ") + m_searched);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}
