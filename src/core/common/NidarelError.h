#pragma once

#include <QString>
#include <stdexcept>

// A database or file failure, carrying the French description a screen shows.
class NidarelError : public std::runtime_error
{
public:
    explicit NidarelError(const QString &description)
        : std::runtime_error(description.toStdString()), m_description(description)
    {}
    const QString &description() const { return m_description; }

private:
    QString m_description;
};
