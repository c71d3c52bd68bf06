#pragma once

// libmdb's header, included the one way C++ accepts it: mdbtools.h includes glib.h inside its
// extern "C" block, where glib's C++ templates are refused, so glib comes first.
#include <glib.h>
#include <iconv.h>
#include <mdbtools.h>
