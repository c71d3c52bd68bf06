#include "JetReader.h"

#include "FrameWriter.h"
#include "ReadFailure.h"

#include <QDataStream>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using MdbStream::Exit;

namespace {

constexpr int kHeaderBytes = 0x80;
constexpr int kVersionAt = 0x14;
constexpr int kPasswordAt = 0x42;
constexpr int kCreatedAt = 0x72; // Jet 4: the creation date, whose whole part masks the password
constexpr int kCatalogPage = 2;
constexpr int kMostColumns = 255;
constexpr int kOffsetMask = 0x1fff;
// A row's place on its page carries two flags. libmdb 1.0 reads them the wrong way round: it
// returns deleted rows and skips the pointers to rows moved to another page.
constexpr int kDeletedRow = 0x8000;  // deleted, or the moved copy of a row reached through its pointer
constexpr int kMovedRow = 0x4000;    // holds the page and number of the row's moved copy
constexpr int kMostMoves = 4;
// Longer memo and OLE values are taken for damage: the amount a breeder's comment could hold
// many times over, and far below what would exhaust the memory.
constexpr quint32 kLongestValue = 64u * 1024 * 1024;
constexpr quint32 kValueInRow = 0x80000000;
constexpr quint32 kValueOnOnePage = 0x40000000;
constexpr quint32 kValueLengthMask = 0x3fffffff;

// libmdb ends the process with exit(1) when it cannot read a page of a usage map. After a read
// past the end, that is a truncated file, and the program says so.
const PageFile *s_pages = nullptr;

void exitOnTruncation()
{
    if (s_pages && s_pages->readPastEnd()) {
        std::fputs("nidarel-import: a page map lies past the end of the file\n", stderr);
        std::_Exit(int(Exit::Truncated));
    }
}

[[noreturn]] void fail(Exit exit, std::string detail)
{
    throw ReadFailure{exit, std::move(detail)};
}

std::string described(int error)
{
    return std::strerror(error);
}

// The creation date's whole days, held to 32 bits as Access does to mask a Jet 4 password.
qint32 wholeDays(double days)
{
    if (std::isnan(days))
        return 0;
    if (days >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (days <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(days);
}

} // namespace

JetReader::JetReader(std::string path) : m_path(std::move(path)) {}

JetReader::~JetReader()
{
    s_pages = nullptr;
    for (MdbTableDef *table : m_tables)
        mdb_free_tabledef(table);
    if (m_mdb)
        mdb_close(m_mdb); // closes the PageFile stream
    if (m_fd >= 0)
        ::close(m_fd);
}

void JetReader::stream(FrameWriter &out)
{
    open();
    out.begin(MdbStream::Frame::File) << MdbStream::kMagic << MdbStream::kVersion << quint8(m_jet)
                                      << quint16(m_mdb->f->code_page) << quint32(m_mdb->fmt->pg_size)
                                      << quint64(m_size);
    out.send();

    readCatalog();
    QDataStream &catalog = out.begin(MdbStream::Frame::Catalog);
    catalog << quint32(m_tables.size());
    for (MdbTableDef *table : m_tables)
        catalog << QString::fromUtf8(table->name) << quint32(table->num_rows);
    out.send();

    for (MdbTableDef *table : m_tables)
        streamTable(table, out);
    out.begin(MdbStream::Frame::End);
    out.send();
}

void JetReader::open()
{
    m_fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        fail(error == ENOENT || error == ENOTDIR ? Exit::NotFound : Exit::Unreadable,
             "cannot open: " + described(error));
    }
    struct stat status;
    if (fstat(m_fd, &status) != 0)
        fail(Exit::Unreadable, "cannot stat: " + described(errno));
    if (!S_ISREG(status.st_mode))
        fail(Exit::Unreadable, "not a regular file");
    m_size = status.st_size;
    if (m_size == 0)
        fail(Exit::Empty, "0 bytes");

    unsigned char header[kHeaderBytes] = {};
    const ssize_t got = pread(m_fd, header, sizeof header, 0);
    if (got < 0)
        fail(Exit::Unreadable, "cannot read the header: " + described(errno));
    static const unsigned char jetMagic[] = "\x00\x01\x00\x00Standard Jet DB";
    static const unsigned char aceMagic[] = "\x00\x01\x00\x00Standard ACE DB";
    const size_t magic = sizeof jetMagic; // with its closing zero
    if (size_t(got) > kVersionAt && std::memcmp(header, aceMagic, magic) == 0)
        fail(Exit::UnsupportedVersion, "an Access 2007 or later (ACE) file");
    if (size_t(got) <= kVersionAt || std::memcmp(header, jetMagic, magic) != 0)
        fail(Exit::NotJet, "no Jet header");
    switch (header[kVersionAt]) {
    case MDB_VER_JET3:
        m_jet = 3;
        break;
    case MDB_VER_JET4:
        m_jet = 4;
        break;
    default:
        fail(Exit::UnsupportedVersion, "Jet version byte " + std::to_string(header[kVersionAt]));
    }
    const off_t pageSize = m_jet == 3 ? 2048 : 4096;
    if (m_size % pageSize != 0 || m_size <= kCatalogPage * pageSize)
        fail(Exit::Truncated, std::to_string(m_size) + " bytes, not whole pages up to the catalogue");

    m_mdb = mdb_open(m_path.c_str(), MDB_NOFLAGS);
    if (!m_mdb)
        fail(Exit::NotJet, "libmdb does not open it");
    if (m_mdb->fmt->pg_size != pageSize)
        fail(Exit::NotJet, "unexpected page size");
    refuseProtected();
    if (m_mdb->iconv_in == iconv_t(-1))
        fail(Exit::UnknownEncoding, "no converter for code page " + std::to_string(m_mdb->f->code_page));

    // From here libmdb reads through our stream, which sees the reads past the end.
    m_pages = std::make_unique<PageFile>(m_fd, m_size, size_t(pageSize));
    FILE *pages = m_pages->open();
    if (!pages)
        fail(Exit::Unreadable, "cannot make the page stream: " + described(errno));
    fclose(m_mdb->f->stream);
    m_mdb->f->stream = pages;
    s_pages = m_pages.get();
    static const bool registered = std::atexit(exitOnTruncation) == 0;
    Q_UNUSED(registered);
    m_chunk.resize(size_t(pageSize));
}

// libmdb reads files with a password as if they had none; Access would ask for it.
void JetReader::refuseProtected() const
{
    const unsigned char *page = m_mdb->pg_buf; // the header, unmasked by mdb_open
    const int length = m_jet == 3 ? 20 : 40;
    unsigned char mask[4] = {0, 0, 0, 0};
    if (m_jet == 4) {
        double created;
        std::memcpy(&created, page + kCreatedAt, sizeof created);
        const quint32 days = quint32(wholeDays(created));
        for (int i = 0; i < 4; ++i)
            mask[i] = static_cast<unsigned char>(days >> (8 * i));
    }
    bool stored = false, unmasked = false;
    for (int i = 0; i < length; ++i) {
        stored |= page[kPasswordAt + i] != 0;
        unmasked |= (page[kPasswordAt + i] ^ mask[i % 4]) != 0;
    }
    // An empty password is stored as zeros or, in Jet 4, as the mask alone.
    if (stored && unmasked)
        fail(Exit::PasswordProtected, "the file has a database password");
}

void JetReader::readCatalog()
{
    const bool read = mdb_read_catalog(m_mdb, MDB_TABLE) != nullptr;
    checkPages("the catalogue");
    if (!read)
        fail(Exit::Damaged, "the catalogue cannot be read");
    const off_t pages = m_size / m_mdb->fmt->pg_size;
    for (guint i = 0; i < m_mdb->catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(m_mdb->catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        const std::string name = entry->object_name;
        if (off_t(entry->table_pg) >= pages)
            fail(Exit::Truncated, "the definition of table " + name + " lies past the end");
        if (entry->table_pg <= kCatalogPage)
            fail(Exit::Damaged, "table " + name + " has no definition page");
        MdbTableDef *table = mdb_read_table(entry);
        checkPages("a table definition");
        if (!table)
            fail(Exit::Damaged, "the definition of table " + name + " cannot be read");
        m_tables.push_back(table);
        const bool columns = mdb_read_columns(table) != nullptr;
        checkPages("a table definition");
        if (!columns || table->num_cols == 0 || table->num_cols > kMostColumns || table->columns->len != table->num_cols)
            fail(Exit::Damaged, "the columns of table " + name + " cannot be read");
        // Any other kind of usage map sends libmdb through every page of the file.
        if (!table->usage_map || table->map_sz < 1 || table->usage_map[0] > 1)
            fail(Exit::Damaged, "table " + name + " has no readable page map");
    }
}

void JetReader::checkPages(const char *what) const
{
    if (m_pages->readError())
        fail(Exit::Unreadable, std::string("reading ") + what + ": " + described(m_pages->readError()));
    if (m_pages->readPastEnd())
        fail(Exit::Truncated, std::string(what) + " needs pages past the end of the file");
}

void JetReader::streamTable(MdbTableDef *table, FrameWriter &out)
{
    QDataStream &head = out.begin(MdbStream::Frame::Table);
    head << QString::fromUtf8(table->name) << quint32(table->num_rows) << quint16(table->num_cols);
    for (guint i = 0; i < table->num_cols; ++i) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        head << QString::fromUtf8(column->name) << quint8(column->col_type) << quint16(column->col_size);
    }
    out.send();

    const std::string name = table->name;
    const int rowCountAt = m_mdb->fmt->row_count_offset;
    const int mostRows = (int(m_mdb->fmt->pg_size) - rowCountAt - 2) / 2;
    quint32 rows = 0;
    mdb_rewind_table(table);
    while (mdb_read_next_dpg(table)) {
        checkPages("a data page");
        const guint32 page = table->cur_phys_pg;
        const int onPage = mdb_get_int16(m_mdb->pg_buf, rowCountAt);
        if (onPage > mostRows)
            fail(Exit::Damaged, "page " + std::to_string(page) + " of table " + name + " counts too many rows");
        for (int row = 0; row < onPage; ++row) {
            int start = 0;
            size_t size = 0;
            const bool found = mdb_find_row(m_mdb, row, &start, &size) == 0;
            if (start & kDeletedRow)
                continue;
            if (!found || size == 0)
                fail(Exit::Damaged, "row " + std::to_string(row) + " of page " + std::to_string(page) + " of table "
                                        + name + " lies outside its page");
            if (start & kMovedRow) {
                if (size < 4)
                    fail(Exit::Damaged, "a moved row of table " + name + " has no pointer");
                streamRelocatedRow(table, guint32(mdb_get_int32(m_mdb->pg_buf, start & kOffsetMask)), out);
                mdb_read_pg(m_mdb, page); // back to the page being walked
                checkPages("a data page");
            } else {
                streamRow(table, start & kOffsetMask, size, out);
            }
            ++rows;
        }
    }
    checkPages("a data page");
    out.sendRows();
    // The file's own count of rows: a page the map leads to but libmdb cannot take, or rows it
    // skips, would otherwise lose rows in silence.
    if (rows != table->num_rows)
        fail(Exit::Damaged, "table " + name + " declares " + std::to_string(table->num_rows) + " rows, "
                                + std::to_string(rows) + " can be read");
    out.begin(MdbStream::Frame::TableEnd) << rows;
    out.send();
}

void JetReader::streamRelocatedRow(MdbTableDef *table, guint32 pointer, FrameWriter &out)
{
    const std::string name = table->name;
    const off_t pages = m_size / m_mdb->fmt->pg_size;
    for (int move = 0; move < kMostMoves; ++move) {
        const guint32 page = pointer >> 8;
        const int row = int(pointer & 0xff);
        if (off_t(page) >= pages)
            fail(Exit::Truncated, "a moved row of table " + name + " lies past the end");
        if (!mdb_read_pg(m_mdb, page))
            fail(Exit::Damaged, "a moved row of table " + name + " cannot be read");
        checkPages("a moved row");
        if (m_mdb->pg_buf[0] != MDB_PAGE_DATA || guint32(mdb_get_int32(m_mdb->pg_buf, 4)) != table->entry->table_pg)
            fail(Exit::Damaged, "a moved row of table " + name + " points outside the table");
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(m_mdb, row, &start, &size) != 0 || size == 0)
            fail(Exit::Damaged, "a moved row of table " + name + " lies outside its page");
        if (!(start & kMovedRow)) {
            streamRow(table, start & kOffsetMask, size, out);
            return;
        }
        if (size < 4)
            fail(Exit::Damaged, "a moved row of table " + name + " has no pointer");
        pointer = guint32(mdb_get_int32(m_mdb->pg_buf, start & kOffsetMask));
    }
    fail(Exit::Damaged, "a row of table " + name + " moves too many times");
}

