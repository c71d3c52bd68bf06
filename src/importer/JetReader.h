#pragma once

#include "Mdb.h"
#include "PageFile.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class FrameWriter;
class QDataStream;

// Reads a Jet 3 or Jet 4 file with libmdb, read-only, and streams its user tables: the file's
// version and code page, the catalogue, then each table's columns and rows. Everything that
// would make the file read as something it is not (a truncation, a page or row that cannot be
// read as the file declares it, a password) stops it with a ReadFailure.
class JetReader
{
public:
    explicit JetReader(std::string path);
    ~JetReader();
    JetReader(const JetReader &) = delete;
    JetReader &operator=(const JetReader &) = delete;

    void stream(FrameWriter &out);

private:
    void open();
    void refuseProtected() const;
    void readCatalog();
    void checkPages(const char *what) const;
    void streamTable(MdbTableDef *table, FrameWriter &out);
    void streamRow(MdbTableDef *table, int start, size_t size, FrameWriter &out);
    void streamRelocatedRow(MdbTableDef *table, guint32 pointer, FrameWriter &out);
    void writeValue(QDataStream &out, MdbColumn *column, const MdbField &field);
    QByteArray longValue(MdbColumn *column, const MdbField &field);
    QString text(const void *bytes, size_t length);

    std::string m_path;
    int m_fd = -1;
    off_t m_size = 0;
    int m_jet = 0;
    std::unique_ptr<PageFile> m_pages;
    MdbHandle *m_mdb = nullptr;
    std::vector<MdbTableDef *> m_tables;
    std::vector<char> m_decoded;
    std::vector<char> m_chunk;
};
