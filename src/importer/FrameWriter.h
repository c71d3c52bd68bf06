#pragma once

#include "core/import/MdbStream.h"

#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>

#include <optional>

// Writes the stream's frames on a descriptor: each frame is built in memory, then sent whole
// after its length. Rows gather in one frame until it is large or has waited long enough, so
// that the reading side sees progress at least a few times a second.
class FrameWriter
{
public:
    explicit FrameWriter(int fd);

    // A new frame of this kind; the previous one must have been sent.
    QDataStream &begin(MdbStream::Frame kind);
    void send();

    // Rows: one Rows frame collects them; call endRow() after the values of each.
    QDataStream &row();
    void endRow();
    void sendRows();

private:
    void writeAll(const QByteArray &bytes);

    int m_fd;
    QByteArray m_frame;
    std::optional<QDataStream> m_out;
    quint32 m_rows = 0;
    bool m_inRows = false;
    QElapsedTimer m_sinceSent;
};