void JetReader::streamRow(MdbTableDef *table, int start, size_t size, FrameWriter &out)
{
    MdbField fields[MDB_MAX_COLS];
    if (mdb_crack_row(table, start, size, fields) < 0)
        fail(Exit::Damaged, std::string("a row of table ") + table->name + " cannot be split into its values");
    // libmdb checks where each value ends, not that it ends after it starts.
    for (guint i = 0; i < table->num_cols; ++i)
        if (!fields[i].is_null && static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i))->col_type != MDB_BOOL
            && (fields[i].siz < 0 || fields[i].start < start || size_t(fields[i].start + fields[i].siz) > start + size))
            fail(Exit::Damaged, std::string("a value of table ") + table->name + " lies outside its row");
    QDataStream &values = out.row();
    for (guint i = 0; i < table->num_cols; ++i)
        writeValue(values, static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i)), fields[i]);
    out.endRow();
}

void JetReader::writeValue(QDataStream &out, MdbColumn *column, const MdbField &field)
{
    using MdbStream::Value;
    unsigned char *page = m_mdb->pg_buf;
    if (column->col_type == MDB_BOOL) { // the value is the row's null bit
        out << quint8(Value::Bool) << quint8(field.is_null ? 0 : 1);
        return;
    }
    if (field.is_null) {
        out << quint8(Value::Null);
        return;
    }
    const auto need = [&](int bytes) {
        if (field.siz < bytes)
            fail(Exit::Damaged, std::string("column ") + column->name + " holds " + std::to_string(field.siz)
                                    + " bytes where its type needs " + std::to_string(bytes));
    };
    switch (column->col_type) {
    case MDB_BYTE:
        need(1);
        out << quint8(Value::Integer) << qint64(mdb_get_byte(page, field.start));
        break;
    case MDB_INT:
        need(2);
        out << quint8(Value::Integer) << qint64(qint16(mdb_get_int16(page, field.start)));
        break;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        need(4);
        out << quint8(Value::Integer) << qint64(qint32(mdb_get_int32(page, field.start)));
        break;
    case MDB_MONEY: {
        need(8);
        qint64 tenThousandths;
        std::memcpy(&tenThousandths, page + field.start, sizeof tenThousandths);
        out << quint8(Value::Double) << double(tenThousandths) / 10000.0;
        break;
    }
    case MDB_FLOAT:
        need(4);
        out << quint8(Value::Double) << double(mdb_get_single(page, field.start));
        break;
    case MDB_DOUBLE:
        need(8);
        out << quint8(Value::Double) << mdb_get_double(page, field.start);
        break;
    case MDB_DATETIME:
        need(8);
        out << quint8(Value::Date) << mdb_get_double(page, field.start);
        break;
    case MDB_TEXT:
        out << quint8(Value::Text) << text(page + field.start, size_t(field.siz));
        break;
    case MDB_MEMO: {
        const QByteArray bytes = longValue(column, field);
        out << quint8(Value::Text) << text(bytes.constData(), size_t(bytes.size()));
        break;
    }
    case MDB_OLE:
        out << quint8(Value::Bytes) << longValue(column, field);
        break;
    case MDB_REPID: {
        need(16);
        char *id = mdb_uuid_to_string(page, field.start);
        out << quint8(Value::Text) << QString::fromUtf8(id);
        g_free(id);
        break;
    }
    case MDB_NUMERIC: {
        need(17);
        char *number = mdb_numeric_to_string(m_mdb, field.start, column->col_scale, column->col_prec);
        out << quint8(Value::Text) << QString::fromUtf8(number);
        g_free(number);
        break;
    }
    default:
        out << quint8(Value::Bytes)
            << QByteArray(reinterpret_cast<const char *>(page + field.start), qsizetype(field.siz));
        break;
    }
}

