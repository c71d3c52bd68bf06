/*
 * Reads and writes a breed's two fixed-size preference files: a 400-byte record of labels and
 * characteristic names, and an 18-byte chart of nine slots. PreferenceRecord and ChartRecord hold
 * the raw bytes and convert one field at a time, so fields that are not touched keep their bytes
 * when the record is written back. PreferenceFiles::load comes first. It renames any damaged file
 * aside, recreates missing files from the defaults, and builds the labels and a French repair
 * notice. readRecord and readChart throw NidarelError when a file cannot be opened or holds too
 * few bytes, and writes go through QSaveFile.
 */
#include "core/settings/PreferenceFiles.h"

#include "core/common/NidarelError.h"
#include "core/common/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

// ---- PreferenceRecord ----

PreferenceRecord::PreferenceRecord() : m_bytes(Size, '\0') {}

PreferenceRecord PreferenceRecord::fromBytes(const QByteArray &bytes)
{
    PreferenceRecord record;
    // Longer input is cut and shorter input is padded with zero bytes, so m_bytes is always Size
    // long and a short buffer reads as never-written fields.
    record.m_bytes = bytes.left(Size);
    record.m_bytes.append(QByteArray(Size - record.m_bytes.size(), '\0'));
    return record;
}

QString defaultCharacteristicName(int n)
{
    static const char16_t *const names[13] = {
        u"Type-Forme", u"Tête",     u"Oeil",  u"Dessous", u"Bavette", u"Croupion", u"Ailes",
        u"Couleur",    u"Maillage", u"Barre", u"Manteau", u"Santé",   u"Divers",
    };
    // n counts from 1; any value outside 1..13 gives an empty name.
    return n >= 1 && n <= 13 ? QString::fromUtf16(names[n - 1]) : QString();
}

PreferenceRecord PreferenceRecord::defaults()
{
    PreferenceRecord record;
    // A default UserLabels supplies the five renamable words, so a new file holds the same words
    // the program uses when it has no file.
    const UserLabels labels;
    record.setField(RingNumber, labels.ringNumber);
    record.setField(Laying, labels.laying);
    record.setField(Strain, labels.strain);
    for (int n = 1; n <= 13; ++n)
        record.setCharacteristicName(n, defaultCharacteristicName(n));
    record.setField(Box, QStringLiteral("Case"));
    record.setField(Aviary, labels.aviary);
    record.setField(Hatching, labels.hatching);
    return record;
}

QString PreferenceRecord::field(int index) const
{
    // index selects bytes index*20 to index*20+19; for example Aviary (18) reads bytes 360 to 379.
    return Windows1252::decode(m_bytes.mid(index * FieldWidth, FieldWidth));
}

QString PreferenceRecord::trimmedField(int index) const
{
    QString text = field(index);
    int end = text.size();
    // Both blanks and NULs are stripped, so a padded field and a never-written one both end at
    // their last real character, and a field of only zero bytes gives an empty text.
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == QChar(0)))
        --end;
    return text.left(end);
}

void PreferenceRecord::setField(int index, const QString &text)
{
    // The text is cut to 20 characters before encoding and then padded with blanks, so a name such
    // as Case is followed by 16 blanks.
    QByteArray bytes = Windows1252::encode(text.left(FieldWidth));
    bytes.append(QByteArray(FieldWidth - bytes.size(), ' '));
    m_bytes.replace(index * FieldWidth, FieldWidth, bytes);
}

void PreferenceRecord::clearField(int index)
{
    m_bytes.replace(index * FieldWidth, FieldWidth, QByteArray(FieldWidth, '\0'));
}

bool PreferenceRecord::isSound() const
{
    for (int index = 0; index < FieldCount; ++index)
        for (const QChar c : trimmedField(index))
            if (c.category() == QChar::Other_Control)
                return false;
    return true;
}

UserLabels PreferenceRecord::labels() const
{
    UserLabels labels;
    labels.ringNumber = trimmedField(RingNumber);
    labels.laying = trimmedField(Laying);
    labels.strain = trimmedField(Strain);
    labels.hatching = trimmedField(Hatching);
    labels.aviary = trimmedField(Aviary);
    return labels;
}

// ---- ChartRecord ----

ChartRecord::ChartRecord() : m_bytes("1 2 3 4 5 6 7 8 9 ") {}

ChartRecord ChartRecord::fromBytes(const QByteArray &bytes)
{
    ChartRecord record;
    record.m_bytes = bytes.left(Size);
    record.m_bytes.append(QByteArray(Size - record.m_bytes.size(), '\0'));
    return record;
}

