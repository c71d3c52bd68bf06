/*
 * Runs the conversion of an Access breeding behind a progress window. run shows the file, makes
 * the window application-modal and runs BreedingImport on the job while relaying each progressed
 * signal to the table label and the bar. It returns the report, or nullopt on failure or cancel.
 * During run, "Annuler" and any other reject cancel the reading instead of closing the window. run
 * then hides the window, stays silent about a cancel and reports any other failure through the
 * prompter.
 */
#include "ui/breeding/frmImportation.h"

#include "ui/common/HelpButton.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmImportation::frmImportation(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmImportation"));
    setWindowTitle(QStringLiteral("Conversion d'un élevage Access"));
    setAccessibleName(windowTitle());

    auto *title = ScreenParts::title(this, QStringLiteral("Conversion d'un élevage Access"), 3);
    auto *fileCaption = ScreenParts::fixedCaption(QStringLiteral("Fichier Access :"), this);
    fileCaption->setObjectName(QStringLiteral("lblFichierTitre"));
    m_file = new QLabel(this);
    m_file->setObjectName(QStringLiteral("lblFichier"));
    ScreenParts::readAsValue(m_file, QStringLiteral("Fichier Access"));
    m_file->setWordWrap(true);
    auto *tableCaption = ScreenParts::fixedCaption(QStringLiteral("Table lue :"), this);
    tableCaption->setObjectName(QStringLiteral("lblTableTitre"));
    m_table = new QLabel(this);
    m_table->setObjectName(QStringLiteral("lblTable"));
    ScreenParts::readAsValue(m_table, QStringLiteral("Table lue"));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("prgImportation"));
    m_bar->setAccessibleName(QStringLiteral("Avancement de la conversion"));
    m_bar->setMinimumWidth(420);

    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    m_cancel->setAutoDefault(false);
    // Goes through the overridden reject, so Escape or closing the window also cancels a running
    // import.
    connect(m_cancel, &QPushButton::clicked, this, &frmImportation::reject);

    auto *facts = new QGridLayout;
    facts->addWidget(fileCaption, 0, 0, Qt::AlignTop);
    facts->addWidget(m_file, 0, 1);
    facts->addWidget(tableCaption, 1, 0);
    facts->addWidget(m_table, 1, 1);
    facts->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new HelpButton(QStringLiteral("frmImportation"), this));
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(facts);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    // A height of 0 lets the layout settle on its smallest height.
    resize(560, 0);
}

std::optional<ImportReport> frmImportation::run(const BreedingImport::Job &job)
{
    m_file->setText(QDir::toNativeSeparators(job.accessFile));
    m_table->setText(QStringLiteral("ouverture du fichier"));
    // A 0-to-0 range shows the bar as busy rather than as a fraction.
    m_bar->setRange(0, 0); // busy until the file says how many rows it holds
    BreedingImport import;
    connect(&import, &BreedingImport::progressed, this, &frmImportation::progressed);
    // Points to the local import only while run lasts; reject uses it to tell a running import
    // from an idle window.
    m_import = &import;
    // The reading turns the event loop: the window stays drawn and "Annuler" works, while the
    // screens behind wait.
    setWindowModality(Qt::ApplicationModal);
    show();
    const Checked<ImportReport> result = import.run(job);
    // Read before the import object goes out of scope, to tell a cancel from a failure.
    const bool cancelled = import.reading().cancelled();
    m_import = nullptr;
    hide();
    if (result)
        return result.value();
    // A cancel is the breeder's own doing: nothing to tell.
    if (!cancelled)
        m_session.prompter.information(result.reason(), QStringLiteral("Conversion d'un élevage Access"));
    return std::nullopt;
}

void frmImportation::progressed(const QString &table, qint64 rowsRead, qint64 declaredRows)
{
    m_table->setText(table);
    // The bar counts in thousandths: a breeding's rows may pass what an int holds.
    const qint64 whole = std::max<qint64>(declaredRows, 1);
    m_bar->setRange(0, 1000);
    m_bar->setValue(int(std::min<qint64>(rowsRead, whole) * 1000 / whole));
}

void frmImportation::reject()
{
    if (m_import) {
        // Disabled so that a second press does not cancel again; the window stays until run
        // returns.
        m_cancel->setEnabled(false);
        m_import->cancel();
        return; // run() closes the window once the reading has stopped
    }
    // Outside run, an ordinary close.
    QDialog::reject();
}