// A memo or OLE value: its 12 bytes in the row say where it is (in the row, on one long value
// page, or on a chain of them) and how long it is.
QByteArray JetReader::longValue(MdbColumn *column, const MdbField &field)
{
    if (field.siz == 0)
        return QByteArray("");
    if (field.siz < MDB_MEMO_OVERHEAD)
        fail(Exit::Damaged, std::string("the long value of column ") + column->name + " has no header");
    unsigned char pointer[MDB_MEMO_OVERHEAD];
    std::memcpy(pointer, m_mdb->pg_buf + field.start, sizeof pointer);
    const quint32 header = quint32(mdb_get_int32(pointer, 0));
    const quint32 length = header & kValueLengthMask;
    if (length > kLongestValue)
        fail(Exit::Damaged, std::string("column ") + column->name + " declares a value of " + std::to_string(length)
                                + " bytes");
    QByteArray value;
    value.reserve(qsizetype(length));
    // mdb_ole_read copies each piece to the column's bound buffer and reads an in-row value
    // where the row was cracked.
    void *bound = column->bind_ptr;
    column->bind_ptr = m_chunk.data();
    column->cur_value_start = field.start;
    column->cur_value_len = field.siz;
    size_t piece = mdb_ole_read(m_mdb, column, pointer, m_chunk.size());
    if (piece > m_chunk.size())
        fail(Exit::Damaged, std::string("a piece of a long value of column ") + column->name + " is too long");
    value.append(m_chunk.data(), qsizetype(piece));
    if (!(header & (kValueInRow | kValueOnOnePage))) {
        // Each piece has at least one byte, so a chain that loops ends here too.
        while (quint32(value.size()) < length && (piece = mdb_ole_read_next(m_mdb, column, pointer)) > 0) {
            if (piece > m_chunk.size())
                fail(Exit::Damaged, std::string("a piece of a long value of column ") + column->name + " is too long");
            value.append(m_chunk.data(), qsizetype(piece));
        }
    }
    column->bind_ptr = bound;
    checkPages("a long value");
    if (quint32(value.size()) < length)
        fail(Exit::Damaged, std::string("a long value of column ") + column->name + " ends after "
                                + std::to_string(value.size()) + " of its " + std::to_string(length) + " bytes");
    value.truncate(qsizetype(length));
    return value;
}

// Jet 3 text in the file's code page, Jet 4 text in UCS-2 (compressed or not), to Unicode.
QString JetReader::text(const void *bytes, size_t length)
{
    if (length == 0)
        return QString(QLatin1String(""));
    m_decoded.resize(length * 4 + 16);
    const int decoded = mdb_unicode2ascii(m_mdb, static_cast<const char *>(bytes), length, m_decoded.data(),
                                          m_decoded.size() - 1);
    return QString::fromUtf8(m_decoded.data(), decoded);
}
