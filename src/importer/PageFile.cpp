#include "PageFile.h"

#include <cerrno>
#include <limits>
#include <unistd.h>

namespace {
// libmdb checks that a page starts before the end it is told; this end lets every read through
// so that the ones past the real end are seen here.
constexpr off64_t kToldEnd = std::numeric_limits<off64_t>::max() / 2;
} // namespace

PageFile::PageFile(int fd, off_t size, size_t pageSize) : m_fd(fd), m_size(size), m_buffer(pageSize) {}

PageFile::~PageFile() = default;

FILE *PageFile::open()
{
    cookie_io_functions_t functions{};
    functions.read = &PageFile::read;
    functions.seek = &PageFile::seek;
    FILE *stream = fopencookie(this, "r", functions);
    // A buffer of one page: libmdb reads whole pages, which then come straight from the file,
    // one read each, and never with a read-ahead past the end. (Unbuffered, the C library
    // would ask for them a byte at a time; with a buffer of its own choosing, it reads ahead.)
    if (stream)
        setvbuf(stream, m_buffer.data(), _IOFBF, m_buffer.size());
    return stream;
}

ssize_t PageFile::read(void *cookie, char *buffer, size_t size)
{
    auto *self = static_cast<PageFile *>(cookie);
    if (size == 0)
        return 0;
    // Refused, not padded: libmdb then takes its paths for a page it cannot read, instead of
    // reading zeros as a page.
    if (self->m_position >= self->m_size || off_t(size) > self->m_size - self->m_position) {
        self->m_pastEnd = true;
        errno = EIO;
        return -1;
    }
    size_t done = 0;
    while (done < size) {
        const ssize_t got = pread(self->m_fd, buffer + done, size - done, self->m_position);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (!self->m_error)
                self->m_error = got < 0 ? errno : EIO;
            return -1;
        }
        done += size_t(got);
        self->m_position += got;
    }
    return ssize_t(done);
}

int PageFile::seek(void *cookie, off64_t *offset, int whence)
{
    auto *self = static_cast<PageFile *>(cookie);
    off64_t target = 0;
    switch (whence) {
    case SEEK_SET:
        target = *offset;
        break;
    case SEEK_CUR:
        target = self->m_position + *offset;
        break;
    case SEEK_END:
        target = kToldEnd + *offset;
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    if (target < 0) {
        errno = EINVAL;
        return -1;
    }
    self->m_position = target;
    *offset = target;
    return 0;
}
