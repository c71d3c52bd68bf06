/*
 * Carries BreedingEvents signals between workstations through PostgreSQL LISTEN/NOTIFY. bind
 * subscribes the breeding's connection to a channel derived from its schema, and connects each
 * kind's signal to send, which notifies with the kind's name. Notifications from other sessions
 * arrive through received and are re-emitted by relay. m_relaying stops a relayed signal from
 * being sent out again. unbind drops the subscription and every connection; bind calls it first,
 * so binding again is allowed.
 */
#include "core/breeding/ServerEvents.h"

#include "core/breeding/BreedingDatabase.h"
#include "core/common/BreedingEvents.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>

namespace {

struct Kind
{
    const char *name; // what travels as the notification's payload
    void (BreedingEvents::*signal)();
};

// Both directions use this one table: the name sent for a signal is the name matched on receipt. A
// kind listed here therefore travels both ways.
constexpr Kind kKinds[] = {
    {"recordsChanged", &BreedingEvents::recordsChanged}, {"couplesChanged", &BreedingEvents::couplesChanged},
    {"layingsChanged", &BreedingEvents::layingsChanged}, {"careChanged", &BreedingEvents::careChanged},
    {"showsChanged", &BreedingEvents::showsChanged},     {"listsChanged", &BreedingEvents::listsChanged},
    {"searchesChanged", &BreedingEvents::searchesChanged},
};

} // namespace

ServerEvents::ServerEvents(BreedingEvents &events) : m_events(events) {}

ServerEvents::~ServerEvents()
{
    unbind();
}

QString ServerEvents::channelOf(const QString &schema)
{
    // The MD5 digest in hex is 32 characters, so every channel is 40 ASCII bytes, whatever the
    // schema's name holds.
    return QStringLiteral("nidarel_") +
           QString::fromLatin1(QCryptographicHash::hash(schema.toUtf8(), QCryptographicHash::Md5).toHex());
}

void ServerEvents::bind(const BreedingDatabase &database)
{
    unbind();
    if (!database.isOnServer())
        return;
    const QSqlDatabase db = database.db();
    const QString channel = channelOf(database.serverBreeding());
    // On refusal nothing has been recorded yet, and unbind has already cleared the state, so
    // isBound stays false.
    if (!db.driver()->subscribeToNotification(channel))
        throw NidarelError(QStringLiteral("Le serveur refuse d'annoncer les changements des autres postes : %1")
                               .arg(db.driver()->lastError().text()));
    m_connection = db.connectionName();
    m_channel = channel;
    // Only notifications on this channel are taken, so other subscriptions on the same driver are
    // ignored.
    m_links << connect(db.driver(), &QSqlDriver::notification, this,
                       [this](const QString &name, QSqlDriver::NotificationSource source, const QVariant &payload) {
                           // Our own notifications come back too: their events were emitted here already.
                           if (name == m_channel && source == QSqlDriver::OtherSource)
                               received(payload.toString());
                       });
    for (const Kind &kind : kKinds)
        m_links << connect(&m_events, kind.signal, this, [this, name = kind.name] { send(name); });
}

void ServerEvents::unbind()
{
    for (const QMetaObject::Connection &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    // The connection may already be removed or closed. The unsubscribe is then skipped, and
    // database(..., false) does not reopen the connection.
    if (QSqlDatabase::contains(m_connection)) {
        const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen() && db.driver()->subscribedToNotifications().contains(m_channel))
            db.driver()->unsubscribeFromNotification(m_channel);
    }
    m_connection.clear();
    m_channel.clear();
}

void ServerEvents::send(const char *kind)
{
    // Without this check, a signal emitted by relay would be sent back to the workstation it came
    // from.
    if (m_relaying)
        return;
    // On the writer's own connection, so that inside a transaction it goes out with the commit.
    Sql::run(QSqlDatabase::database(m_connection, false), QStringLiteral("SELECT pg_notify(?, ?)"),
             {m_channel, QString::fromLatin1(kind)});
}

void ServerEvents::received(const QString &payload)
{
    for (const Kind &kind : kKinds)
        if (payload == QLatin1String(kind.name)) {
            relay(kind.signal);
            return;
        }
    // A kind this version does not know (a later one's): nothing here shows it.
}

void ServerEvents::relay(void (BreedingEvents::*signal)())
{
    m_relaying = true;
    // The guard clears the flag even when a connected slot throws.
    const auto relayed = qScopeGuard([this] { m_relaying = false; });
    emit(m_events.*signal)();
}

void ServerEvents::catchUp()
{
    // Queued so the emissions come after the current handler returns. Each goes through relay, so
    // nothing is notified to the other workstations.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (const Kind &kind : kKinds)
                relay(kind.signal);
        },
        Qt::QueuedConnection);
}
