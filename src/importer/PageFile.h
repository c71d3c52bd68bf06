#pragma once

#include <cstdio>
#include <sys/types.h>
#include <vector>

// The Jet file as libmdb reads it: a read-only stream over the file's descriptor that refuses
// and notes every read reaching past the end. Left to itself, libmdb pads such a read with
// zeros and carries on, taking the missing pages of a truncated file for empty ones.
class PageFile
{
public:
    PageFile(int fd, off_t size, size_t pageSize);
    ~PageFile();
    PageFile(const PageFile &) = delete;
    PageFile &operator=(const PageFile &) = delete;

    // A stream for libmdb to read from; it closes it (and with it nothing of ours but the stream).
    FILE *open();

    off_t size() const { return m_size; }
    // A read asked for bytes the file does not have.
    bool readPastEnd() const { return m_pastEnd; }
    // The system refused a read (an I/O error); errno of the first one.
    int readError() const { return m_error; }

private:
    static ssize_t read(void *cookie, char *buffer, size_t size);
    static int seek(void *cookie, off64_t *offset, int whence);

    int m_fd;
    off_t m_size;
    std::vector<char> m_buffer; // one page
    off_t m_position = 0;
    bool m_pastEnd = false;
    int m_error = 0;
};
