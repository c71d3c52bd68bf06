/*
 * Asks which type and breed an Access file is converted as, then converts it. The two boxes start
 * from BreedingImport::proposedName. convertir trims them and lets BreedingImport::jobFor accept
 * or refuse the pair, then hands an accepted job to AccessImport::convert with this dialog as
 * parent. Only when a report comes back are the names and the report stored and the dialog
 * accepted, so type(), breed() and report() read empty until then.
 */
#include "ui/breeding/frmNomImportation.h"

#include "core/import/BreedingImport.h"
#include "ui/breeding/AccessImport.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmNomImportation::frmNomImportation(Session &session, const QString &accessFile, QWidget *parent)
    : QDialog(parent), m_session(session), m_accessFile(accessFile)
{
    setObjectName(QStringLiteral("frmNomImportation"));
    setWindowTitle(QStringLiteral("Importer un élevage Access"));
    setAccessibleName(windowTitle());
    setModal(true);

    auto *title = ScreenParts::title(this, QStringLiteral("Importer un élevage Access"), 3);
    auto *file = new QLabel(this);
    file->setObjectName(QStringLiteral("lblFichier"));
    ScreenParts::readAsValue(file, QStringLiteral("Fichier Access"));
    file->setText(QDir::toNativeSeparators(accessFile));
    file->setWordWrap(true);
    auto *question = ScreenParts::fixedCaption(
        QStringLiteral("Sous quel type d'élevage et quelle race ranger ce fichier dans vos élevages ?"), this);
    question->setObjectName(QStringLiteral("lblQuestion"));
    question->setWordWrap(true);

    // With no proposal the two boxes start empty and the breeder types both names.
    const std::optional<BreedingImport::Name> proposed = BreedingImport::proposedName(accessFile);
    m_typeBox = new QLineEdit(proposed ? proposed->type : QString(), this);
    m_typeBox->setObjectName(QStringLiteral("txtType"));
    m_typeBox->setAccessibleName(QStringLiteral("Type d'élevage"));
    m_breedBox = new QLineEdit(proposed ? proposed->breed : QString(), this);
    m_breedBox->setObjectName(QStringLiteral("txtRace"));
    m_breedBox->setAccessibleName(QStringLiteral("Race"));

    auto *convert = new QPushButton(QStringLiteral("Convertir"), this);
    convert->setObjectName(QStringLiteral("cmdConvertir"));
    convert->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    cancel->setAutoDefault(false);
    connect(convert, &QPushButton::clicked, this, &frmNomImportation::convertir);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(ScreenParts::fixedCaption(QStringLiteral("Fichier Access :"), this), file);
    form->addRow(question);
    form->addRow(ScreenParts::fixedCaption(QStringLiteral("Type d'élevage :"), this), m_typeBox);
    form->addRow(ScreenParts::fixedCaption(QStringLiteral("Race :"), this), m_breedBox);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new HelpButton(QStringLiteral("frmImportation"), this));
    buttons->addStretch();
    buttons->addWidget(convert);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // A height of 0 leaves the height to the layout's minimum; only the width is chosen here.
    resize(520, 0);
}

void frmNomImportation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show, so it lands on the type box once the window is visible.
    m_typeBox->setFocus();
}

void frmNomImportation::convertir()
{
    const QString type = m_typeBox->text().trimmed();
    const QString breed = m_breedBox->text().trimmed();
    // Trimmed names are checked, so "  Canaris " is judged, and later kept, as "Canaris".
    const Checked<BreedingImport::Job> job = BreedingImport::jobFor(m_accessFile, type, breed);
    // A refused job shows its reason and keeps the dialog open with the typed names.
    if (!job) {
        m_session.prompter.information(job.reason());
        return;
    }
    m_report = AccessImport::convert(m_session, job.value(), this);
    // No report means the conversion was refused or cancelled; the dialog stays so another name
    // can be tried or Annuler pressed.
    if (!m_report)
        return;
    // The names are stored only after a successful conversion.
    m_type = type;
    m_breed = breed;
    accept();
}
