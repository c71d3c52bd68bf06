/*
 * Shows an ImportReport's text read-only in a fixed-width, unwrapped box and saves it on demand.
 * The text is taken once at construction into m_text. enregistrer therefore writes exactly what is
 * on screen, as UTF-8, to a file named through the session's prompter.
 */
#include "ui/breeding/frmRapportImportation.h"

#include "core/common/NidarelError.h"
#include "core/printing/CsvExport.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRapportImportation::frmRapportImportation(Session &session, const ImportReport &report, const QString &savedAs,
                                             QWidget *parent)
    : QDialog(parent), m_session(session), m_text(report.text()), m_savedAs(savedAs)
{
    setObjectName(QStringLiteral("frmRapportImportation"));
    setWindowTitle(QStringLiteral("Rapport d'importation"));
    setAccessibleName(windowTitle());

    auto *title = ScreenParts::title(this, QStringLiteral("Rapport d'importation"), 3);
    auto *text = new QPlainTextEdit(m_text, this);
    text->setObjectName(QStringLiteral("txtRapport"));
    text->setAccessibleName(QStringLiteral("Rapport d'importation"));
    text->setReadOnly(true);
    // Read-only but selectable, so parts of the report can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The counts per table are set out in columns.
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // No wrapping keeps each row of the columns on one line; long lines scroll sideways.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *save = new QPushButton(QStringLiteral("Enregistrer le rapport…"), this);
    save->setObjectName(QStringLiteral("cmdEnregistrer"));
    save->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("cmdFermer"));
    // Fermer is default and also gets the focus, so Enter closes the report.
    close->setDefault(true);
    connect(save, &QPushButton::clicked, this, &frmRapportImportation::enregistrer);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new HelpButton(QStringLiteral("frmRapportImportation"), this));
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    resize(760, 520);
    close->setFocus();
}

void frmRapportImportation::enregistrer()
{
    QString file = m_session.prompter.saveFileName(QStringLiteral("Enregistrer le rapport d'importation"),
                                                   QStringLiteral("Fichier texte (*.txt)"), m_savedAs);
    // An empty name ends here with nothing written.
    if (file.isEmpty())
        return;
    // The extension is added unless already present in any case: "rapport" becomes "rapport.txt",
    // while "Rapport.TXT" stays as it is.
    if (!file.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        file += QStringLiteral(".txt");
    try {
        CsvExport::save(file, m_text.toUtf8());
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}
