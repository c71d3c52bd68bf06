#pragma once

#include <QHash>
#include <QList>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

// Father and mother of each bird, as the product links give them; 0 for a parent that is not
// known. A bird missing from the map has no known parents.
using ParentMap = QHash<qint64, std::pair<qint64, qint64>>;

// Wright's coefficient of inbreeding, computed exactly by the recursive tabular method of
// kinship coefficients (Emik & Terrill 1949; Falconer & Mackay, "Introduction to
// Quantitative Genetics", 4th ed., ch. 5): the coefficient of a bird is the kinship of its
// parents, and
//     f(a, a) = (1 + F(a)) / 2
//     f(a, b) = (f(father(a), b) + f(mother(a), b)) / 2   when a is not an ancestor of b,
// every pair kept once computed. "Not an ancestor" is decided by rank: a bird ranks above
// all its ancestors, so the higher-ranked of two different birds is expanded.
//
// Generations are counted from the bird whose coefficient is asked (its parents are the
// first); ancestors further back than the limit count as unknown, as on a printed pedigree of
// that many generations. A parent link that would make a bird its own ancestor is cut when the
// ranks are worked out, and every step of the recursion goes one generation back, so a loop in
// the records never hangs the calculation. The ranks are worked out from the birds asked about
// first, father before mother, so that a loop is cut where a pedigree of such a bird stops it:
// at the link back to a bird already below on the way up, whatever the order of the map.
class Kinship
{
public:
    static constexpr int kDefaultGenerations = 10;

    // One common ancestor of the two parents and the part of the coefficient that comes
    // through it (the sum of the parts is the coefficient).
    struct Share
    {
        qint64 refFiche = 0;
        double contribution = 0;
    };

    // subjects: the birds (or the parents of the products) whose coefficients will be asked.
    explicit Kinship(const ParentMap &parents, int generations = kDefaultGenerations,
                     const QList<qint64> &subjects = {});

    // Coefficient of the product of this father and mother (a fraction: 0.0625 for 6.25 %).
    double ofProduct(qint64 father, qint64 mother);
    // Coefficient of a bird from its own known parents.
    double ofBird(qint64 bird);
    // Coefficients of the products of one bird with each of many partners. The bird's own
    // ancestry is worked out once; a partner that is not among its ancestors is expanded alone
    // (f(bird, c) = (f(bird, father(c)) + f(bird, mother(c))) / 2), each partial sum kept for
    // the partners that share ancestors.
    QList<double> ofProducts(qint64 bird, const QList<qint64> &partners);
    // The common ancestors behind ofProduct, largest part first.
    QList<Share> sharesOfProduct(qint64 father, qint64 mother);
    QList<Share> sharesOfBird(qint64 bird);

private:
    using Parts = QHash<int, double>; // common ancestor (index) to its part

    // Values kept by the packed key of a pair: open addressing in two flat arrays, since the
    // recursion looks a pair up far more often than it adds one.
    template <class Value> class PairMemo
    {
    public:
        const Value *find(quint64 key) const;
        void insert(quint64 key, Value value);

    private:
        static constexpr quint64 kFree = ~quint64(0); // no pair packs to it
        static constexpr int kFirstShift = 64 - 10;   // 1024 slots at first
        size_t slotOf(quint64 key) const;
        std::vector<quint64> m_keys;
        std::vector<Value> m_values;
        size_t m_count = 0;
        int m_shift = kFirstShift; // 64 less the bits of a slot number
    };

    int indexOf(qint64 key) const { return m_index.value(key, -1); }
    // Generations known above a bird when r are allowed: a bird's rank is the longest line of
    // known ancestors above it, so a limit beyond it cuts nothing and is the same as its rank.
    // Memo keys then stay the same whatever the way a bird was reached.
    int known(int bird, int r) const { return std::min(r, m_rank[size_t(bird)]); }
    void rank(const QList<qint64> &subjects);
    double kin(int a, int ra, int b, int rb);
    Parts parts(int a, int ra, int b, int rb);
    // The pair in a fixed order and which of the two the recursion expands.
    struct Step
    {
        int x, rx, y, ry;
        quint64 key;
    };
    Step step(int a, int ra, int b, int rb) const;
    // A bird and its ancestors within r generations, as bits of a small signature: two birds
    // whose signatures share no bit share no ancestor there, so their kinship is 0 without
    // going up their lines. (Sharing a bit proves nothing; the recursion then decides.)
    using Signature = std::array<quint64, 8>;
    // Where the signature of the bird with r generations is kept in m_signatures, worked out
    // on first asking.
    size_t signature(int bird, int r);
    bool surelyUnrelated(int a, int ra, int b, int rb);
    QList<Share> sorted(const Parts &parts) const;

    int m_generations;
    QHash<qint64, int> m_index;
    std::vector<qint64> m_keys;
    std::vector<int> m_father, m_mother, m_rank; // -1: unknown parent
    std::vector<quint32> m_signatureAt; // by bird and generations known: 1 + place in m_signatures, 0 until worked out
    std::vector<Signature> m_signatures; // only those worked out
    PairMemo<double> m_memo;
    PairMemo<Parts> m_partsMemo;
};
