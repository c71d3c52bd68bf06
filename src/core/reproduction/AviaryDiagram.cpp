/*
 * Builds the printable diagram from two reads done once in the constructor: the aviary's matings
 * for the year, put in box order, and every product of that aviary and year. page() then cuts the
 * sorted matings into runs of FramesPerPage and gives each frame the products whose
 * refDetailAccouplement equals the mating's refLiaisonCouple. Nothing is read again after
 * construction, so a diagram shows the data as it stood when it was built.
 */
#include "core/reproduction/AviaryDiagram.h"

#include <algorithm>

namespace {
QString yearText(const std::optional<int> &year)
{
    // An unknown birth year gives an empty text rather than "0".
    return year ? QString::number(*year) : QString();
}
} // namespace

AviaryDiagram::AviaryDiagram(const BreedingBookStore &store, qint64 refVoliere, const QString &year)
    : m_matings(store.matings(refVoliere, year)), m_products(store.products(refVoliere, year))
{
    // Box order; a box's matings keep their storage order.
    std::stable_sort(m_matings.begin(), m_matings.end(),
                     [](const auto &a, const auto &b) { return a.numeroCase < b.numeroCase; });
}

int AviaryDiagram::pageCount() const
{
    // Rounds up: with eight frames a page, 17 matings give (17 + 7) / 8 = 3 pages, and no matings
    // give 0.
    return int((m_matings.size() + FramesPerPage - 1) / FramesPerPage);
}

QList<AviaryDiagram::Frame> AviaryDiagram::page(int n) const
{
    QList<Frame> frames;
    // Page n starts at index (n - 1) * 8, so page 2 starts at the ninth mating; n below 1 and
    // pages past the end return no frames.
    const qsizetype first = qsizetype(n - 1) * FramesPerPage;
    if (n < 1 || first >= m_matings.size())
        return frames;
    const qsizetype last = std::min<qsizetype>(first + FramesPerPage, m_matings.size());
    for (qsizetype i = first; i < last; ++i) {
        const BreedingBookStore::Mating &m = m_matings[i];
        Frame frame;
        frame.refLiaisonCouple = m.refLiaisonCouple;
        frame.caption = QStringLiteral("Case ") + QString::number(m.numeroCase);
        // Compared with the frame just before only, so a third couple of a box has no " BIS".
        if (!frames.isEmpty() && frames.last().caption == frame.caption)
            frame.caption += QStringLiteral(" BIS");
        frame.maleVariety = m.maleVariety;
        frame.maleRing = m.maleRing;
        frame.maleBorn = yearText(m.maleBirthYear);
        frame.femaleVariety = m.femaleVariety;
        frame.femaleRing = m.femaleRing;
        frame.femaleBorn = yearText(m.femaleBirthYear);
        // Every frame scans the whole product list, so products are matched by key and not by box.
        for (const BreedingBookStore::Product &p : m_products)
            if (p.refDetailAccouplement == m.refLiaisonCouple)
                frame.products << p.ring + QStringLiteral("   ") + p.variety + QStringLiteral("    ") + p.sex;
        frames << frame;
    }
    return frames;
}
