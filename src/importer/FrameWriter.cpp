#include "FrameWriter.h"

#include "ReadFailure.h"

#include <QIODevice>
#include <QtEndian>
#include <cerrno>
#include <unistd.h>

namespace {
constexpr qsizetype kFullFrame = 256 * 1024;
constexpr qint64 kLongestWaitMs = 200;
constexpr int kRowCountAt = 5; // after the frame length and its kind
} // namespace

FrameWriter::FrameWriter(int fd) : m_fd(fd)
{
    m_sinceSent.start();
}

QDataStream &FrameWriter::begin(MdbStream::Frame kind)
{
    m_frame.resize(0);
    m_frame.reserve(kFullFrame + 64 * 1024);
    m_out.emplace(&m_frame, QIODevice::WriteOnly);
    m_out->setVersion(MdbStream::kDataStreamVersion);
    *m_out << quint32(0) << quint8(kind);
    return *m_out;
}

void FrameWriter::send()
{
    m_out.reset();
    qToBigEndian(quint32(m_frame.size() - 4), m_frame.data());
    writeAll(m_frame);
    m_frame.resize(0);
    m_sinceSent.restart();
}

QDataStream &FrameWriter::row()
{
    if (!m_inRows) {
        begin(MdbStream::Frame::Rows) << quint32(0);
        m_inRows = true;
        m_rows = 0;
    }
    return *m_out;
}

void FrameWriter::endRow()
{
    ++m_rows;
    if (m_frame.size() >= kFullFrame || m_sinceSent.elapsed() >= kLongestWaitMs)
        sendRows();
}

void FrameWriter::sendRows()
{
    if (!m_inRows)
        return;
    qToBigEndian(m_rows, m_frame.data() + kRowCountAt);
    m_inRows = false;
    send();
}

void FrameWriter::writeAll(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw ReadFailure{MdbStream::Exit::OutputClosed, "the stream's reader has gone"};
        data += written;
        left -= written;
    }
}
