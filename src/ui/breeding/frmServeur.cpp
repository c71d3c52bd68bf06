/*
 * Collects a PostgreSQL address, checks it by listing the server's breedings, and remembers it.
 * The constructor fills the fields from the session's current server, or else from the Serveur
 * settings group. connectToServer builds a ServerAddress from the fields, validates the port and
 * calls ServerBreedings::listAt. A refusal asking for a password brings in askPassword, which
 * shows the password row and may fill it from the desktop keyring and retry. On success, remember
 * writes the address to the settings and, if asked, the password to the keyring, and the dialog is
 * accepted.
 */
#include "ui/breeding/frmServeur.h"

#include "core/common/NidarelError.h"
#include "ui/breeding/Keyring.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Section and group names shared by the reads in the constructor and the writes in remember.
const QString kNidarel = QStringLiteral("Nidarel");
const QString kServer = QStringLiteral("Serveur");
} // namespace

frmServeur::frmServeur(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmServeur"));
    setWindowTitle(QStringLiteral("Serveur PostgreSQL"));
    setModal(true);

    auto *intro = new QLabel(QStringLiteral("Les élevages peuvent être gardés sur un serveur PostgreSQL, ouverts "
                                            "par plusieurs postes à la fois. Ce qui est laissé vide est pris du "
                                            "service, des variables PGHOST, PGPORT… et du fichier ~/.pgpass."),
                             this);
    intro->setWordWrap(true);
    const auto box = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    txtService = box("txtService");
    txtHote = box("txtHote");
    txtPort = box("txtPort");
    txtBase = box("txtBase");
    txtUtilisateur = box("txtUtilisateur");
    chkTLS = new QCheckBox(QStringLiteral("Connexion chiffrée obligatoire (TLS)"), this);
    chkTLS->setObjectName(QStringLiteral("chkTLS"));
    lblMotDePasse = new QLabel(QStringLiteral("Mot de passe :"), this);
    txtMotDePasse = box("txtMotDePasse");
    txtMotDePasse->setEchoMode(QLineEdit::Password);
    chkSouvenir = new QCheckBox(QStringLiteral("Se souvenir du mot de passe"), this);
    chkSouvenir->setObjectName(QStringLiteral("chkSouvenir"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Service (pg_service.conf) :"), txtService);
    form->addRow(QStringLiteral("Serveur (nom ou adresse) :"), txtHote);
    form->addRow(QStringLiteral("Port :"), txtPort);
    form->addRow(QStringLiteral("Base de données :"), txtBase);
    form->addRow(QStringLiteral("Utilisateur :"), txtUtilisateur);
    form->addRow(QString(), chkTLS);
    form->addRow(lblMotDePasse, txtMotDePasse);
    form->addRow(QString(), chkSouvenir);
    // The password row stays hidden until a server asks for a password.
    for (QWidget *w : {static_cast<QWidget *>(lblMotDePasse), static_cast<QWidget *>(txtMotDePasse),
                       static_cast<QWidget *>(chkSouvenir)})
        w->setVisible(false);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    cmdFichiers = buttons->addButton(QStringLiteral("Fichiers de cet ordinateur"), QDialogButtonBox::ActionRole);
    cmdFichiers->setObjectName(QStringLiteral("cmdFichiers"));
    cmdFichiers->setAutoDefault(false);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmServeur::connectToServer);
    // Accepting here sets only m_filesChosen; the address, password and breedings are not filled.
    connect(cmdFichiers, &QPushButton::clicked, this, [this] {
        m_filesChosen = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(480);

    // The server in use, else the one of last time.
    const std::optional<ServerAddress> current = session.server;
    const auto remembered = [&](const char *key) {
        return session.settings.read(kNidarel, kServer, QLatin1String(key));
    };
    txtService->setText(current ? current->service : remembered("service"));
    txtHote->setText(current ? current->host : remembered("hote"));
    // toInt of an empty or non-numeric setting gives 0, which leaves the port box empty.
    const int port = current ? current->port : remembered("port").toInt();
    txtPort->setText(port > 0 ? QString::number(port) : QString());
    txtBase->setText(current ? current->database : remembered("base"));
    txtUtilisateur->setText(current ? current->user : remembered("utilisateur"));
    // The TLS setting counts as on only when stored as "oui", as remember writes it.
    chkTLS->setChecked(current ? current->requireTls : remembered("tls") == u"oui");
}

void frmServeur::offerFiles(bool offered)
{
    cmdFichiers->setVisible(offered);
}

QString frmServeur::keyringKey() const
{
    // The keyring entry is named after m_address as described(), so it follows the address last
    // tried.
    return m_address.described();
}

void frmServeur::connectToServer()
{
    ServerAddress address;
    address.service = txtService->text().trimmed();
    address.host = txtHote->text().trimmed();
    address.database = txtBase->text().trimmed();
    address.user = txtUtilisateur->text().trimmed();
    address.requireTls = chkTLS->isChecked();
    const QString port = txtPort->text().trimmed();
    // An empty box leaves the port unset. Otherwise "abc" fails toInt, and "0" or "70000" fall
    // outside 1 to 65535; each of these keeps the dialog open on the port box.
    if (!port.isEmpty()) {
        bool number = false;
        address.port = port.toInt(&number);
        if (!number || address.port < 1 || address.port > 65535) {
            m_session.prompter.information(QStringLiteral("Le port doit être un nombre de 1 à 65535, ou rester vide "
                                                          "pour le port habituel (5432)."));
            txtPort->setFocus();
            return;
        }
    }
    // A password typed for another server is not sent to this one.
    if (m_passwordAsked && address != m_address) {
        m_passwordAsked = false;
        txtMotDePasse->clear();
        for (QWidget *w : {static_cast<QWidget *>(lblMotDePasse), static_cast<QWidget *>(txtMotDePasse),
                           static_cast<QWidget *>(chkSouvenir)})
            w->setVisible(false);
    }
    // m_address is updated before the listing, even if the listing fails, so keyringKey() in
    // askPassword names this address.
    m_address = address;
    const QString password = m_passwordAsked ? txtMotDePasse->text() : QString();
    // Once the row is shown, an empty password is not sent at all.
    if (m_passwordAsked && password.isEmpty()) {
        m_session.prompter.information(QStringLiteral("Le serveur demande un mot de passe : tapez-le, puis « OK »."));
        txtMotDePasse->setFocus();
        return;
    }
    // The wait cursor is restored on both the error path and the success path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_breedings = ServerBreedings::listAt(address, password);
    } catch (const NidarelError &error) {
        QApplication::restoreOverrideCursor();
        // Only the first password refusal opens the password row; once it is shown, a refusal is
        // reported like any other error.
        if (ServerBreedings::refusalOf(error.detail()) == ServerBreedings::Refusal::PasswordNeeded &&
            !m_passwordAsked) {
            askPassword();
            return;
        }
        m_session.prompter.information(error.description());
        return;
    }
    QApplication::restoreOverrideCursor();
    // The password is kept only after the server accepted it; it stays empty when none was asked.
    m_password = password;
    remember();
    accept();
}

void frmServeur::askPassword()
{
    // Set before the retry below, so a refused kept password is reported instead of being asked
    // for again.
    m_passwordAsked = true;
    for (QWidget *w : {static_cast<QWidget *>(lblMotDePasse), static_cast<QWidget *>(txtMotDePasse)})
        w->setVisible(true);
    txtMotDePasse->setFocus();
    // The keyring is read once per window. A later call, after the address changed, only restores
    // the checkbox and does not look up the new address's password.
    if (m_keyringRead) {
        chkSouvenir->setVisible(m_keyringAvailable);
        return;
    }
    m_keyringRead = true;
    const Keyring::Reading kept = Keyring::read(keyringKey());
    m_keyringAvailable = kept.available;
    chkSouvenir->setVisible(kept.available);
    if (!kept.available) {
        m_session.prompter.information(QStringLiteral("Le trousseau de clés du bureau n'est pas disponible : le mot de "
                                                      "passe du serveur ne peut pas y être gardé, tapez-le."));
        return;
    }
    // With nothing kept, the empty box waits for the breeder.
    if (!kept.password.isEmpty()) {
        // The password kept last time: tried at once, asked only if the server refuses it.
        txtMotDePasse->setText(kept.password);
        chkSouvenir->setChecked(true);
        // This re-enters connectToServer with the row already shown, so the kept password is sent.
        // If it is refused, the message shows and the kept text stays in the box.
        connectToServer();
    }
}

void frmServeur::remember()
{
    const auto keep = [this](const char *key, const QString &value) {
        m_session.settings.write(kNidarel, kServer, QLatin1String(key), value);
    };
    keep("service", m_address.service);
    keep("hote", m_address.host);
    // A port of 0 or less is stored as empty, matching how the constructor reads it back.
    keep("port", m_address.port > 0 ? QString::number(m_address.port) : QString());
    keep("base", m_address.database);
    keep("utilisateur", m_address.user);
    keep("tls", m_address.requireTls ? QStringLiteral("oui") : QStringLiteral("non"));
    // The keyring is written only when it is available, the box is ticked and the password is not
    // empty. A failed write is reported, but the connection still succeeds.
    if (m_keyringAvailable && chkSouvenir->isChecked() && !m_password.isEmpty() &&
        !Keyring::write(keyringKey(), m_password))
        m_session.prompter.information(QStringLiteral("Le mot de passe n'a pas pu être gardé dans le trousseau de clés "
                                                      "du bureau : il sera demandé la prochaine fois."));
}
