#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>

class BreedingDatabase;
class BreedingEvents;

// Carries a server breeding's events between the workstations that have it open: each event
// emitted here is sent to the others (PostgreSQL NOTIFY on the breeding's channel), and what they
// send is emitted here, so screens refresh as for a local write. A notification sent inside a
// transaction reaches the others at its commit only, never for a write rolled back.
class ServerEvents : public QObject
{
    Q_OBJECT
public:
    explicit ServerEvents(BreedingEvents &events);
    ~ServerEvents() override;
    ServerEvents(const ServerEvents &) = delete;
    ServerEvents &operator=(const ServerEvents &) = delete;

    // Starts listening and sending for the open breeding; a breeding file has no one to tell, so
    // nothing is done for it. Raises NidarelError when the server refuses.
    void bind(const BreedingDatabase &database);
    // Stops, before the breeding's connection closes.
    void unbind();
    bool isBound() const { return !m_connection.isEmpty(); }
    // Emits every kind of event once, here only, after the current handler returns: what the
    // other workstations announced while the connection was away is lost, so every screen reads
    // its data again.
    void catchUp();

    // The channel of a breeding's schema: plain ASCII whatever the schema's name holds (the
    // driver reads channel names as Latin-1) and within PostgreSQL's 63 bytes.
    static QString channelOf(const QString &schema);

private:
    void send(const char *kind);
    void received(const QString &payload);
    // Emits one signal here without sending it on.
    void relay(void (BreedingEvents::*signal)());

    BreedingEvents &m_events;
    QString m_connection;
    QString m_channel;
    QList<QMetaObject::Connection> m_links;
    bool m_relaying = false; // emitting what another workstation sent: not sent back
};
