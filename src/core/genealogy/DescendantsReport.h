#pragma once

#include "core/printing/Report.h"

class DescendantStore;

// The descendants of a record on paper: each mating on a bold line (year, date, aviary, box,
// male and female), then its products one per line.
namespace DescendantsReport {

Report build(const DescendantStore &store, const QString &ring, const QString &breed);

} // namespace DescendantsReport
