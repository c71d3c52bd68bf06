/*
 * Builds a modal dialog that asks whether to print every page or only the one in view, and leaves
 * the answer in two public flags that the caller reads once exec returns. "OK" sets ImpressionON,
 * copies the first option's state into ImprimeToutP and accepts. "Annuler" clears ImpressionON and
 * rejects.
 */
#include "ui/reproduction/ParamImpr.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ParamImpr::ParamImpr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ParamImpr"));
    setWindowTitle(QStringLiteral("Paramètres de l'impression"));
    setModal(true);

    m_frame = new QGroupBox(QStringLiteral("Imprimer"), this);
    m_frame->setObjectName(QStringLiteral("Frame1"));
    optPageT = new QRadioButton(QStringLiteral("Toutes les pages"), m_frame);
    optPageT->setObjectName(QStringLiteral("optPageT"));
    // Checked at the start, so pressing "OK" without making a choice prints every page.
    optPageT->setChecked(true);
    optPage = new QRadioButton(QStringLiteral("Seulement la page en cour"), m_frame);
    optPage->setObjectName(QStringLiteral("optPage"));
    auto *choice = new QVBoxLayout(m_frame);
    choice->addWidget(optPageT);
    choice->addWidget(optPage);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdAnnuler);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        ImpressionON = true;
        // Only the first option is read. The two buttons are exclusive, so unchecked here means
        // "only the current page".
        ImprimeToutP = optPageT->isChecked();
        accept();
    });
    connect(cmdAnnuler, &QPushButton::clicked, this, [this] {
        ImpressionON = false;
        reject();
    });
    // The close box: ImpressionON stays false, so nothing prints.
}
