/*
 * Builds the trial-mating dialog with two panels: the product panel (pedigree, inbreeding, common
 * ancestors) and the partner panel (variety filter, ranked grid, count). prepare hides one of
 * them. prepare turns each typed ring into a single record key through recordOf, then calls
 * showProduct when both sides resolve, or showCandidates for the one side given. showCandidates
 * loads m_candidates, and filter rebuilds the grid rows from that list whenever the breeder
 * chooses a variety. A pick from the grid stores the first column in m_chosen and accepts, so a
 * caller reads partenaireChoisi after the dialog returns.
 */
#include "ui/genealogy/frmPropositions.h"

#include "core/common/NidarelError.h"
#include "core/common/TextTableModel.h"
#include "core/genealogy/AncestryStore.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/ScreenParts.h"
#include "ui/genealogy/PedigreeView.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Entry 0 of the variety combo; filter treats index 0 as "no variety filter" and never compares
// against this text.
const QString kAllVarieties = QStringLiteral("Toutes les variétés");
}

frmPropositions::frmPropositions(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_session(session)
{
    setObjectName(QStringLiteral("frmPropositions"));
    setWindowTitle(QStringLiteral("Propositions d'accouplements"));
    setModal(true);

    QLabel *lblTitre = ScreenParts::title(this, QStringLiteral("PROPOSITIONS D'ACCOUPLEMENTS"));
    lblOiseaux = ScreenParts::fixedCaption(QString(), this);
    lblOiseaux->setObjectName(QStringLiteral("lblOiseaux"));
    ScreenParts::readAsValue(lblOiseaux, QStringLiteral("Oiseaux"));
    QFont bold = lblOiseaux->font();
    bold.setBold(true);
    lblOiseaux->setFont(bold);

    // A male and a female: their product.
    cdrProduit = new QWidget(this);
    cdrProduit->setObjectName(QStringLiteral("cdrProduit"));
    arbreProduit = new PedigreeView(cdrProduit);
    arbreProduit->setObjectName(QStringLiteral("arbreProduit"));
    arbreProduit->setColours(palette().color(QPalette::WindowText), palette().color(QPalette::WindowText));
    arbreProduit->makeBlocks(QStringLiteral("Produit envisagé"));
    lblConsanguinite = ScreenParts::fixedCaption(QString(), cdrProduit);
    lblConsanguinite->setObjectName(QStringLiteral("lblConsanguinite"));
    ScreenParts::readAsValue(lblConsanguinite, QStringLiteral("Consanguinité"));
    lblConsanguinite->setFont(bold);
    lblAncetresCommuns = ScreenParts::fixedCaption(QString(), cdrProduit);
    lblAncetresCommuns->setObjectName(QStringLiteral("lblAncetresCommuns"));
    ScreenParts::readAsValue(lblAncetresCommuns, QStringLiteral("Ancêtres communs"));
    lblAncetresCommuns->setWordWrap(true);
    auto *product = new QVBoxLayout(cdrProduit);
    product->setContentsMargins(0, 0, 0, 0);
    product->addWidget(arbreProduit, 1);
    product->addWidget(lblConsanguinite);
    product->addWidget(lblAncetresCommuns);

    // One bird: its possible partners.
    cdrPartenaires = new QWidget(this);
    cdrPartenaires->setObjectName(QStringLiteral("cdrPartenaires"));
    auto *lblVariete = ScreenParts::fixedCaption(QStringLiteral("Variété"), cdrPartenaires);
    cmbVariete = new QComboBox(cdrPartenaires);
    cmbVariete->setObjectName(QStringLiteral("cmbVariete"));
    cmbVariete->setMinimumWidth(200);
    lblVariete->setBuddy(cmbVariete);
    cmbVariete->setAccessibleName(QStringLiteral("Variété"));
    // The column captions use the breeder's own trimmed names for the ring number and the strain.
    m_model = new TextTableModel(MatingCandidates::headers(m_session.labels.ringNumber.trimmed(),
                                                           m_session.labels.strain.trimmed()),
                                 this);
    grdPartenaires = ScreenParts::grid(QStringLiteral("grdPartenaires"), m_model, cdrPartenaires);
    grdPartenaires->setAccessibleName(QStringLiteral("Partenaires proposés"));
    CsvSaving::install(m_session.prompter, grdPartenaires, QStringLiteral("Propositions d'accouplements"));
    // The names share the room; the figures keep the width of their captions.
    grdPartenaires->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Columns from index 3 on size to their contents, overriding the stretch set on the line
    // above; columns 0 to 2 keep sharing the width.
    for (int column = 3; column < m_model->columnCount(); ++column)
        grdPartenaires->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    grdPartenaires->setMinimumSize(760, 380);
    lblNombre = ScreenParts::fixedCaption(QString(), cdrPartenaires);
    lblNombre->setObjectName(QStringLiteral("lblNombre"));
    ScreenParts::readAsValue(lblNombre, QStringLiteral("Nombre de partenaires"));
    auto *hint = ScreenParts::fixedCaption(
        QStringLiteral("Double-cliquez sur un partenaire pour le reprendre dans le couple."), cdrPartenaires);
    hint->setObjectName(QStringLiteral("lblConseil"));
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(lblVariete);
    filterRow->addWidget(cmbVariete);
    filterRow->addStretch();
    filterRow->addWidget(lblNombre);
    auto *partners = new QVBoxLayout(cdrPartenaires);
    partners->setContentsMargins(0, 0, 0, 0);
    partners->addLayout(filterRow);
    partners->addWidget(grdPartenaires, 1);
    partners->addWidget(hint);

    cmdFermer = new QPushButton(QStringLiteral("Fermer"), this);
    cmdFermer->setObjectName(QStringLiteral("cmdFermer"));
    cmdFermer->setAutoDefault(false);
    cmdFermer->setMinimumHeight(30);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdFermer);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitre);
    layout->addWidget(lblOiseaux);
    layout->addWidget(cdrProduit, 1);
    layout->addWidget(cdrPartenaires, 1);
    layout->addLayout(buttons);

    // activated fires only on a user's choice, so the items that showCandidates adds do not
    // trigger filter; showCandidates calls filter itself.
    connect(cmbVariete, &QComboBox::activated, this, &frmPropositions::filter);
    // A double-click, or Enter on the selected row.
    connect(grdPartenaires, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { pick(index.row()); });
    connect(grdPartenaires, &QTableView::activated, this, [this](const QModelIndex &index) { pick(index.row()); });
    connect(cmdFermer, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<qint64> frmPropositions::recordOf(const QString &ring)
{
    const QList<Record> found = m_session.records().recordsWithRing(ring);
    // Zero matches and several matches are both refused, and the message says which. Example: ring
    // "A12" held by two records gives nullopt after "Plus d'un enregistrement".
    if (found.size() == 1)
        return found.first().refFiche;
    m_session.prompter.information(found.isEmpty() ? QStringLiteral("Aucune fiche ne porte le numéro ") + ring
                                                   : QStringLiteral("Plus d'un enregistrement"));
    return std::nullopt;
}

bool frmPropositions::prepare(const QString &maleRing, const QString &femaleRing)
{
    const QString male = maleRing.trimmed();
    const QString female = femaleRing.trimmed();
    // The test runs after trimming, so a ring of spaces alone counts as not typed.
    if (male.isEmpty() && female.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Saisissez d'abord le numéro de bague du mâle, de la femelle, ou des deux."));
        return false;
    }
    // A NidarelError thrown by the record lookups or by the display steps ends in its description
    // being shown and false being returned.
    try {
        std::optional<qint64> maleKey, femaleKey;
        // The male is resolved first. If the male ring fails, the function returns here, the
        // female ring is never looked up, and only one message appears.
        if (!male.isEmpty() && !(maleKey = recordOf(male)))
            return false;
        if (!female.isEmpty() && !(femaleKey = recordOf(female)))
            return false;
        // To get here, at least one ring was typed and every typed ring resolved, so femaleKey is
        // set whenever the final else runs. Example: male "M1" is found and the female ring is
        // empty, so showCandidates(maleKey, true, "M1") lists females.
        if (maleKey && femaleKey)
            showProduct(*maleKey, *femaleKey, male, female);
        else if (maleKey)
            showCandidates(*maleKey, true, male);
        else
            showCandidates(*femaleKey, false, female);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return false;
    }
    return true;
}

void frmPropositions::showProduct(qint64 male, qint64 female, const QString &maleRing, const QString &femaleRing)
{
    // Only the product panel stays visible. The pedigree is built from the two ring numbers, while
    // the inbreeding comes from the two record keys.
    cdrPartenaires->hide();
    lblOiseaux->setText(QStringLiteral("Produit envisagé de %1 (mâle) et %2 (femelle)").arg(maleRing, femaleRing));
    AncestryStore ancestry = m_session.ancestry();
    Pedigree tree = Pedigree::ofProduct(ancestry.tree(maleRing), ancestry.tree(femaleRing));
    arbreProduit->showTree(tree);
    const Inbreeding inbreeding = m_session.inbreeding().ofProduct(male, female);
    lblConsanguinite->setText(inbreeding.text());
    lblAncetresCommuns->setText(inbreeding.commonAncestorsText());
    // A fixed size for the product view; showCandidates leaves the size to the layout.
    resize(980, 640);
}

void frmPropositions::showCandidates(qint64 bird, bool birdIsMale, const QString &ring)
{
    cdrProduit->hide();
    lblOiseaux->setText(birdIsMale ? QStringLiteral("Femelles proposées pour le mâle %1").arg(ring)
                                   : QStringLiteral("Mâles proposés pour la femelle %1").arg(ring));
    // The candidates are of the other sex: "Femelle" is asked for a male bird and "Male" for a
    // female one.
    m_candidates = m_session.inbreeding().candidates(bird, birdIsMale ? QStringLiteral("Femelle")
                                                                      : QStringLiteral("Male"));
    // The all-varieties entry goes in first, then the varieties found among the candidates, so
    // index 0 is the unfiltered view.
    cmbVariete->addItem(kAllVarieties);
    cmbVariete->addItems(MatingCandidates::varieties(m_candidates));
    filter();
}

void frmPropositions::filter()
{
    // Index 0 passes an empty variety to MatingCandidates::rows; any other index passes that
    // variety's text.
    const QString variety = cmbVariete->currentIndex() > 0 ? cmbVariete->currentText() : QString();
    m_model->setRows(MatingCandidates::rows(m_candidates, variety));
    // The count is of the filtered rows, not of all candidates. When there is at least one row,
    // the first partner is selected.
    lblNombre->setText(QStringLiteral("%1 partenaire(s)").arg(m_model->rowCount()));
    if (m_model->rowCount() > 0)
        grdPartenaires->selectRow(0);
}

void frmPropositions::pick(int row)
{
    // Ignores a row outside the model, such as -1 from an invalid index.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The first column's text becomes the value partenaireChoisi returns; accept then closes the
    // dialog as accepted.
    m_chosen = m_model->value(row, 0).toString();
    accept();
}
