#pragma once

#include "core/shows/ShowResult.h"

#include <QList>
#include <QSqlDatabase>
#include <optional>

class BreedingEvents;

// Show results (ResultatExpositions) and the prizes' point equivalences. Every write is
// announced as showsChanged. A write that ShowResultRule refuses raises RuleRefusal with its
// reason and writes nothing.
class ShowResultStore
{
public:
    explicit ShowResultStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events)
    {}

    // The results of a record, in the order entered.
    QList<ShowResult> resultsOf(qint64 refFiche) const;
    std::optional<ShowResult> result(qint64 refResultat) const;
    // Refused unless the result's record exists.
    qint64 add(const ShowResult &result);
    // Changes meeting type, exhibition, prize and points (none: stored without points); the
    // comment only when given. Refused in the change screen's words.
    void update(qint64 refResultat, const QString &championat, const QString &exposition, const QString &prix,
                const std::optional<double> &points, const std::optional<QString> &commentaires);
    void remove(qint64 refResultat);

    // The point equivalences of every prize of that name, in table order.
    QList<double> prizePoints(const QString &prize) const;

private:
    void announce() const;
    bool recordExists(qint64 refFiche) const;

    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
