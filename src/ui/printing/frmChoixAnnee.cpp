/*
 * Asks for a breeding year, sort keys and exclusions, then builds one of two recap reports and
 * shows it in a preview. The caller sets indexAppelant, or calls prepareMatings, before exec();
 * ok() reads that choice to pick the animals or the matings report, then closes the dialog
 * whichever way the report went. The same four sort boxes serve both reports and are relabelled
 * for the matings one, so what each box means depends on the mode. Errors while building a report
 * are caught here and shown to the user, not passed to the caller.
 */
#include "ui/printing/frmChoixAnnee.h"

#include "core/common/NidarelError.h"
#include "core/printing/RecapListStore.h"
#include "core/printing/ReportLayouts.h"
#include "ui/common/BaseProc.h"
#include "ui/common/Look.h"
#include "ui/common/ReportPreview.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmChoixAnnee::frmChoixAnnee(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmChoixAnnee"));
    setWindowTitle(QStringLiteral("Liste récapitulative"));
    setModal(true);

    auto *yearFrame = new QGroupBox(QStringLiteral("Veuillez choisir une année d'élevage"), this);
    cmbAnnee = new QComboBox(yearFrame);
    cmbAnnee->setObjectName(QStringLiteral("cmbAnnee"));
    cmbAnnee->setAccessibleName(yearFrame->title());
    BaseProc::RemplitAnnees(session, cmbAnnee);
    // Selects the clock's current year; if that year is not among the listed years, findText
    // returns -1 and the combo is left with no year chosen.
    cmbAnnee->setCurrentIndex(cmbAnnee->findText(QString::number(session.clock.currentYear())));
    (new QVBoxLayout(yearFrame))->addWidget(cmbAnnee);

    auto *sortFrame = new QGroupBox(QStringLiteral("Trier les Résultats par: "), this);
    auto *sort = new QVBoxLayout(sortFrame);
    // Creates a named check box, parents it and appends it to the given layout, so every box gets
    // its object name and its place in one call.
    auto box = [&](const char *name, const QString &text, QWidget *parent, QVBoxLayout *into) {
        auto *check = new QCheckBox(text, parent);
        check->setObjectName(QLatin1String(name));
        into->addWidget(check);
        return check;
    };
    // The ring-number caption comes from the session's labels, trimmed so that spaces around the
    // stored word do not show.
    chkBague = box("chkBague", QStringLiteral("Numéro de ") + session.labels.ringNumber.trimmed(), sortFrame, sort);
    chkBague->setChecked(true);
    chkSexe = box("chkSexe", QStringLiteral("Sexe"), sortFrame, sort);
    chkVariete = box("chkVariete", QStringLiteral("Variété"), sortFrame, sort);
    chkAnneeNaissance = box("chkAnneeNaissance", QStringLiteral("Année de Naissance"), sortFrame, sort);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(yearFrame);
    layout->addWidget(sortFrame);
    chkvivant = box("chkvivant", QStringLiteral("Exclure les non vivants"), this, layout);
    chkVendu = box("chkVendu", QStringLiteral("Exclure les Vendus"), this, layout);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setMinimumHeight(30);
    cmdOK->setDefault(true);
    layout->addWidget(cmdOK);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(330);

    connect(cmdOK, &QPushButton::clicked, this, &frmChoixAnnee::ok);
}

// Must run before exec(): it changes both the mode read by ok() and the captions, so chkSexe,
// chkVariete and chkAnneeNaissance then stand for boxes, aviaries and mating dates.
void frmChoixAnnee::prepareMatings()
{
    indexAppelant = 1;
    chkBague->hide();
    chkSexe->setText(QStringLiteral("Cases"));
    chkSexe->setChecked(true);
    chkVariete->setText(QStringLiteral("Volières"));
    chkVariete->setChecked(true);
    chkAnneeNaissance->setText(QStringLiteral("Dates d'accouplements"));
}

void frmChoixAnnee::ok()
{
    // Any value other than 1 prints the animals list.
    if (indexAppelant == 1)
        printMatings();
    else
        printAnimals();
    // Closes once the preview call returns, whether or not a report was built.
    accept();
}

void frmChoixAnnee::printAnimals()
{
    try {
        // The struct is filled by position, so the order of the boxes here must follow the order
        // of AnimalSort's fields.
        const RecapListStore::AnimalSort sort{chkBague->isChecked(), chkSexe->isChecked(), chkVariete->isChecked(),
                                              chkAnneeNaissance->isChecked()};
        const RecapListStore::Exclusions exclude{chkvivant->isChecked(), chkVendu->isChecked()};
        Report report = ReportLayouts::PrtResumeIdentites();
        // The year goes to the store as a number; the matings store below takes it as text.
        report.bind(m_session.recapLists().animals(cmbAnnee->currentText().toInt(), sort, exclude));
        report.setHeaderCaption(0, QStringLiteral("LISTE RECAPITULATIVE DE L'ELEVAGE"));
        report.setHeaderCaption(1, m_session.breed);
        report.setHeaderCaption(2, cmbAnnee->currentText());
        ReportPreview::show(m_session, report, QStringLiteral("Liste récapitulative de l'élevage"));
    } catch (const std::exception &) {
        // Any standard exception while building or showing the report ends in the same short
        // message.
        m_session.prompter.information(QStringLiteral("erreur imprimante"));
    }
}

void frmChoixAnnee::printMatings()
{
    try {
        // Three keys only: the hidden ring-number box takes no part in the matings sort.
        const RecapListStore::MatingSort sort{chkSexe->isChecked(), chkVariete->isChecked(),
                                              chkAnneeNaissance->isChecked()};
        const RecapListStore::Exclusions exclude{chkvivant->isChecked(), chkVendu->isChecked()};
        Report report = ReportLayouts::prtResumeCouple();
        report.bind(m_session.recapLists().matings(cmbAnnee->currentText(), sort, exclude));
        report.setHeaderCaption(0, QStringLiteral("LISTE RECAPITULATIVE DES ACCOUPLEMENTS"));
        report.setHeaderCaption(1, m_session.breed);
        report.setHeaderCaption(2, cmbAnnee->currentText());
        ReportPreview::show(m_session, report, QStringLiteral("Liste récapitulative des couples"));
    } catch (const NidarelError &e) {
        // Shown rather than lost: the list cannot be read.
        m_session.prompter.information(e.description());
    }
}
