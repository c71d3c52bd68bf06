#pragma once

#include <QColor>
#include <QHash>
#include <QString>

class SettingsStore;

// The colours the breeder gives box numbers in the breeding book, kept per aviary and year
// under the application "CouleurNidarel": section type + breed + aviary + year, key the
// box number, value the colour in decimal with red in the low byte.
class BoxColours
{
public:
    static inline const QString Application = QStringLiteral("CouleurNidarel");
    // &H00800000&
    static constexpr qint64 DefaultValue = 8388608;

    BoxColours(SettingsStore &settings, QString section) : m_settings(settings), m_section(std::move(section)) {}

    static QString section(const QString &type, const QString &breed, const QString &aviary, const QString &year)
    {
        return type + breed + aviary + year;
    }
    static QColor defaultColour() { return fromValue(DefaultValue); }
    // A stored value as a colour; anything that is not a 24-bit number gives the default.
    static QColor fromStored(const QString &stored);
    static QColor fromValue(qint64 value);
    static qint64 toValue(const QColor &colour);

    // Every saved colour of the section, read at once, by box number.
    QHash<int, QColor> read() const;
    void set(int box, const QColor &colour);
    void reset(int box);
    // Forgets every colour of the section.
    void clear();

private:
    SettingsStore &m_settings;
    QString m_section;
};
