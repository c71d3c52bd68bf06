/*
 * Writes a list of tables as a Jet 3 or Jet 4 database file, built entirely in memory as a list of
 * pages whose index is the page number. Builder reserves page 0 for the header, page 1 for usage
 * maps and page 2 for the MSysObjects definition. Each table then gets a definition page, followed
 * by data, long value and bitmap pages as its rows are encoded and packed. The catalog is written
 * last, once every table's definition page, used as its Id, is known. The header is filled in and
 * masked at the very end.
 */
#include "makemdb/JetWriter.h"

#include "core/common/Windows1252.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

using Column = JetWriter::Column;
using Table = JetWriter::Table;
using Type = JetWriter::Type;

// The two variants differ in page size, where the row count sits on a data page and how many pages
// an inline usage map covers.
struct Format
{
    // Selects UTF-16 text with optional compression, 2-byte column counts in rows and the larger
    // definition layouts.
    bool jet4;
    int pageSize;
    int rowCountOffset; // on a data page: the number of rows, then the offset of each row
    int mapBytes;       // bitmap of a usage map row
};
// 2048-byte pages; an inline map of 128 bytes covers 1024 consecutive pages.
constexpr Format kJet3{false, 2048, 8, 128};
// 4096-byte pages; an inline map of 64 bytes covers 512 consecutive pages.
constexpr Format kJet4{true, 4096, 12, 64};

constexpr quint32 kCatalogPage = 2; // where every reader looks for MSysObjects
// addRow starts a new page after 255 rows even when room remains.
constexpr int kRowsPerPage = 255;   // a row pointer keeps the row number in one byte
// Counted in encoded bytes, not characters.
constexpr int kInlineMemo = 64;     // longer memos go to long value pages
// Longer Jet 4 texts are always stored as plain UTF-16.
constexpr int kCompressibleChars = 1024;
// Header and catalog dates: the file's creation, fixed so that the same breeding gives the same file.
const QDate kCreated(2003, 3, 15);
// Day 0 of every stored date.
const QDate kEpoch(1899, 12, 30);

[[noreturn]] void fail(const QString &message)
{
    throw JetWriter::Failure{message};
}

// Little-endian helpers: put and get work on bytes that already exist, so callers size the array
// first; append grows it.
void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}
void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}
quint16 get16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
void append16(QByteArray &bytes, quint16 value)
{
    bytes.append(2, '\0');
    put16(bytes, bytes.size() - 2, value);
}
void append32(QByteArray &bytes, quint32 value)
{
    bytes.append(4, '\0');
    put32(bytes, bytes.size() - 4, value);
}

// Page 0 is masked with the RC4 stream of this fixed key, as every Jet file is.
void maskHeader(char *data, int length)
{
    const std::array<quint8, 4> key{0xc7, 0xda, 0x39, 0x6b};
    std::array<quint8, 256> s;
    std::iota(s.begin(), s.end(), 0);
    // Key schedule over the four key bytes. Since the stream is XORed in, masking a masked page
    // again restores it.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        data[n] = char(quint8(data[n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
}

// Bytes a column takes in the row's fixed part. -1 marks Text, Memo and Ole, which go to the
// variable part.
int fixedSize(Type type)
{
    switch (type) {
    case Type::YesNo:
        return 0; // the value is the row's null bit
    case Type::Integer:
        return 2;
    case Type::Long:
        return 4;
    case Type::Double:
    case Type::DateTime:
        return 8;
    default:
        return -1;
    }
}

// Windows-1252 byte of each character it holds, from the codec's own table.
const QHash<char16_t, char> &windows1252()
{
    // Built once, on first use, by decoding all 256 bytes. A byte that decodes to the replacement
    // character is left out, so encodeText rejects any character that has no Windows-1252 byte.
    static const QHash<char16_t, char> bytes = [] {
        QByteArray all(256, '\0');
        std::iota(all.begin(), all.end(), char(0));
        const QString characters = Windows1252::decode(all);
        QHash<char16_t, char> map;
        // The bound on characters.size() guards against a decode shorter than 256 characters.
        for (int b = 0; b < 256 && b < characters.size(); ++b)
            if (characters[b] != QChar::ReplacementCharacter)
                map.insert(characters[b].unicode(), char(b));
        return map;
    }();
    return bytes;
}

// These column types get a sort order and, in Jet 3, a code page in their column entry.
bool isText(Type type)
{
    return type == Type::Text || type == Type::Memo;
}

