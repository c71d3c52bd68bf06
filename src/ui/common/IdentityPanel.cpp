/*
 * Builds the identity group box of a record screen from an Options value. It creates the breed,
 * variety, ring, birth date and strain fields under the object names the screens look up, then
 * lays them out in a five-row grid with captions in column 0. The options decide whether the lists
 * take typed text, how many rows they show, whether "+" buttons and date slashes appear, and the
 * date boxes' widths. The two add buttons stay null without addButtons, and the ring and strain
 * captions start empty for the screen to fill.
 */
#include "ui/common/IdentityPanel.h"

#include "ui/common/ScreenParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Makes a named combo; rows of 0 or less keep Qt's default number of visible items.
QComboBox *list(const QString &name, bool editable, int rows, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    if (editable) {
        combo->setEditable(true);
        // What is typed is a value for this record, not a new list entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    if (rows > 0)
        combo->setMaxVisibleItems(rows);
    return combo;
}

QLineEdit *twoDigitBox(const QString &name, const QString &tip, const QString &placeholder,
                       const IdentityPanel::Options &options, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // Two characters hold a day or month number; the width comes from the options so each screen
    // can match its layout.
    box->setMaxLength(2);
    box->setFixedWidth(options.dayMonthWidth);
    // The hint goes either inside the box or into a tool tip, never both.
    if (options.datePlaceholders)
        box->setPlaceholderText(placeholder);
    else
        box->setToolTip(tip);
    return box;
}

QPushButton *addButton(const QString &name, QWidget *parent)
{
    auto *plus = new QPushButton(QStringLiteral("+"), parent);
    plus->setObjectName(name);
    plus->setFixedSize(26, 24);
    plus->setToolTip(QStringLiteral("Compléter la liste"));
    return plus;
}

} // namespace

IdentityPanel::IdentityPanel(const Options &options, QWidget *parent) : QGroupBox(QStringLiteral("Identité"), parent)
{
    using ScreenParts::fixedCaption;
    setObjectName(QStringLiteral("cdrIdentite"));

    txtRaceDyna = new QLineEdit(this);
    txtRaceDyna->setObjectName(QStringLiteral("txtRaceDyna"));
    txtRaceDyna->setReadOnly(true);
    if (options.breedKeptOnClear)
        txtRaceDyna->setProperty("Tag", QStringLiteral("0"));
    cmbVariete = list(QStringLiteral("cmbVariete"), options.editableLists, options.listRows, this);
    if (options.addButtons)
        NewVariete = addButton(QStringLiteral("NewVariete"), this);
    // Left empty; the screen sets its text from the user's labels.
    lblBague = fixedCaption(QString(), this);
    lblBague->setObjectName(QStringLiteral("lblBague"));
    txtNumeroBague = new QLineEdit(this);
    txtNumeroBague->setObjectName(QStringLiteral("txtNumeroBague"));
    txtNumeroBague->setMaxLength(15);
    txtJourNaissance =
        twoDigitBox(QStringLiteral("txtJourNaissance"), QStringLiteral("Jour"), QStringLiteral("jj"), options, this);
    txtMoisNaissance =
        twoDigitBox(QStringLiteral("txtMoisNaissance"), QStringLiteral("Mois"), QStringLiteral("mm"), options, this);
    // The year list is editable: callers may show a year that is not in it.
    cmbAnneeNaissance = list(QStringLiteral("cmbAnneeNaissance"), true, options.listRows, this);
    cmbAnneeNaissance->setFixedWidth(options.yearWidth);
    lblSouche = fixedCaption(QString(), this);
    lblSouche->setObjectName(QStringLiteral("lblSouche"));
    cmbSouche = list(QStringLiteral("cmbSouche"), options.editableLists, options.listRows, this);
    if (options.addButtons)
        newSouche = addButton(QStringLiteral("newSouche"), this);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(txtJourNaissance);
    if (options.dateSlashes)
        dateRow->addWidget(fixedCaption(QStringLiteral("/"), this));
    dateRow->addWidget(txtMoisNaissance);
    if (options.dateSlashes)
        dateRow->addWidget(fixedCaption(QStringLiteral("/"), this));
    dateRow->addWidget(cmbAnneeNaissance);
    dateRow->addStretch();

    // Boxes without a "+" span its column.
    const int span = options.addButtons ? 2 : 1;
    auto *grid = new QGridLayout(this);
    if (options.captionColumnWidth > 0)
        grid->setColumnMinimumWidth(0, options.captionColumnWidth);
    // Column 1 takes all the extra width, so captions and buttons keep their natural size.
    grid->setColumnStretch(1, 1);
    // Each box reads as its caption, not as the frame's title.
    QLabel *race = fixedCaption(QStringLiteral("Race"), this);
    race->setBuddy(txtRaceDyna);
    QLabel *variety = fixedCaption(QStringLiteral("Variété"), this);
    variety->setBuddy(cmbVariete);
    lblBague->setBuddy(txtNumeroBague);
    QLabel *birth = fixedCaption(QStringLiteral("Date de Naissance"), this);
    // The caption can have only one buddy, the day box, so each of the three date boxes also gets
    // its own accessible name.
    birth->setBuddy(txtJourNaissance);
    txtJourNaissance->setAccessibleName(QStringLiteral("Jour de naissance"));
    txtMoisNaissance->setAccessibleName(QStringLiteral("Mois de naissance"));
    cmbAnneeNaissance->setAccessibleName(QStringLiteral("Année de naissance"));
    lblSouche->setBuddy(cmbSouche);
    grid->addWidget(race, 0, 0);
    grid->addWidget(txtRaceDyna, 0, 1, 1, span);
    grid->addWidget(variety, 1, 0);
    grid->addWidget(cmbVariete, 1, 1);
    // The button stays null without addButtons, so only a created button is placed.
    if (NewVariete)
        grid->addWidget(NewVariete, 1, 2);
    grid->addWidget(lblBague, 2, 0);
    grid->addWidget(txtNumeroBague, 2, 1, 1, span);
    grid->addWidget(birth, 3, 0);
    grid->addLayout(dateRow, 3, 1, 1, span);
    grid->addWidget(lblSouche, 4, 0);
    grid->addWidget(cmbSouche, 4, 1);
    if (newSouche)
        grid->addWidget(newSouche, 4, 2);
}