int ChartRecord::slot(int j) const
{
    const QByteArray text = m_bytes.mid((j - 1) * 2, 2);
    int value = 0;
    int i = 0;
    // Slot j occupies bytes 2j-2 and 2j-1. Leading blanks are skipped and digits are read up to
    // the first non-digit, so "1 " gives 1, "12" gives 12 and "  " gives 0.
    while (i < text.size() && text[i] == ' ')
        ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

void ChartRecord::setSlot(int j, int characteristic)
{
    // A number of more than two digits keeps its first two; a one-digit number is blank-padded, so
    // 7 is stored as "7 " and reads back as 7.
    QByteArray text = QByteArray::number(characteristic).left(2);
    text.append(QByteArray(2 - text.size(), ' '));
    m_bytes.replace((j - 1) * 2, 2, text);
}

// ---- PreferenceFiles ----

namespace {

QByteArray readExactly(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw NidarelError(QStringLiteral("Impossible de lire le fichier de préférences %1 : %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.read(size);
    // A short read from a truncated file throws here instead of being padded, unlike fromBytes.
    if (bytes.size() != size)
        throw NidarelError(
            QStringLiteral("Le fichier de préférences %1 est incomplet.").arg(QDir::toNativeSeparators(path)));
    return bytes;
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw NidarelError(QStringLiteral("Impossible d'écrire le fichier de préférences %1 : %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// A preference record holding a control byte inside a name was not written by the program.
bool soundRecord(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened counts as unsound, so setAsideIfDamaged tries to rename it.
    return file.open(QIODevice::ReadOnly) && PreferenceRecord::fromBytes(file.readAll()).isSound();
}

// A file of the wrong size, or whose content fails isSound, is kept aside rather than read as
// if it were right. An earlier copy is never overwritten: the next one is numbered. Returns
// the copy's file name, or an empty text when the file is sound.
QString setAsideIfDamaged(const QString &path, qint64 expectedSize, bool (*isSound)(const QString &) = nullptr)
{
    const QFileInfo info(path);
    // A missing file is not damaged, since load creates it afterwards. The content check runs only
    // when the size is right and a checker was given.
    if (!info.exists() || (info.size() == expectedSize && (!isSound || isSound(path))))
        return QString();
    QString aside = path + QStringLiteral(".endommage");
    // Example: when name.endommage already exists, the copy becomes name.endommage2, then
    // name.endommage3 on the next damage.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".endommage%1").arg(n);
    if (!QFile::rename(path, aside))
        throw NidarelError(QStringLiteral("Le fichier de préférences %1 est endommagé et ne peut être remplacé.")
                               .arg(QDir::toNativeSeparators(path)));
    return QFileInfo(aside).fileName();
}

} // namespace

PreferenceFiles::PreferenceFiles(QString folder, QString breed) : m_folder(std::move(folder)), m_breed(std::move(breed))
{}

QString PreferenceFiles::path() const
{
    return m_folder + QLatin1Char('/') + m_breed;
}
QString PreferenceFiles::chartPath() const
{
    return path() + QStringLiteral("_Graph");
}

PreferenceFiles::LoadResult PreferenceFiles::load()
{
    if (!QDir().mkpath(m_folder))
        throw NidarelError(
            QStringLiteral("Impossible de créer le dossier %1.").arg(QDir::toNativeSeparators(m_folder)));

    LoadResult result;
    QStringList damaged;
    QStringList copies;
    // Both files are checked and set aside before anything is read, so a renamed file is missing
    // below and gets recreated.
    const QString damagedCopies[] = {setAsideIfDamaged(path(), PreferenceRecord::Size, soundRecord),
                                     setAsideIfDamaged(chartPath(), ChartRecord::Size)};
    const QString files[] = {path(), chartPath()};
    for (int i = 0; i < 2; ++i) {
        const QString &file = files[i];
        const QString &copy = damagedCopies[i];
        if (!copy.isEmpty()) {
            damaged << QFileInfo(file).fileName();
            copies << QStringLiteral("\"%1\"").arg(copy);
        }
    }

    // A file still present here has just passed the size and content checks. A missing one, never
    // created or just set aside, is replaced by the defaults.
    if (QFileInfo::exists(path())) {
        result.labels = readRecord().labels();
    } else {
        const PreferenceRecord defaults = PreferenceRecord::defaults();
        writeRecord(defaults);
        result.labels = defaults.labels();
    }
    // The chart is only created here; load does not read it.
    if (!QFileInfo::exists(chartPath()))
        writeChart(ChartRecord());

    // damaged and copies are filled in the same order, so each original name pairs with its own
    // copy in the notice. When nothing is damaged, repairNotice stays empty.
    if (damaged.size() == 1)
        result.repairNotice = QStringLiteral("Le fichier de préférences %1 était endommagé : il a été conservé sous le "
                                             "nom %2 et remplacé par les préférences d'origine.")
                                  .arg(damaged.first(), copies.first());
    else if (damaged.size() == 2)
        result.repairNotice = QStringLiteral("Les fichiers de préférences %1 et %2 étaient endommagés : ils ont été "
                                             "conservés sous les noms %3 et %4 et remplacés par les préférences "
                                             "d'origine.")
                                  .arg(damaged[0], damaged[1], copies[0], copies[1]);
    return result;
}

PreferenceRecord PreferenceFiles::readRecord() const
{
    return PreferenceRecord::fromBytes(readExactly(path(), PreferenceRecord::Size));
}

void PreferenceFiles::writeRecord(const PreferenceRecord &record)
{
    writeWhole(path(), record.toBytes());
}

ChartRecord PreferenceFiles::readChart() const
{
    return ChartRecord::fromBytes(readExactly(chartPath(), ChartRecord::Size));
}

void PreferenceFiles::writeChart(const ChartRecord &record)
{
    writeWhole(chartPath(), record.toBytes());
}
