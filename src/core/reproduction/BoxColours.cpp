/*
 * Converts box colours between QColor and the stored 24-bit decimal value, with red in the low
 * byte, and keeps them as keys of one settings section through SettingsStore.
 */
#include "core/reproduction/BoxColours.h"

#include "core/settings/SettingsStore.h"

QColor BoxColours::fromValue(qint64 value)
{
    // Example: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

qint64 BoxColours::toValue(const QColor &colour)
{
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

QColor BoxColours::fromStored(const QString &stored)
{
    bool ok = false;
    const qint64 value = stored.trimmed().toLongLong(&ok);
    // Values that are not numbers, that are negative or that are above 0xFFFFFF fall back to the
    // default colour instead of failing.
    if (!ok || value < 0 || value > 0xFFFFFF)
        return defaultColour();
    return fromValue(value);
}

QHash<int, QColor> BoxColours::read() const
{
    QHash<int, QColor> colours;
    const QHash<QString, QString> values = m_settings.section(Application, m_section);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        bool ok = false;
        const int box = it.key().toInt(&ok);
        // Keys that are not integers are skipped, so stray entries in the section never reach the
        // hash.
        if (ok)
            colours.insert(box, fromStored(it.value()));
    }
    return colours;
}

void BoxColours::set(int box, const QColor &colour)
{
    m_settings.write(Application, m_section, QString::number(box), QString::number(toValue(colour)));
}

void BoxColours::reset(int box)
{
    m_settings.remove(Application, m_section, QString::number(box));
}

void BoxColours::clear()
{
    m_settings.remove(Application, m_section);
}
