/*
 * Lets the breeder set how many points each value of a characteristic is worth. The catalogue is
 * read into m_catalog when the screen opens; choosing a characteristic in the combo fills lstChoix
 * with its values, choosing a value looks up its entry to keep its reference and show its points,
 * and saving writes the typed points for that reference and reads the catalogue again.
 * m_currentRef ties these steps together: every new choice clears it, and saving is refused while
 * it is 0. An accepted close restarts the navigator's panel timer.
 */
#include "ui/records/frmGestionPoint.h"

#include "core/common/NidarelError.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kEmptyCatalogue =
    QStringLiteral(" Vous n'avez pas encore enregistré de caractéristiques pour cette race, pour le faire cliquez sur "
                   "le bouton préferences puis Table des préferences ");
const QString kNothingChosen =
    QStringLiteral("Veuillez d'abord cliquer sur un élément de la liste avant d'enregistrer la valeur de son point.");
const QString kBadPoints = QStringLiteral(
    "La valeur du point doit être un nombre compris entre 0 et 100 (par exemple 10 ou 7.5). Rien n'a été enregistré.");

QLabel *infoLabel(int index, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lblInfo(%1)").arg(index));
    label->setProperty("Tag", QStringLiteral("0"));
    label->setWordWrap(true);
    return label;
}

// Points typed by the breeder: a plain number from 0 to 100, "." or "," as decimal mark.
std::optional<double> readPoints(QString text)
{
    // Only digits with at most one decimal mark pass, so a sign, an exponent or a lone "." is
    // refused: " 7,5 " becomes "7.5" and reads as 7.5, "5." reads as 5, "-3" and "1e2" fail the
    // pattern, and "100.5" fails the upper bound.
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value > 100)
        return std::nullopt;
    return value;
}

QString pointsText(double points)
{
    // Up to 15 significant digits, so 7.5 shows as "7.5" and 10 as "10", without trailing zeros.
    return QString::number(points, 'g', 15);
}

} // namespace

