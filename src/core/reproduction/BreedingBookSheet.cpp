/*
 * Holds one breeding-book page: aviary, year, half-year, first box, and five rows whose boxes
 * follow m_firstBox. The expected order is to set the aviary, year and delay and move with the
 * paging calls. Then RafraichiFeuille rebuilds the rows and reads the year's matings, and
 * RafraichitToutesLesCases or selectCouple fills the month cells. Paging only moves m_firstBox,
 * and the rows follow it only after RafraichiFeuille. fillRows reads only the layings and products
 * of the refilled rows' box range.
 */
#include "core/reproduction/BreedingBookSheet.h"

#include "core/reproduction/HatchingDate.h"

namespace {
const QString kHatchingLine = QStringLiteral("Eclosion le ");
}

BreedingBookSheet::BreedingBookSheet(BreedingBookStore store) : m_store(std::move(store))
{
    // Before any refresh, the rows show boxes 1 to 5.
    for (int r = 0; r < Rows; ++r)
        m_rows[r].box = 1 + r;
}

QStringList BreedingBookSheet::monthNames(int half)
{
    if (half == 2)
        return {QStringLiteral("Juillet"), QStringLiteral("Aout"),     QStringLiteral("Septembre"),
                QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre")};
    return {QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),
            QStringLiteral("Avril"),   QStringLiteral("Mai"),     QStringLiteral("Juin")};
}

QString BreedingBookSheet::coupleLine(const BreedingBookStore::Mating &mating)
{
    return mating.maleRing + QString(13, QLatin1Char(' ')) + mating.femaleRing;
}

void BreedingBookSheet::setAviary(qint64 refVoliere, int boxCount)
{
    m_aviary = refVoliere;
    m_boxCount = boxCount;
}

bool BreedingBookSheet::previousPage()
{
    if (m_firstBox <= 1)
        return false;
    // Goes back five boxes but never below box 1.
    m_firstBox = qMax(1, m_firstBox - Rows);
    return true;
}

bool BreedingBookSheet::nextPage()
{
    // Refuses when the page already reaches m_boxCount. With 12 boxes, first box 6 moves to 11,
    // and first box 11 (11 + 4 = 15 >= 12) stays.
    if (m_firstBox + Rows - 1 >= m_boxCount)
        return false;
    m_firstBox += Rows;
    return true;
}

void BreedingBookSheet::goToBox(int n)
{
    if (n < 1)
        return;
    // Aligns to a page start: box 7 gives 5 * (6 / 5) + 1 = 6, so the page shows boxes 6 to 10.
    m_firstBox = Rows * ((n - 1) / Rows) + 1;
}

void BreedingBookSheet::RafraichiFeuille(int half)
{
    // Any half other than 2 is taken as the first half.
    m_half = half == 2 ? 2 : 1;
    const int monthShift = m_half == 2 ? 6 : 0;
    for (int r = 0; r < Rows; ++r) {
        Row &row = m_rows[r];
        row.box = m_firstBox + r;
        row.couples.clear();
        row.selected = -1;
        row.maleVariety.clear();
        row.femaleVariety.clear();
        for (int m = 0; m < Months; ++m) {
            // Cells hold calendar months, so in the second half the first cell is month 7.
            row.cells[m] = Cell{row.box, m + 1 + monthShift, {}, false};
        }
    }

    // Reads every mating of the aviary and year but keeps only those whose box is on this page;
    // m_matingCount still counts them all.
    const QList<BreedingBookStore::Mating> matings = m_store.matings(m_aviary, m_year);
    m_matingCount = int(matings.size());
    for (const BreedingBookStore::Mating &mating : matings) {
        const int r = rowOfBox(mating.numeroCase);
        if (r < 0)
            continue;
        Row &row = m_rows[r];
        row.couples << mating;
        // With several couples in a box, the labels show the last one's varieties.
        row.maleVariety = mating.maleVariety;
        row.femaleVariety = mating.femaleVariety;
    }
}

