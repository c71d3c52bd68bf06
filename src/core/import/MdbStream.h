#pragma once

#include <QDataStream>

// What nidarel-import writes on its standard output and MdbReading reads back: a sequence of
// frames, each a big-endian quint32 length then that many bytes written with QDataStream
// (version kDataStreamVersion). A frame starts with its Frame kind:
//   File       quint32 kMagic, quint16 kVersion, quint8 Jet version (3 or 4), quint16 code page,
//              quint32 page size, quint64 file size
//   Catalog    quint32 table count, then per table: QString name, quint32 rows the file declares
//   Table      QString name, quint32 declared rows, quint16 column count, then per column:
//              QString name, quint8 JetType, quint16 size in bytes
//   Rows       quint32 row count, then per row and column a Value tag and its value
//   TableEnd   quint32 rows read
//   End        nothing: the whole file was read
// A failure ends the stream early; the reader then exits with an Exit code and says why in
// English on its standard error.
namespace MdbStream {

constexpr quint32 kMagic = 0x4E4A4554; // "NJET"
constexpr quint16 kVersion = 1;
constexpr QDataStream::Version kDataStreamVersion = QDataStream::Qt_6_0;
// No frame is longer: a larger length means the stream is not ours.
constexpr quint32 kLongestFrame = 512u * 1024 * 1024;

enum class Frame : quint8 { File = 1, Catalog, Table, Rows, TableEnd, End };

// A value's tag, then: Bool quint8, Integer qint64, Double double, Date double (the file's own
// number: days since 30 December 1899, the time of day as the fraction), Text QString, Bytes
// QByteArray; nothing for Null.
enum class Value : quint8 { Null = 0, Bool, Integer, Double, Date, Text, Bytes };

// The column types as a Jet file numbers them.
enum class JetType : quint8 {
    YesNo = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Money = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0A,
    Ole = 0x0B,
    Memo = 0x0C,
    ReplicationId = 0x0F,
    Numeric = 0x10,
    Complex = 0x12,
};

// Exit codes of nidarel-import. 1 is left out on purpose: the sanitizers and many crashes end
// with it, and it must read as a crash.
enum class Exit : int {
    Ok = 0,
    Usage = 2,
    NotFound = 3,
    Unreadable = 4,        // the system refuses to read it (rights, disk)
    Empty = 5,             // 0 bytes
    NotJet = 6,            // no Jet header
    UnsupportedVersion = 7, // Access 2007 and later (ACE)
    Truncated = 8,         // pages missing at the end
    Damaged = 9,           // a page or a row that cannot be read as the file declares it
    PasswordProtected = 10,
    UnknownEncoding = 11,  // the code page of a Jet 3 file has no converter
    OutputClosed = 12,     // nobody reads the stream any more
};

} // namespace MdbStream