frmGestionPoint::frmGestionPoint(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmGestionPoint"));
    setProperty("Tag", QStringLiteral("12"));
    setWindowTitle(QStringLiteral("Gestion des Points"));

    QLabel *title = ScreenParts::title(this);

    cmdCroix = ScreenParts::closeCross(this);

    // Six caption labels: index 1 captions the value list and index 4 the points box, and the
    // others are placed around them in the layouts below.
    QLabel *info[6];
    for (int i = 0; i < 6; ++i)
        info[i] = infoLabel(i, this);
    // "Valeur du point pour" stays on one line; the chosen name beside it may wrap.
    info[4]->setWordWrap(false);
    QFont small = info[3]->font();
    small.setItalic(true);
    info[3]->setFont(small);

    cmbCaracteristique = new QComboBox(this);
    cmbCaracteristique->setObjectName(QStringLiteral("cmbCaracteristique"));
    lstChoix = new QListWidget(this);
    lstChoix->setObjectName(QStringLiteral("lstChoix"));
    lstChoix->setMinimumWidth(230);

    m_chosenName = new QLabel(this);
    m_chosenName->setObjectName(QStringLiteral("lblNomChoix"));
    QFont bold = m_chosenName->font();
    bold.setBold(true);
    m_chosenName->setFont(bold);
    m_chosenName->setWordWrap(true);
    txtValeurPoint = new QLineEdit(this);
    txtValeurPoint->setObjectName(QStringLiteral("txtValeurPoint"));
    txtValeurPoint->setMaxLength(12);
    txtValeurPoint->setFixedWidth(90);
    // Read by assistive technology under the captions beside them.
    info[1]->setBuddy(lstChoix);
    info[4]->setBuddy(txtValeurPoint);

    // Five menu buttons: 0 saves and 3 closes, while 1, 2 and 4 are placed but given no action
    // here.
    for (int i = 0; i < 5; ++i) {
        monMenu[i] = new QPushButton(this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setFlat(true);
        monMenu[i]->setCursor(Qt::PointingHandCursor);
        monMenu[i]->setAutoDefault(false);
        monMenu[i]->setStyleSheet(
            QStringLiteral("QPushButton { color: #1a3c8c; font-weight: bold; padding: 4px 10px; border: none; }"
                           "QPushButton:hover { color: #c03010; text-decoration: underline; }"));
    }
    monMenu[4]->hide(); // "Calcul automatique des points sur 100" is not offered

    // Left: the characteristic and its values; right: the points and saving.
    auto *left = new QVBoxLayout;
    left->addWidget(info[0]);
    left->addWidget(cmbCaracteristique);
    left->addSpacing(8);
    left->addWidget(info[1]);
    left->addWidget(lstChoix, 1);

    auto *pointRow = new QHBoxLayout;
    pointRow->addWidget(info[4]);
    pointRow->addWidget(m_chosenName, 1);
    pointRow->addWidget(txtValeurPoint);
    auto *right = new QVBoxLayout;
    right->addWidget(info[2]);
    right->addWidget(info[3]);
    right->addSpacing(8);
    right->addLayout(pointRow);
    right->addSpacing(16);
    right->addWidget(info[5]);
    right->addWidget(monMenu[0], 0, Qt::AlignLeft);
    right->addStretch();

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);
    auto *menu = new QHBoxLayout;
    menu->addWidget(monMenu[1]);
    menu->addWidget(monMenu[2]);
    menu->addWidget(monMenu[4]);
    menu->addStretch();
    menu->addWidget(monMenu[3]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(columns, 1);
    layout->addLayout(menu);

    // "REINITIALISER", "ANNULER" and the automatic calculation have no action.
    connect(monMenu[0], &QPushButton::clicked, this, &frmGestionPoint::enregistrer);
    connect(monMenu[3], &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, monMenu[0], monMenu[3]);
    connect(cmdCroix, &QPushButton::clicked, this, &QWidget::close);

    try {
        // If anything here throws, m_catalogRead stays false, so chooseCharacteristic below adds
        // no empty-catalogue message on top of the error already shown.
        AppliquePreferences(m_session, this);
        // A list does not read its label's text: it carries the caption above it.
        if (auto *caption = findChild<QLabel *>(QStringLiteral("lblInfo(1)")))
            lstChoix->setAccessibleName(caption->text());
        m_catalog = m_session.lists().catalog();
        m_catalogRead = true;
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    // Connected only after the catalogue is read, then called once by hand so that the list
    // matches whatever characteristic the combo already shows.
    connect(cmbCaracteristique, &QComboBox::currentIndexChanged, this, &frmGestionPoint::chooseCharacteristic);
    connect(lstChoix, &QListWidget::currentRowChanged, this, &frmGestionPoint::chooseValue);
    chooseCharacteristic(cmbCaracteristique->currentIndex());
}

void frmGestionPoint::chooseCharacteristic(int position)
{
    // Each change of characteristic drops the chosen value, so a save can never write points for a
    // value of the previous characteristic.
    txtValeurPoint->clear();
    forgetValue();
    lstChoix->clear();
    // -1 means the combo has no current item; the list is then left empty.
    if (position < 0)
        return;
    // Combo positions start at 0 and characteristics at 1, so position 0 lists the values of
    // characteristic 1.
    lstChoix->addItems(m_catalog.names(position + 1));
    if (m_catalogRead && m_catalog.isEmpty())
        m_session.prompter.information(kEmptyCatalogue);
}

void frmGestionPoint::chooseValue(int row)
{
    txtValeurPoint->clear();
    forgetValue();
    if (row < 0)
        return;
    // The entry is found by characteristic number and displayed name together; the first match
    // wins, and with no match m_currentRef stays 0 so enregistrer refuses to save.
    const int characteristic = cmbCaracteristique->currentIndex() + 1;
    const QString name = lstChoix->item(row)->text();
    for (const CharacteristicCatalog::Entry &entry : m_catalog.entries()) {
        if (entry.indexLabel == characteristic && entry.name == name) {
            m_currentRef = entry.ref;
            m_chosenName->setText(name + QStringLiteral(" :"));
            txtValeurPoint->setText(pointsText(entry.points));
            return;
        }
    }
}

void frmGestionPoint::forgetValue()
{
    m_currentRef = 0;
    m_chosenName->clear();
}

void frmGestionPoint::enregistrer()
{
    // Checked before the text is parsed, so without a chosen value no points are read or written.
    if (m_currentRef == 0) {
        m_session.prompter.information(kNothingChosen);
        return;
    }
    const std::optional<double> points = readPoints(txtValeurPoint->text());
    if (!points) {
        m_session.prompter.information(kBadPoints);
        // The rejected text is selected so that typing replaces it at once.
        txtValeurPoint->setFocus();
        txtValeurPoint->selectAll();
        return;
    }
    try {
        // Points are written against the value's reference; on failure the message is shown and
        // the box keeps what the user typed.
        m_session.lists().setPoints(m_currentRef, *points);
        // Choosing the value again shows what was stored.
        m_catalog = m_session.lists().catalog();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // Shows the value back in its canonical form, so " 7,50" becomes "7.5".
    txtValeurPoint->setText(pointsText(*points));
    m_session.prompter.information(QStringLiteral("Valeur enregistrée"));
}

void frmGestionPoint::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Only an accepted close restarts the timer, and only when the session has a navigator.
    if (event->isAccepted() && m_session.navigator)
        m_session.navigator->restartPanelTimer();
}