// Days since 30 December 1899, the time of day as the fraction; before that day the fraction
// counts away from zero, as Access stores it.
// Names the column in a failure; built only then.
QString where(const Table &table, const Column &column)
{
    // For example "Pontes.datePonte".
    return table.name + u'.' + column.name;
}

// Accepts a QDate, a QDateTime or ISO text; blank text gives nullopt, which stores the column as
// null. Example: 2024-01-01 12:00 gives 45292 days plus 0.5, so 45292.5; 1899-12-29 06:00 gives -1
// - 0.25 = -1.25.
std::optional<double> dateValue(const QVariant &value, const Table &table, const Column &column)
{
    QDate date;
    QTime time(0, 0);
    if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
    } else if (value.typeId() == QMetaType::QDateTime) {
        date = value.toDateTime().date();
        time = value.toDateTime().time();
    } else {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        // A date-only form such as 2024-03-05 is tried first; 2024-03-05T08:30:00 fails that and
        // is read as a date and time.
        date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) {
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
            date = moment.date();
            time = moment.time();
        }
    }
    if (!date.isValid())
        fail(QStringLiteral("%1 : « %2 » n'est pas une date").arg(where(table, column), value.toString()));
    const double days = double(kEpoch.daysTo(date));
    const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? days + fraction : days - fraction;
}

qint64 wholeNumber(const QVariant &value, const Table &table, const Column &column, qint64 low, qint64 high)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number != std::floor(number) || number < double(low) || number > double(high))
        fail(QStringLiteral("%1 : « %2 » n'est pas un nombre entier de %3 à %4")
                 .arg(where(table, column), value.toString())
                 .arg(low)
                 .arg(high));
    return qint64(number);
}

// Used for one build. m_f refers to kJet3 or kJet4, and m_maps gathers the usage map rows of every
// table.
class Builder
{
public:
    Builder(const Format &format, bool compression) : m_f(format), m_compression(compression) {}

    QByteArray build(const QList<Table> &tables)
    {
        newPage(); // the header, written last
        // The first map page is made eagerly, so it becomes page 1 and the catalog's definition
        // lands on page 2.
        m_maps.numbers.append(newDataPage(m_maps.owner));
        const quint32 catalog = newPage();
        Q_ASSERT(catalog == kCatalogPage);

        Table objects{QStringLiteral("MSysObjects"),
                      {{QStringLiteral("Id"), Type::Long},
                       {QStringLiteral("ParentId"), Type::Long},
                       {QStringLiteral("Name"), Type::Text, 255},
                       {QStringLiteral("Type"), Type::Integer},
                       {QStringLiteral("DateCreate"), Type::DateTime},
                       {QStringLiteral("DateUpdate"), Type::DateTime},
                       {QStringLiteral("Flags"), Type::Long},
                       {QStringLiteral("ForeignName"), Type::Text, 255},
                       {QStringLiteral("Connect"), Type::Memo},
                       {QStringLiteral("Database"), Type::Memo},
                       {QStringLiteral("Lv"), Type::Ole},
                       {QStringLiteral("LvExtra"), Type::Ole},
                       {QStringLiteral("LvModule"), Type::Ole},
                       {QStringLiteral("LvProp"), Type::Ole}},
                      {}};
        // Containers, then the catalog itself (a hidden system table), then the user's tables.
        const qint32 containers = 0x0F000000;
        const qint32 tablesContainer = containers + 1;
        // Fills Id through Flags; resize pads the seven remaining columns with null QVariants,
        // which encodeRow stores as null.
        const auto object = [&](qint32 id, qint32 parent, const QString &name, int type, qint32 flags) {
            QVariantList row{id, parent, name, type, kCreated, kCreated, flags};
            row.resize(objects.columns.size());
            objects.rows.append(row);
        };
        object(tablesContainer, containers, QStringLiteral("Tables"), 3, 0);
        object(containers + 2, containers, QStringLiteral("Databases"), 3, 0);
        object(containers + 3, containers, QStringLiteral("Relationships"), 3, 0);
        const qint32 system = qint32(0x80000002u);
        // A table's Id is the page number of its definition, as writeTable returns it; for the
        // catalog that is page 2.
        object(qint32(catalog), tablesContainer, objects.name, 1, system);
        // Empty, for readers that look for the relations.
        const Table relationships{QStringLiteral("MSysRelationships"),
                                  {{QStringLiteral("ccolumn"), Type::Long},
                                   {QStringLiteral("grbit"), Type::Long},
                                   {QStringLiteral("icolumn"), Type::Long},
                                   {QStringLiteral("szColumn"), Type::Text, 64},
                                   {QStringLiteral("szObject"), Type::Text, 64},
                                   {QStringLiteral("szReferencedColumn"), Type::Text, 64},
                                   {QStringLiteral("szReferencedObject"), Type::Text, 64},
                                   {QStringLiteral("szRelationship"), Type::Text, 64}},
                                  {}};
        // Written with no rows, before the user's tables.
        object(qint32(writeTable(relationships, true, 0)), tablesContainer, relationships.name, 1, system);
        for (const Table &table : tables)
            object(qint32(writeTable(table, false, 0)), tablesContainer, table.name, 1, 0);
        // The catalog comes last because its rows need every Id. It goes into the page reserved at
        // the start rather than a new one.
        writeTable(objects, true, catalog);

        // Filled only now, replacing the zeroed page 0.
        m_pages[0] = header();
        QByteArray file;
        file.reserve(qsizetype(m_pages.size()) * m_f.pageSize);
        for (const QByteArray &page : std::as_const(m_pages))
            file.append(page);
        return file;
    }

private:
    // The pages of one owner: a table's data pages, its long values, or the usage maps.
    struct Pages
    {
        // Four bytes copied to offset 4 of each data page: the definition page number for table
        // data, "LVAL" for long values, zeros for usage maps.
        QByteArray owner;
        // In creation order; addRow only ever fills the last.
        QList<quint32> numbers;
    };
    struct Layout
    {
        bool fixed;
        int offset; // in the fixed part, or the index among the variable columns
    };