void BreedingBookSheet::RafraichitToutesLesCases()
{
    // Only rows with no chosen couple get their first one; a couple picked with selectCouple is
    // kept.
    for (Row &row : m_rows)
        if (row.selected < 0 && !row.couples.isEmpty())
            row.selected = 0;
    fillRows(0, Rows - 1);
}

void BreedingBookSheet::selectCouple(int r, int index)
{
    if (r < 0 || r >= Rows)
        return;
    Row &row = m_rows[r];
    // An index out of range falls back to the first couple, or to -1 when the row has none.
    if (index < 0 || index >= row.couples.size())
        index = row.couples.isEmpty() ? -1 : 0;
    row.selected = index;
    fillRows(r, r);
}

int BreedingBookSheet::rowOfBox(int box) const
{
    const int r = box - m_firstBox;
    return r >= 0 && r < Rows ? r : -1;
}

QString BreedingBookSheet::TrouveParentsParCases(int sexe, int box)
{
    const int r = rowOfBox(box);
    if (r < 0)
        return {};
    Row &row = m_rows[r];
    if (row.couples.isEmpty())
        return {};
    // Asking for a parent selects the first couple when none was chosen, without refilling the
    // cells.
    if (row.selected < 0)
        row.selected = 0;
    const BreedingBookStore::Mating &couple = row.couples[row.selected];
    return sexe == 1 ? couple.maleRing : couple.femaleRing;
}

void BreedingBookSheet::fillRows(int firstRow, int lastRow)
{
    // Only the rows being refilled are cleared, so selectCouple leaves the other rows' cells
    // untouched.
    for (int r = firstRow; r <= lastRow; ++r)
        for (Cell &cell : m_rows[r].cells) {
            cell.lines.clear();
            cell.hatching = false;
        }

    // Expects RafraichiFeuille to have run since the last paging call, because the rows' box
    // numbers must agree with m_firstBox, which rowOfBox uses.
    const int firstBox = m_rows[firstRow].box;
    const int lastBox = m_rows[lastRow].box;
    // A year that is not a number becomes 0, and then no hatching matches it.
    const int year = m_year.trimmed().toInt();
    const int monthShift = m_half == 2 ? 6 : 0;
    // Maps a box and a calendar month to a cell of the refilled rows, or to nullptr when the box
    // is outside them or the month belongs to the other half.
    const auto cellOf = [&](int box, int month) -> Cell * {
        const int r = rowOfBox(box);
        if (r < firstRow || r > lastRow || month < 1 + monthShift || month > Months + monthShift)
            return nullptr;
        return &m_rows[r].cells[month - 1 - monthShift];
    };

    // Hatchings first: every couple of the box contributes, whatever the row's couple.
    for (const BreedingBookStore::PendingLaying &laying : m_store.pendingLayings(m_aviary, m_year, firstBox, lastBox)) {
        if (!laying.datePonte.isValid())
            continue;
        // The expected hatching date is derived from the laying date and the delay set by
        // setDelay.
        const QDate hatching = HatchingDate::expected(laying.datePonte, m_delay);
        // Layings of the previous year are also read, so a late laying can hatch in this year;
        // hatchings that fall outside the displayed year are dropped.
        if (hatching.year() != year)
            continue;
        if (Cell *cell = cellOf(laying.numeroCase, hatching.month())) {
            cell->lines << kHatchingLine + QString::number(hatching.day());
            cell->hatching = true;
        }
    }

    // Then the products of each row's couple.
    for (const BreedingBookStore::Product &product : m_store.products(m_aviary, m_year, firstBox, lastBox)) {
        const int r = rowOfBox(product.numeroCase);
        // A product without a birth month has no cell to go in.
        if (r < 0 || !product.birthMonth)
            continue;
        const BreedingBookStore::Mating *couple = m_rows[r].couple();
        // Only the products of the row's selected couple are shown; with no couple selected, the
        // comparison is against 0.
        if (product.refCouple != (couple ? couple->refCouple : 0))
            continue;
        if (Cell *cell = cellOf(product.numeroCase, *product.birthMonth))
            cell->lines << product.ring;
    }
}
