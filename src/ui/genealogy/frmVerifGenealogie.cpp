/*
 * Shows the pedigree checks as a three-column grid of problems under a one-line total. verifier
 * runs the checks, keeps the results in m_problems and rebuilds the grid in the same order. A grid
 * row index is therefore also an index into m_problems for ouvrirFiche, and imprimer prints that
 * same list. Besides the button, a zero-interval single-shot timer reruns verifier after records
 * or couples change. The constructor does not run the checks; verifier is public so a caller can
 * run them.
 */
#include "ui/genealogy/frmVerifGenealogie.h"

#include "core/common/NidarelError.h"
#include "core/common/TextTableModel.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/ReportPreview.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

frmVerifGenealogie::frmVerifGenealogie(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmVerifGenealogie"));
    setWindowTitle(QStringLiteral("Vérifier la généalogie"));

    QLabel *lblTitre = ScreenParts::title(this, QStringLiteral("VÉRIFICATION DE LA GÉNÉALOGIE"));
    lblResultat = ScreenParts::fixedCaption(QString(), this);
    lblResultat->setObjectName(QStringLiteral("lblResultat"));
    ScreenParts::readAsValue(lblResultat, QStringLiteral("Résultat"));
    // The columns are the record key, the ring number under the breeder's own caption for it, and
    // the problem text.
    m_model = new TextTableModel({QStringLiteral("Fiche"), QStringLiteral("N° ") + m_session.labels.ringNumber.trimmed(),
                                  QStringLiteral("Problème")},
                                 this);
    grdProblemes = ScreenParts::grid(QStringLiteral("grdProblemes"), m_model, this);
    grdProblemes->setAccessibleName(QStringLiteral("Problèmes trouvés"));
    CsvSaving::install(m_session.prompter, grdProblemes, QStringLiteral("Vérification de la généalogie"));
    grdProblemes->setColumnWidth(0, 70);
    grdProblemes->setColumnWidth(1, 150);
    grdProblemes->horizontalHeader()->setStretchLastSection(true);
    grdProblemes->setMinimumSize(820, 360);
    auto *hint = ScreenParts::fixedCaption(QStringLiteral("Double-cliquez sur une ligne pour ouvrir la fiche."), this);
    hint->setObjectName(QStringLiteral("lblConseil"));

    cmdVerifier = new QPushButton(QStringLiteral("Vérifier de nouveau"), this);
    cmdVerifier->setObjectName(QStringLiteral("cmdVerifier"));
    cmdImprimmer = new QPushButton(QStringLiteral("IMPRIMER"), this);
    cmdImprimmer->setObjectName(QStringLiteral("cmdImprimmer"));
    cmdQuitter = new QPushButton(QStringLiteral("Quitter"), this);
    cmdQuitter->setObjectName(QStringLiteral("cmdQuitter"));
    for (QPushButton *b : {cmdVerifier, cmdImprimmer, cmdQuitter}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdVerifier);
    buttons->addWidget(cmdImprimmer);
    buttons->addStretch();
    buttons->addWidget(cmdQuitter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitre);
    layout->addWidget(lblResultat);
    layout->addWidget(grdProblemes, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);

    // Records and couples changed elsewhere: checked again once the writes are over.
    m_refresh = new QTimer(this);
    // The timer is single-shot with interval 0, so several change signals arriving in one pass of
    // the event loop restart the same pending timer. verifier then runs once, after control
    // returns to the event loop.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(0);
    connect(m_refresh, &QTimer::timeout, this, &frmVerifGenealogie::verifier);
    connect(&m_session.events, &BreedingEvents::recordsChanged, m_refresh, qOverload<>(&QTimer::start));
    connect(&m_session.events, &BreedingEvents::couplesChanged, m_refresh, qOverload<>(&QTimer::start));

    connect(grdProblemes, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { ouvrirFiche(i.row()); });
    connect(grdProblemes, &QTableView::activated, this, [this](const QModelIndex &i) { ouvrirFiche(i.row()); });
    connect(cmdVerifier, &QPushButton::clicked, this, &frmVerifGenealogie::verifier);
    connect(cmdImprimmer, &QPushButton::clicked, this, &frmVerifGenealogie::imprimer);
    connect(cmdQuitter, &QPushButton::clicked, this, &QWidget::close);
}

void frmVerifGenealogie::verifier()
{
    try {
        m_problems = m_session.pedigreeChecks().run();
    } catch (const NidarelError &e) {
        // A failing run empties the list after showing the error, so the grid does not keep the
        // previous run's rows.
        m_problems.clear();
        m_session.prompter.information(e.description());
    }
    QList<QVariantList> rows;
    for (const PedigreeProblem &p : std::as_const(m_problems))
        rows << QVariantList{p.refFiche ? QVariant(p.refFiche) : QVariant(), p.ring, p.problem};
    m_model->setRows(rows);
    lblResultat->setText(m_problems.isEmpty() ? QStringLiteral("Aucun problème trouvé dans la généalogie.")
                                              : QStringLiteral("%1 problème(s) trouvé(s).").arg(m_problems.size()));
}

void frmVerifGenealogie::ouvrirFiche(int row)
{
    // The row indexes m_problems directly. An out-of-range row, such as -1, is ignored, and so is
    // a problem with no ring number to open.
    if (row < 0 || row >= m_problems.size() || m_problems[row].ring.isEmpty())
        return;
    m_session.navigator->showRecord(m_problems[row].ring);
}

void frmVerifGenealogie::imprimer()
{
    // The report is built from m_problems as last computed, so it matches the grid rather than a
    // fresh check.
    ReportPreview::show(m_session, PedigreeChecks::report(m_problems, m_session.breed),
                        QStringLiteral("Vérification de la généalogie"));
}