    // The page number is the new page's index in m_pages.
    quint32 newPage()
    {
        m_pages.append(QByteArray(m_f.pageSize, '\0'));
        return quint32(m_pages.size() - 1);
    }

    quint32 newDataPage(const QByteArray &owner)
    {
        const quint32 number = newPage();
        QByteArray &page = m_pages[number];
        page[0] = 0x01;
        page[1] = 0x01;
        page.replace(4, 4, owner);
        // Free space of an empty data page; for Jet 4, 4096 - 12 - 2 = 4082.
        put16(page, 2, quint16(m_f.pageSize - m_f.rowCountOffset - 2));
        return number;
    }

    // The page less the count and a single row pointer: 2036 bytes for Jet 3, 4080 for Jet 4.
    int maxRow() const { return m_f.pageSize - m_f.rowCountOffset - 4; }

    // Rows fill a page from its end towards its offset table; the answer points at the row
    // (page number << 8 | row number).
    quint32 addRow(Pages &pages, const QByteArray &row)
    {
        // Only a row that cannot fit even on an empty page fails here; any other goes to a new
        // page.
        if (row.size() > maxRow())
            fail(QStringLiteral("une ligne de %1 octets ne tient pas dans une page").arg(row.size()));
        const int countAt = m_f.rowCountOffset;
        const auto rowsOf = [&](const QByteArray &page) { return int(get16(page, countAt)); };
        // Rows are added downwards, so the last offset stored is where the lowest row begins; an
        // empty page ends at pageSize.
        const auto endOf = [&](const QByteArray &page) {
            const int rows = rowsOf(page);
            return rows == 0 ? m_f.pageSize : int(get16(page, countAt + 2 * rows));
        };
        // Needs fewer than 255 rows and room for the row plus one more 2-byte offset.
        const auto fits = [&](const QByteArray &page) {
            const int rows = rowsOf(page);
            return rows < kRowsPerPage && endOf(page) - row.size() >= countAt + 2 + 2 * (rows + 1);
        };
        // Only the owner's last page is tried; earlier pages are never revisited.
        if (pages.numbers.isEmpty() || !fits(m_pages[pages.numbers.last()]))
            pages.numbers.append(newDataPage(pages.owner));
        const quint32 number = pages.numbers.last();
        QByteArray &page = m_pages[number];
        const int rows = rowsOf(page);
        // Example, Jet 4, empty page, 100-byte row: it starts at 3996, offset 14 holds 3996, the
        // count becomes 1 and the free space 3996 - 16 = 3980.
        const int start = endOf(page) - int(row.size());
        page.replace(start, row.size(), row);
        put16(page, countAt + 2 + 2 * rows, quint16(start));
        put16(page, countAt, quint16(rows + 1));
        put16(page, 2, quint16(start - (countAt + 2 + 2 * (rows + 1))));
        // Row 0 of page 5 gives 0x500.
        return number << 8 | quint32(rows);
    }

