#pragma once

#include "core/settings/UserLabels.h"

#include <QByteArray>
#include <QString>
#include <array>

// One 400-byte record of twenty 20-character fields, Windows-1252, blank-padded.
// A field never written is 20 zero bytes.
class PreferenceRecord
{
public:
    static constexpr int FieldCount = 20;
    static constexpr int FieldWidth = 20;
    static constexpr int Size = FieldCount * FieldWidth;

    enum Field {
        RingNumber = 0,
        Laying = 1,
        Strain = 2,
        FirstCharacteristic = 3, // 3..15: characteristics 1..13
        Box = 16,
        Reserved = 17,
        Aviary = 18,
        Hatching = 19,
    };

    PreferenceRecord(); // every field zero bytes
    static PreferenceRecord fromBytes(const QByteArray &bytes);
    static PreferenceRecord defaults(); // as written when a breed's file is created

    QByteArray toBytes() const { return m_bytes; }

    // The field exactly as stored, 20 characters (blanks, or NULs when never written).
    QString field(int index) const;
    // Trailing blanks (and the NULs of a never-written field) removed.
    QString trimmedField(int index) const;
    // Left-aligned, blank-padded, cut to 20 characters.
    void setField(int index, const QString &text);
    void clearField(int index);

    QString characteristicName(int n) const { return field(FirstCharacteristic + n - 1); }
    void setCharacteristicName(int n, const QString &name) { setField(FirstCharacteristic + n - 1, name); }

    UserLabels labels() const;
    // False when a field holds a control character (a NUL, a byte below a blank, a C1 code)
    // before its padding:
    // such a record comes from a damaged file, and none of it is taken as a label.
    bool isSound() const;

private:
    QByteArray m_bytes;
};

// The default names of the thirteen characteristics.
QString defaultCharacteristicName(int n);

// Nine 2-character fields: the characteristic number held by each chart slot.
class ChartRecord
{
public:
    static constexpr int SlotCount = 9;
    static constexpr int Size = 18;

    ChartRecord(); // slots "1 " to "9 "
    static ChartRecord fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const { return m_bytes; }

    // Slot j (1..9): the leading number of its field, 0 when blank.
    int slot(int j) const;
    void setSlot(int j, int characteristic);

private:
    QByteArray m_bytes;
};

// The two preference files of one breed, in the Préférences folder.
class PreferenceFiles
{
public:
    PreferenceFiles(QString folder, QString breed);

    QString path() const;
    QString chartPath() const;

    struct LoadResult
    {
        UserLabels labels;
        // Non-empty when a damaged file was set aside and replaced by the defaults.
        QString repairNotice;
    };
    // Creates the folder and any missing file with the defaults, then reads the labels.
    // A file of the wrong size, or a record with a control byte in a name, is renamed
    // "<name>.endommage" and recreated.
    LoadResult load();

    PreferenceRecord readRecord() const;
    void writeRecord(const PreferenceRecord &record);
    ChartRecord readChart() const;
    void writeChart(const ChartRecord &record);

private:
    QString m_folder;
    QString m_breed;
};
