#pragma once

#include "core/import/MdbStream.h"

#include <string>

// Why the file cannot be streamed: the exit code the program ends with and a short English
// detail for its standard error.
struct ReadFailure
{
    MdbStream::Exit exit;
    std::string detail;
};