    // A table's pages, as a bitmap from its first page when they lie close, else as pointers
    // to bitmap pages that each cover a stretch of the file.
    quint32 usageMap(const QList<quint32> &pages)
    {
        // An inline row is a zero type byte, the first page at offset 1, then the bitmap. Jet 4
        // pages 10, 11 and 13 give first 10 and bitmap byte 0x0b. An empty list gives start 0 and
        // no bits.
        QByteArray row(5 + m_f.mapBytes, '\0');
        const quint32 first = pages.isEmpty() ? 0 : *std::min_element(pages.begin(), pages.end());
        const quint32 last = pages.isEmpty() ? 0 : *std::max_element(pages.begin(), pages.end());
        if (last - first < quint32(m_f.mapBytes * 8)) {
            put32(row, 1, first);
            for (const quint32 page : pages)
                row[5 + (page - first) / 8] = char(row[5 + (page - first) / 8] | (1 << ((page - first) % 8)));
        } else {
            // Each pointed-to bitmap covers (pageSize - 4) × 8 pages counted from page 0: 32736
            // for Jet 4. The row holds 17 pointers for Jet 4 and 33 for Jet 3.
            row[0] = 0x01;
            const quint32 bits = quint32(m_f.pageSize - 4) * 8;
            QHash<quint32, quint32> bitmaps;
            for (const quint32 page : pages) {
                const quint32 index = page / bits;
                if (1 + 4 * (index + 1) > quint32(row.size()))
                    fail(QStringLiteral("le fichier dépasse la taille qu'une table peut couvrir"));
                if (!bitmaps.contains(index)) {
                    const quint32 number = newPage();
                    m_pages[number][0] = 0x05;
                    m_pages[number][1] = 0x01;
                    bitmaps.insert(index, number);
                    put32(row, 1 + 4 * index, number);
                }
                QByteArray &bitmap = m_pages[bitmaps.value(index)];
                const quint32 bit = page % bits;
                bitmap[4 + bit / 8] = char(bitmap[4 + bit / 8] | (1 << (bit % 8)));
            }
        }
        // Every table's map rows share m_maps, whose first page is page 1.
        return addRow(m_maps, row);
    }

