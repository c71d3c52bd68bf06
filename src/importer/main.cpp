// nidarel-import: streams the tables of an Access (Jet 3 or Jet 4) file for Nidarel to convert.
//   nidarel-import FILE.mdb
// The stream (import/MdbStream.h) goes to the standard output; a failure ends the program with
// one of MdbStream::Exit's codes and a line on the standard error saying why. Nidarel runs it
// in its own process, so that a file that makes the reader fail cannot touch the program.
#include "FrameWriter.h"
#include "JetReader.h"
#include "ReadFailure.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    // libmdb takes these from the environment; a file must read the same wherever it comes from.
    for (const char *name : {"MDBOPTS", "MDBICONV", "MDB_JET3_CHARSET", "MDBPATH"})
        unsetenv(name);
    // A reader that goes away makes our writes fail, not kill us.
    std::signal(SIGPIPE, SIG_IGN);

    const char *path = nullptr;
    if (argc == 2 && std::strcmp(argv[1], "--") != 0)
        path = argv[1];
    else if (argc == 3 && std::strcmp(argv[1], "--") == 0)
        path = argv[2];
    if (!path || (argc == 2 && path[0] == '-')) {
        std::fputs("usage: nidarel-import FILE.mdb\n", stderr);
        return int(MdbStream::Exit::Usage);
    }

    // The stream keeps the standard output to itself: whatever a library prints there goes to
    // the standard error instead.
    const int stream = dup(STDOUT_FILENO);
    if (stream < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("nidarel-import: standard output");
        return int(MdbStream::Exit::OutputClosed);
    }
    try {
        FrameWriter out(stream);
        JetReader reader(path);
        reader.stream(out);
    } catch (const ReadFailure &failure) {
        std::fprintf(stderr, "nidarel-import: %s\n", failure.detail.c_str());
        return int(failure.exit);
    }
    return int(MdbStream::Exit::Ok);
}
