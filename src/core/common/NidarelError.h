#pragma once

#include <QString>
#include <stdexcept>

// A database or file failure, carrying the French description a screen shows.
class NidarelError : public std::runtime_error
{
public:
    explicit NidarelError(const QString &description, const QString &detail = QString())
        : std::runtime_error(description.toStdString()), m_description(description), m_detail(detail)
    {}
    const QString &description() const { return m_description; }
    // The database engine's own words, when the failure came from it (the description ends with them).
    const QString &detail() const { return m_detail; }

private:
    QString m_description;
    QString m_detail;
};