    // Jet 3 writes one byte per character, ASCII as is and anything else through the Windows-1252
    // table; the first character that has no byte fails. Jet 4 starts from the string's UTF-16
    // units.
    QByteArray encodeText(const QString &text) const
    {
        if (!m_f.jet4) {
            QByteArray bytes(text.size(), '\0');
            for (qsizetype i = 0; i < text.size(); ++i) {
                const char16_t c = text[i].unicode();
                const auto byte = c < 0x80 ? windows1252().constEnd() : windows1252().constFind(c);
                if (c >= 0x80 && byte == windows1252().constEnd())
                    fail(QStringLiteral("« %1 » ne s'écrit pas dans la page de codes Windows-1252")
                             .arg(Windows1252::firstUnstorable(text)));
                bytes[i] = c < 0x80 ? char(c) : *byte;
            }
            return bytes;
        }
        const QByteArray plain(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        if (!m_compression || text.size() > kCompressibleChars)
            return plain;
        // FF FE, then one byte per character below 256; a 0 byte switches to two bytes per
        // character and back. A character whose low byte is 0 cannot be written that way.
        QByteArray packed("\xff\xfe", 2);
        bool single = true;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u & 0xff) == 0)
                return plain;
            if ((u < 0x100) != single) {
                packed.append('\0');
                single = !single;
            }
            packed.append(char(u & 0xff));
            if (!single)
                packed.append(char(u >> 8));
        }
        // "abc" packs to FF FE 61 62 63, 5 bytes against 6, so it is packed. "a€b" gives FF FE 61
        // 00 AC 20 00 62, 8 bytes against 6, so it stays plain.
        return packed.size() < plain.size() ? packed : plain;
    }

    // A memo's 12 bytes in the row: its length and where it lies, in the row itself, in one
    // long value row, or in a chain of them.
    QByteArray longValue(const QByteArray &data, Pages &values)
    {
        // The length shares its 32-bit word with the flags below, so it must stay under 2^24.
        if (data.size() > 0xffffff)
            fail(QStringLiteral("un mémo de %1 octets dépasse la taille permise").arg(data.size()));
        QByteArray field(12, '\0');
        const quint32 length = quint32(data.size());
        // Up to 64 bytes follow the 12-byte field inside the row itself, so the field grows.
        if (data.size() <= kInlineMemo) {
            put32(field, 0, length | 0x80000000u);
            field.append(data);
        } else if (data.size() <= maxRow()) {
            put32(field, 0, length | 0x40000000u);
            put32(field, 4, addRow(values, data));
        } else {
            // Each piece holds a 4-byte pointer to the next, then a chunk. Pieces are written from
            // last to first so each knows its successor. Jet 4 10000 bytes: chunk 4076, starts
            // 8152, 4076 and 0, the last holding 1848 bytes with pointer 0.
            const int chunk = maxRow() - 4;
            quint32 next = 0;
            for (qsizetype start = (data.size() - 1) / chunk * chunk; start >= 0; start -= chunk) {
                QByteArray piece(4, '\0');
                put32(piece, 0, next);
                piece.append(data.mid(start, chunk));
                next = addRow(values, piece);
            }
            put32(field, 0, length);
            put32(field, 4, next);
        }
        return field;
    }

    // Row layout: the column count (1 byte in Jet 3, 2 in Jet 4), the zero-filled fixed part,
    // variable values in column order, their offset table, then the null bitmap.
    QByteArray encodeRow(const Table &table, const QList<Layout> &layout, int fixedBytes, int varCount,
                         const QVariantList &values, Pages &longValues)
    {
        const int count = int(table.columns.size());
        const int countBytes = m_f.jet4 ? 2 : 1;
        QByteArray row(countBytes + fixedBytes, '\0');
        if (m_f.jet4)
            put16(row, 0, quint16(count));
        else
            row[0] = char(count);
        QByteArray nulls((count + 7) / 8, '\0');
        QList<int> starts;
        for (int i = 0; i < count; ++i) {
            const Column &column = table.columns[i];
            const QVariant &value = values[i];
            const int at = countBytes + layout[i].offset;
            // A set bit means present. For YesNo the bit is the value itself, so false and null
            // both leave it clear.
            bool present = !value.isNull();
            // Recorded even for a null variable column, which then spans zero bytes.
            if (!layout[i].fixed)
                starts.append(int(row.size()));
            switch (column.type) {
            case Type::YesNo:
                present = present && value.toBool();
                break;
            case Type::Integer:
                if (present)
                    put16(row, at, quint16(wholeNumber(value, table, column, -32768, 32767)));
                break;
            case Type::Long:
                if (present)
                    put32(row, at, quint32(wholeNumber(value, table, column, -2147483647 - 1, 2147483647)));
                break;
            case Type::Double:
                if (present) {
                    bool ok = false;
                    const double number = value.toDouble(&ok);
                    if (!ok)
                        fail(QStringLiteral("%1 : « %2 » n'est pas un nombre").arg(where(table, column), value.toString()));
                    qToLittleEndian(number, row.data() + at);
                }
                break;
            case Type::DateTime:
                if (present) {
                    const std::optional<double> date = dateValue(value, table, column);
                    present = date.has_value();
                    if (present)
                        qToLittleEndian(*date, row.data() + at);
                }
                break;
            case Type::Text:
                if (present) {
                    const QString text = value.toString();
                    // Compared in characters against the width fill() widened to.
                    if (text.size() > column.length)
                        fail(QStringLiteral("%1 : « %2 » dépasse %3 caractères")
                                 .arg(where(table, column), text)
                                 .arg(column.length));
                    row.append(encodeText(text));
                }
                break;
            case Type::Memo:
                if (present)
                    row.append(longValue(encodeText(value.toString()), longValues));
                break;
            case Type::Ole:
                if (present)
                    row.append(longValue(value.toByteArray(), longValues));
                break;
            }
            if (present)
                nulls[i / 8] = char(nulls[i / 8] | (1 << (i % 8)));
        }
        // Jet 4 trailer, each entry 2 bytes: the end, the starts in reverse, the count.
        if (varCount > 0) {
            const int end = int(row.size()); // the end of the variable part, "eod"
            if (m_f.jet4) {
                append16(row, quint16(end));
                for (int i = varCount - 1; i >= 0; --i)
                    append16(row, quint16(starts[i]));
                append16(row, quint16(varCount));
            } else {
                // One-byte offsets: the jump table names, for each further 256 bytes, the first
                // offset that lies beyond them; the reader counts its entries from the row's
                // length, so fillers (0xFF) make up the difference.
                starts.append(end);
                QByteArray jumps;
                for (int limit = 256; limit <= end; limit += 256)
                    jumps.append(char(std::find_if(starts.begin(), starts.end(), [&](int s) { return s >= limit; }) -
                                      starts.begin()));
                // The row's length without jump entries. Example: end 250, 3 variable columns, 2
                // null bytes gives 257; no jumps, but (257 - 1) / 256 is 1, so one 0xFF filler is
                // added.
                const int fixedTail = end + 1 + varCount + 1 + int(nulls.size());
                int entries = int(jumps.size());
                while ((fixedTail + entries - 1) / 256 != entries)
                    ++entries;
                row.append(char(end & 0xff));
                for (int i = varCount - 1; i >= 0; --i)
                    row.append(char(starts[i] & 0xff));
                row.append(QByteArray(entries - jumps.size(), '\xff'));
                for (qsizetype k = jumps.size() - 1; k >= 0; --k)
                    row.append(jumps[k]);
                row.append(char(varCount));
            }
        }
        row.append(nulls);
        return row;
    }

    quint32 writeTable(const Table &table, bool system, quint32 definitionPage)
    {
        // Page 0 holds the header, so 0 can mean "take a new page".
        if (!definitionPage)
            definitionPage = newPage();
        const int count = int(table.columns.size());
        // Between 1 and 255 columns; Jet 3 stores the count in one byte.
        if (count == 0 || count > 255)
            fail(QStringLiteral("%1 : %2 colonnes").arg(table.name).arg(count));
        QList<Layout> layout;
        int fixedBytes = 0;
        int varCount = 0;
        // Couples, three Longs, gives fixed offsets 0, 4 and 8, fixedBytes 12 and varCount 0.
        for (const Column &column : table.columns) {
            const int size = fixedSize(column.type);
            layout.append(size >= 0 ? Layout{true, fixedBytes} : Layout{false, varCount});
            if (size >= 0)
                fixedBytes += size;
            else
                ++varCount;
        }

        QByteArray owner(4, '\0');
        put32(owner, 0, definitionPage);
        Pages data{owner, {}};
        Pages longValues{QByteArrayLiteral("LVAL"), {}};
        qint64 lastNumber = 0;
        // The index of the first autonumber column, or count when the table has none.
        const qsizetype autoColumn =
            std::find_if(table.columns.begin(), table.columns.end(), [](const Column &c) { return c.autoNumber; }) -
            table.columns.begin();
        for (const QVariantList &values : table.rows) {
            if (values.size() != count)
                fail(QStringLiteral("%1 : une ligne de %2 valeurs pour %3 colonnes").arg(table.name).arg(values.size()).arg(count));
            addRow(data, encodeRow(table, layout, fixedBytes, varCount, values, longValues));
            // Without rows, lastNumber stays 0.
            if (autoColumn < count)
                lastNumber = std::max(lastNumber, values[autoColumn].toLongLong());
        }
        // Data pages go into the used map; long value pages do not.
        const quint32 used = usageMap(data.numbers);
        const quint32 free = usageMap({});

        // A 43- or 63-byte header, then one 18- or 25-byte entry per column, then the names.
        QByteArray definition = m_f.jet4 ? QByteArray(63, '\0') : QByteArray(43, '\0');
        definition[0] = 0x02;
        definition[1] = 0x01;
        const int at = m_f.jet4 ? 16 : 12; // number of rows, then the last autonumber given
        put32(definition, at, quint32(table.rows.size()));
        put32(definition, at + 4, quint32(lastNumber));
        if (m_f.jet4)
            definition[24] = autoColumn < count ? 0x01 : 0x00;
        const int type = m_f.jet4 ? 40 : 20;
        definition[type] = char(system ? 0x53 : 0x4e);
        put16(definition, type + 1, quint16(count));
        put16(definition, type + 3, quint16(varCount));
        put16(definition, type + 5, quint16(count));
        put32(definition, type + 15, used);
        put32(definition, type + 19, free);
        for (int i = 0; i < count; ++i) {
            const Column &column = table.columns[i];
            const int size = fixedSize(column.type);
            // Text(50) gives 100 bytes in Jet 4 and 50 in Jet 3; fixed types give their size, and
            // memo and Ole give 0.
            const int length = column.type == Type::Text ? column.length * (m_f.jet4 ? 2 : 1) : std::max(size, 0);
            const quint8 flags = (size >= 0 ? 0x01 : 0x00) | (column.autoNumber ? 0x04 : 0x02);
            QByteArray entry(m_f.jet4 ? 25 : 18, '\0');
            entry[0] = char(column.type);
            const int number = m_f.jet4 ? 5 : 1;
            put16(entry, number, quint16(i));
            // The variable index here; a fixed column gets its byte offset at the entry's later
            // field.
            put16(entry, number + 2, quint16(layout[i].fixed ? 0 : layout[i].offset));
            put16(entry, number + 4, quint16(i));
            if (isText(column.type))
                put16(entry, number + 6, 0x0409); // sort order "General"
            if (isText(column.type) && !m_f.jet4)
                put16(entry, number + 8, 1252);
            entry[m_f.jet4 ? 15 : 13] = char(flags);
            // Set on every text column exactly when encodeText may compress.
            if (m_f.jet4 && isText(column.type) && m_compression)
                entry[16] = 0x01;
            put16(entry, m_f.jet4 ? 21 : 14, quint16(layout[i].fixed ? layout[i].offset : 0));
            put16(entry, m_f.jet4 ? 23 : 16, quint16(length));
            definition.append(entry);
        }
        for (const Column &column : table.columns) {
            // Jet 4 names are UTF-16 with a 2-byte byte-length; Jet 3 names are Windows-1252 with
            // a 1-byte length.
            const QByteArray name = m_f.jet4 ? QByteArray(reinterpret_cast<const char *>(column.name.utf16()),
                                                          column.name.size() * 2)
                                             : encodeText(column.name);
            if (m_f.jet4)
                append16(definition, quint16(name.size()));
            else
                definition.append(char(name.size()));
            definition.append(name);
        }
        // Checked before padding, on the header, entries and names together.
        if (definition.size() > m_f.pageSize)
            fail(QStringLiteral("%1 : la définition de la table ne tient pas dans une page").arg(table.name));
        // The length counts everything after the first 8 bytes.
        put32(definition, 8, quint32(definition.size() - 8));
        if (m_f.jet4)
            put16(definition, 2, quint16(m_f.pageSize - definition.size() - 8));
        else
            definition.replace(2, 2, "VC");
        // Padded to a whole page, then written over the page reserved for it.
        definition.append(QByteArray(m_f.pageSize - definition.size(), '\0'));
        m_pages[definitionPage] = definition;
        return definitionPage;
    }

    QByteArray header() const
    {
        QByteArray page(m_f.pageSize, '\0');
        page[1] = 0x01;
        page.replace(4, 15, "Standard Jet DB");
        // 1 for Jet 4, 0 for Jet 3; this field lies before the masked range.
        put32(page, 0x14, m_f.jet4 ? 1 : 0);
        put16(page, 0x3c, 1252); // the code page of Jet 3 text
        put32(page, 0x3e, 0);    // no page encryption
        if (m_f.jet4) {
            // From kEpoch to kCreated: 37695 days.
            const double created = double(kEpoch.daysTo(kCreated));
            put16(page, 0x6e, 0x0409);
            qToLittleEndian(created, page.data() + 0x72);
            // Jet 4 masks the password with the creation day: a masked empty password.
            QByteArray mask(4, '\0');
            put32(mask, 0, quint32(qint32(created)));
            for (int i = 0; i < 40; ++i)
                page[0x42 + i] = mask[i % 4];
        } else {
            put16(page, 0x3a, 0x0409);
        }
        // Runs last, so every field written from 0x18 on, password included, is masked.
        maskHeader(page.data() + 0x18, m_f.jet4 ? 128 : 126);
        return page;
    }

    const Format &m_f;
    const bool m_compression;
    QList<QByteArray> m_pages;
    Pages m_maps{QByteArray(4, '\0'), {}};
};

} // namespace

// A new Builder on each call, so nothing is carried over from an earlier write.
QByteArray JetWriter::write(const QList<Table> &tables) const
{
    return Builder(m_version == Version::Jet4 ? kJet4 : kJet3, m_compression).build(tables);
}
