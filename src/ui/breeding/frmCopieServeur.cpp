/*
 * Shows the progress of a breeding copy. run shows the window, lets the given work drive the owned
 * BreedingCopy, then hides the window and returns the work's verdict. Each progressed signal of
 * the copy updates the table label and the bar and adds to the rows counted per table; copied()
 * turns those counts into a summary written in French. "Annuler" asks the copy to cancel, and that
 * click is handled because progressed turns the event loop.
 */
#include "ui/breeding/frmCopieServeur.h"

#include "ui/common/ScreenParts.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmCopieServeur::frmCopieServeur(const QString &what, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCopieServeur"));
    setWindowTitle(QStringLiteral("Copie de l'élevage"));
    setModal(true);
    setMinimumWidth(420);
    auto *caption = new QLabel(what, this);
    caption->setWordWrap(true);
    lblTable = new QLabel(QStringLiteral("Préparation de la copie…"), this);
    lblTable->setObjectName(QStringLiteral("lblTable"));
    ScreenParts::readAsValue(lblTable, QStringLiteral("Table en cours de copie"));
    barCopie = new QProgressBar(this);
    barCopie->setObjectName(QStringLiteral("barCopie"));
    barCopie->setAccessibleName(QStringLiteral("Avancement de la copie"));
    // The bar counts in thousandths of the rows announced.
    barCopie->setRange(0, 1000);
    barCopie->setValue(0);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"), this);
    cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_copy.cancel(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(lblTable);
    layout->addWidget(barCopie);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(&m_copy, &BreedingCopy::progressed, this, &frmCopieServeur::progressed);
}

Verdict frmCopieServeur::run(const std::function<Verdict(BreedingCopy &)> &work)
{
    // Counts are reset, so each run summarises only its own copy.
    m_tables.clear();
    m_done = 0;
    show();
    // Lets the window be drawn before the work holds the thread.
    QApplication::processEvents();
    const Verdict verdict = work(m_copy);
    hide();
    return verdict;
}

void frmCopieServeur::progressed(const QString &table, qint64 rowsDone, qint64 rowsInAll)
{
    // rowsDone is the running total for the whole copy, so each table's share is the difference
    // since the last call: (Identites, 4), (Identites, 10), (Couples, 12) gives Identites 10 and
    // Couples 2, with 12 rows in all.
    if (m_tables.isEmpty() || m_tables.last().first != table)
        m_tables.append({table, 0});
    m_tables.last().second += rowsDone - m_done;
    m_done = rowsDone;
    lblTable->setText(table);
    // With no row announced, the bar is shown full.
    barCopie->setValue(rowsInAll > 0 ? int(rowsDone * 1000 / rowsInAll) : 1000);
    // "Annuler" can be pressed between two groups of rows.
    QApplication::processEvents();
}

QString frmCopieServeur::copied() const
{
    const QLocale french(QLocale::French, QLocale::France);
    QStringList tables;
    for (const auto &[table, rows] : m_tables)
        if (rows > 0)
            tables << QStringLiteral("%1 : %2").arg(table, french.toString(rows));
    // The French locale groups the digits; "ligne" is kept for 0 or 1 row, and tables that copied
    // no row are left out of the list.
    QString text = french.toString(m_done) + (m_done > 1 ? QStringLiteral(" lignes") : QStringLiteral(" ligne"));
    if (!tables.isEmpty())
        text += QStringLiteral(" (") + tables.join(QStringLiteral(", ")) + u')';
    return text;
}
