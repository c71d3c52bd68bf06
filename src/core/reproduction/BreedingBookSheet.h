#pragma once

#include "core/reproduction/BreedingBookStore.h"

#include <QString>
#include <QStringList>
#include <array>

// What the breeding book shows for one aviary, one year, one half-year and one page of five
// boxes: the couples of each box, and the month cells with their hatching lines and
// products. Reads a page in a bounded number of queries; the screen only draws it.
class BreedingBookSheet
{
public:
    static constexpr int Rows = 5;
    static constexpr int Months = 6;

    struct Cell
    {
        int box = 0;
        int month = 0; // 1-12
        QStringList lines;
        bool hatching = false; // holds an "Eclosion le" line: drawn green
        // "box-month", as "7-3".
        QString tag() const { return QString::number(box) + QLatin1Char('-') + QString::number(month); }
    };

    struct Row
    {
        int box = 0;
        QList<BreedingBookStore::Mating> couples;
        int selected = -1; // the row's couple, -1 when none is selected
        QString maleVariety;
        QString femaleVariety;
        std::array<Cell, Months> cells;

        // The selected couple, nullptr when none.
        const BreedingBookStore::Mating *couple() const
        {
            return selected >= 0 && selected < couples.size() ? &couples[selected] : nullptr;
        }
    };

    explicit BreedingBookSheet(BreedingBookStore store);

    // "Janvier" ... "Juin" or "Juillet" ... "Décembre".
    static QStringList monthNames(int half);
    // "male + thirteen blanks + female", the line of a couple.
    static QString coupleLine(const BreedingBookStore::Mating &mating);

    void setAviary(qint64 refVoliere, int boxCount);
    qint64 aviary() const { return m_aviary; }
    int boxCount() const { return m_boxCount; }
    void setYear(const QString &year) { m_year = year; }
    QString year() const { return m_year; }
    void setDelay(int days) { m_delay = days; }
    int half() const { return m_half; }
    int firstBox() const { return m_firstBox; }
    int matingCount() const { return m_matingCount; }
    const Row &row(int r) const { return m_rows[r]; }

    // Paging; false when the page stays as it was.
    bool previousPage();
    bool nextPage();
    // The page that holds box n.
    void goToBox(int n);

    // Month headers, cell tags and the couple lists of the page for that half-year; cells
    // emptied, no couple selected.
    void RafraichiFeuille(int half);
    // Every row's cells for its couple (the first one when none is selected).
    void RafraichitToutesLesCases();
    // A couple chosen in a row: the row's cells for it.
    void selectCouple(int r, int index);
    // The row showing that box, -1 when none.
    int rowOfBox(int box) const;
    // The male's (sexe 1) or female's (2) ring number of the couple of the row showing the
    // box, selecting the first couple when none is; empty when the row has no couple.
    QString TrouveParentsParCases(int sexe, int box);

private:
    void fillRows(int firstRow, int lastRow);

    BreedingBookStore m_store;
    qint64 m_aviary = 0;
    int m_boxCount = 0;
    QString m_year;
    int m_delay = 0;
    int m_half = 1;
    int m_firstBox = 1;
    int m_matingCount = 0;
    std::array<Row, Rows> m_rows;
};
