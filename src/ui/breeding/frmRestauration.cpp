/*
 * Lists the open breeding's backups and returns the one the breeder picks. The constructor calls
 * Backups::list once for the session's type and breed, and Backups::labels names each entry in the
 * same order. A three-column grid is filled row for row from them, so a grid row index is also an
 * index into m_entries and m_labels. restaurer, from the button or a double-click, only checks and
 * confirms the choice and stores it in m_chosen. Replacing the data is left to whoever reads
 * chosen() after acceptance.
 */
#include "ui/breeding/frmRestauration.h"

#include "core/common/NidarelError.h"
#include "core/common/TextTableModel.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmRestauration::frmRestauration(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmRestauration"));
    setWindowTitle(QStringLiteral("Restaurer une sauvegarde"));
    setAccessibleName(windowTitle());

    auto *title = ScreenParts::title(this, QStringLiteral("Restaurer une sauvegarde"), 4);
    auto *info = new QLabel(QStringLiteral("Sauvegardes de l'élevage de ") + session.type +
                                QStringLiteral(" pour la race ") + session.breed +
                                QStringLiteral(", de la plus récente à la plus ancienne :"),
                            this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setAccessibleName(info->text());
    info->setWordWrap(true);

    m_model = new TextTableModel(
        {QStringLiteral("Date de la sauvegarde"), QStringLiteral("Fiches"), QStringLiteral("État")}, this);
    // A failed listing is shown and the window opens empty: the no-backup message shows and
    // Restaurer is disabled.
    try {
        m_entries = Backups::list(Backups::folder(session.type, session.breed));
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
    m_labels = Backups::labels(m_entries);
    QList<QVariantList> rows;
    // A sound entry shows its record count and "Bonne"; a damaged one leaves the count blank and
    // shows its problem in the État column.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Backups::Entry &entry = m_entries.at(i);
        rows << QVariantList{m_labels.at(i), entry.sound() ? QVariant(entry.records) : QVariant(),
                             entry.sound() ? QStringLiteral("Bonne") : entry.problem};
    }
    m_model->setRows(rows);

    m_grid = ScreenParts::grid(QStringLiteral("grdSauvegardes"), m_model, this);
    m_grid->setAccessibleName(QStringLiteral("Sauvegardes"));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // The first row is selected so Restaurer works at once; with no rows nothing is selected.
    if (!m_entries.isEmpty())
        m_grid->selectRow(0);

    auto *none = new QLabel(QStringLiteral("Aucune sauvegarde n'a encore été faite pour cet élevage."), this);
    none->setObjectName(QStringLiteral("lblAucune"));
    none->setAccessibleName(none->text());
    none->setVisible(m_entries.isEmpty());

    auto *restore = new QPushButton(QStringLiteral("Restaurer"), this);
    restore->setObjectName(QStringLiteral("cmdRestaurer"));
    restore->setAccessibleName(restore->text());
    restore->setEnabled(!m_entries.isEmpty());
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("cmdFermer"));
    close->setAccessibleName(close->text());
    close->setAutoDefault(false);
    connect(restore, &QPushButton::clicked, this, &frmRestauration::restaurer);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click runs the same checks and confirmation as the button.
    connect(m_grid, &QTableView::doubleClicked, this, &frmRestauration::restaurer);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(restore);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addWidget(m_grid, 1);
    layout->addWidget(none);
    layout->addLayout(buttons);
    resize(520, 360);
}

void frmRestauration::restaurer()
{
    const QModelIndexList selected = m_grid->selectionModel()->selectedRows();
    // With nothing selected, Restaurer only asks for a choice.
    if (selected.isEmpty()) {
        m_session.prompter.information(QStringLiteral("Choisissez d'abord la sauvegarde à restaurer."));
        return;
    }
    // selectedRows may hold several rows; the first one is used.
    const Backups::Entry &entry = m_entries.at(selected.first().row());
    const QString &when = m_labels.at(selected.first().row());
    // A damaged copy is refused before any question, named by its label in the message.
    if (!entry.sound()) {
        m_session.prompter.information(QStringLiteral("La sauvegarde du ") + when +
                                       QStringLiteral(" est endommagée : elle ne peut pas être restaurée."));
        return;
    }
    // Declining the confirmation leaves the dialog open with nothing chosen.
    if (!m_session.prompter.question(
            QStringLiteral("Remplacer les données de votre élevage par la sauvegarde du ") + when +
                QStringLiteral(" (%1 fiches) ? Les données actuelles seront gardées comme une sauvegarde de plus.")
                    .arg(entry.records),
            QStringLiteral("Restaurer une sauvegarde")))
        return;
    // The entry is copied, so chosen() does not depend on m_entries afterwards.
    m_chosen = entry;
    accept();
}
