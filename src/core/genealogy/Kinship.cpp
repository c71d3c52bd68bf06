/*
 * Computes inbreeding and kinship coefficients over a parent map turned into dense arrays. The
 * constructor gives every bird an index in key order, fills the father and mother arrays and ranks
 * each bird, so the recursion knows which of two birds to expand. kin and parts walk pairs of
 * (bird, generations left) one generation back per step. Their results are memoized in
 * open-addressed tables keyed by the packed pair, and ancestor bit signatures let unrelated pairs
 * skip the walk. The public methods translate record keys to indices and start the recursion with
 * the generation limit less one, since parents are the first generation.
 */
#include "core/genealogy/Kinship.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMaxGenerations = 15; // the remaining generations fit in four bits of a key
}

// Linear probing: from the hashed slot it steps forward, wrapping with the mask, until it meets
// the key or a free slot. insert keeps the table at most half full, so a free slot is always
// reached.
template <class Value> size_t Kinship::PairMemo<Value>::slotOf(quint64 key) const
{
    // Fibonacci hashing: the top bits of the product depend on every bit of the packed key.
    const size_t mask = m_keys.size() - 1;
    // m_shift keeps exactly as many top bits as a slot number needs: 54 keeps 10 bits, 0 to 1023,
    // for the first 1024 slots.
    size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    while (m_keys[slot] != key && m_keys[slot] != kFree)
        slot = (slot + 1) & mask;
    return slot;
}

template <class Value> const Value *Kinship::PairMemo<Value>::find(quint64 key) const
{
    // Nothing has been inserted yet, so there is no array to probe.
    if (m_keys.empty())
        return nullptr;
    const size_t slot = slotOf(key);
    // The probe stops on the key or on a free slot; only the first is a hit.
    return m_keys[slot] == key ? &m_values[slot] : nullptr;
}

template <class Value> void Kinship::PairMemo<Value>::insert(quint64 key, Value value)
{
    // Grows before the table would be more than half full: with 1024 slots holding 512 pairs, the
    // 513th pair doubles it to 2048.
    if (2 * (m_count + 1) > m_keys.size()) {
        std::vector<quint64> keys(m_keys.empty() ? size_t(1) << (64 - kFirstShift) : 2 * m_keys.size(), kFree);
        std::vector<Value> values(keys.size());
        // Each doubling adds one bit to the slot number, so the shift drops by one.
        m_shift = m_keys.empty() ? kFirstShift : m_shift - 1;
        std::swap(keys, m_keys);
        std::swap(values, m_values);
        // Old pairs are placed again, since their slots depend on the new shift.
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kFree) {
                const size_t slot = slotOf(keys[i]);
                m_keys[slot] = keys[i];
                m_values[slot] = std::move(values[i]);
            }
    }
    const size_t slot = slotOf(key);
    // Only a new key raises the count; for a key already there, the value is replaced.
    if (m_keys[slot] == kFree)
        ++m_count;
    m_keys[slot] = key;
    m_values[slot] = std::move(value);
}

Kinship::Kinship(const ParentMap &parents, int generations, const QList<qint64> &subjects)
    : m_generations(std::clamp(generations, 1, kMaxGenerations))
{
    // Key 0 stands for an unknown parent and is never indexed, so indexOf gives -1 for it; a key
    // seen before keeps its first index.
    auto add = [this](qint64 key) {
        if (key == 0 || m_index.contains(key))
            return;
        m_index.insert(key, int(m_keys.size()));
        m_keys.push_back(key);
    };
    // Indexed in key order, not in the hash's order, which changes from run to run.
    QList<qint64> children = parents.keys();
    std::sort(children.begin(), children.end());
    for (qint64 child : std::as_const(children)) {
        add(child);
        add(parents.value(child).first);
        add(parents.value(child).second);
    }
    // Filled in a second pass because a parent may get its index after its child; with every index
    // fixed, the hash order no longer matters.
    m_father.assign(m_keys.size(), -1);
    m_mother.assign(m_keys.size(), -1);
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        const int child = indexOf(it.key());
        m_father[child] = indexOf(it.value().first);
        m_mother[child] = indexOf(it.value().second);
    }
    // Ranks come last, since they read, and may cut, the father and mother arrays.
    rank(subjects);
}

// Rank: one more than the higher of the parents' ranks, founders 0. Worked out depth first,
// from the subjects first; a parent still being worked out below is the bird's own descendant,
// and that link is cut.
void Kinship::rank(const QList<qint64> &subjects)
{
    const int count = int(m_keys.size());
    m_rank.assign(count, -1);
    std::vector<char> open(count, 0);
    std::vector<std::pair<int, int>> stack; // bird, parents already visited (0, 1 or 2)
    std::vector<int> starts;
    for (qint64 subject : subjects)
        if (const int i = indexOf(subject); i >= 0)
            starts.push_back(i);
    // Then every bird, so birds no subject reaches still get a rank; a bird ranked already is
    // skipped.
    for (int i = 0; i < count; ++i)
        starts.push_back(i);
    for (int start : starts) {
        if (m_rank[start] >= 0)
            continue;
        stack.push_back({start, 0});
        open[start] = 1;
        while (!stack.empty()) {
            auto &[bird, visited] = stack.back();
            if (visited < 2) {
                // A reference into m_father or m_mother, so setting it to -1 below removes the
                // link for every later calculation.
                int &parent = visited == 0 ? m_father[bird] : m_mother[bird];
                ++visited;
                if (parent < 0 || m_rank[parent] >= 0)
                    continue;
                // open marks the birds on the current path up; meeting one again means the path
                // has come round to it.
                if (open[parent]) {
                    parent = -1; // the bird would be its own ancestor
                    continue;
                }
                open[parent] = 1;
                stack.push_back({parent, 0});
                continue;
            }
            // Both parents are ranked or cut by now. Parents of ranks 0 and 2 give rank 3; no
            // known parent gives 0.
            int r = 0;
            for (int parent : {m_father[bird], m_mother[bird]})
                if (parent >= 0)
                    r = std::max(r, m_rank[parent] + 1);
            m_rank[bird] = r;
            open[bird] = 0;
            stack.pop_back();
        }
    }
}

Kinship::Step Kinship::step(int a, int ra, int b, int rb) const
{
    // Puts the pair in a fixed order, so (a, b) and (b, a) share one memo key.
    if (std::pair(a, ra) > std::pair(b, rb)) {
        std::swap(a, b);
        std::swap(ra, rb);
    }
    // The first bird and its generations go into the high bits and the second into the low ones,
    // each generation count in four bits: (3, 2, 5, 1) packs as 3<<34 | 2<<30 | 5<<4 | 1.
    const quint64 key = (quint64(a) << 34) | (quint64(ra) << 30) | (quint64(b) << 4) | quint64(rb);
    // The younger of the two is expanded: it cannot be an ancestor of the other.
    if (m_rank[b] > m_rank[a] || (m_rank[b] == m_rank[a] && b > a))
        return {b, rb, a, ra, key};
    // Otherwise a is expanded: its rank is higher, or equal with the higher index, so the choice
    // never depends on the call order.
    return {a, ra, b, rb, key};
}

size_t Kinship::signature(int bird, int r)
{
    r = known(bird, r);
    if (m_signatureAt.empty())
        m_signatureAt.resize(m_keys.size() * size_t(m_generations));
    const size_t at = size_t(bird) * size_t(m_generations) + size_t(r);
    if (m_signatureAt[at] == 0) {
        Signature s{};
        // The top nine bits of the hash pick one of the 512 bits: bit >> 6 gives the word and bit
        // & 63 the place in it.
        const quint64 bit = (quint64(bird) * 0x9E3779B97F4A7C15ull) >> 55; // 0 to 511
        s[bit >> 6] |= quint64(1) << (bit & 63);
        // With r > 0, the parents' signatures at r - 1 are merged in, each built the same way on
        // first asking, so the bits cover the bird and its ancestors within r generations.
        if (r > 0)
            for (int parent : {m_father[size_t(bird)], m_mother[size_t(bird)]})
                if (parent >= 0) {
                    // Taken only after the recursive call returns, since that call can append to
                    // m_signatures and move its elements.
                    const Signature &above = m_signatures[signature(parent, r - 1)];
                    for (size_t w = 0; w < s.size(); ++w)
                        s[w] |= above[w];
                }
        m_signatures.push_back(s);
        // Stored one higher, so that 0 keeps meaning not yet worked out.
        m_signatureAt[at] = quint32(m_signatures.size());
    }
    return m_signatureAt[at] - 1;
}

bool Kinship::surelyUnrelated(int a, int ra, int b, int rb)
{
    // Kept as a place rather than a reference: the second signature call may grow m_signatures, so
    // both references are taken after it.
    const size_t xa = signature(a, ra);
    const Signature &y = m_signatures[signature(b, rb)];
    const Signature &x = m_signatures[xa];
    for (size_t w = 0; w < x.size(); ++w)
        if (x[w] & y[w])
            return false;
    return true;
}

// Kinship of a (with ra generations still known above it) and b (rb).
double Kinship::kin(int a, int ra, int b, int rb)
{
    // An unknown parent is related to no one.
    if (a < 0 || b < 0)
        return 0;
    ra = known(a, ra);
    rb = known(b, rb);
    if (a == b) {
        const int r = std::min(ra, rb);
        // r - 1 because a's parents are one generation further back. A founder, or a bird whose
        // generations have run out, gives 0.5.
        return 0.5 * (1 + (r > 0 ? kin(m_father[a], r - 1, m_mother[a], r - 1) : 0));
    }
    const Step s = step(a, ra, b, rb);
    // Looked up before the signature test. A pair found unrelated by its signatures returns before
    // the insert, so it is never stored.
    if (const double *found = m_memo.find(s.key))
        return *found;
    if (surelyUnrelated(a, ra, b, rb))
        return 0;
    const double value =
        s.rx > 0 ? 0.5 * (kin(m_father[s.x], s.rx - 1, s.y, s.ry) + kin(m_mother[s.x], s.rx - 1, s.y, s.ry)) : 0;
    m_memo.insert(s.key, value);
    return value;
}

// The same recursion, keeping apart what each common ancestor brings.
Kinship::Parts Kinship::parts(int a, int ra, int b, int rb)
{
    if (a < 0 || b < 0)
        return {};
    ra = known(a, ra);
    rb = known(b, rb);
    if (a == b)
        return {{a, kin(a, ra, b, rb)}};
    const Step s = step(a, ra, b, rb);
    if (const Parts *found = m_partsMemo.find(s.key))
        return *found;
    if (surelyUnrelated(a, ra, b, rb))
        return {};
    Parts value;
    if (s.rx > 0) {
        for (int parent : {m_father[s.x], m_mother[s.x]}) {
            const Parts half = parts(parent, s.rx - 1, s.y, s.ry);
            for (auto it = half.cbegin(); it != half.cend(); ++it)
                value[it.key()] += 0.5 * it.value();
        }
    }
    m_partsMemo.insert(s.key, value);
    return value;
}

double Kinship::ofProduct(qint64 father, qint64 mother)
{
    // Parents are the first generation, so they keep the limit less one above them: with 10
    // generations, 9.
    const int top = m_generations - 1;
    return kin(indexOf(father), top, indexOf(mother), top);
}

double Kinship::ofBird(qint64 bird)
{
    const int b = indexOf(bird);
    const int top = m_generations - 1;
    // A bird missing from the map has coefficient 0.
    return b < 0 ? 0 : kin(m_father[b], top, m_mother[b], top);
}

QList<double> Kinship::ofProducts(qint64 bird, const QList<qint64> &partners)
{
    const int fixed = indexOf(bird);
    const int top = m_generations - 1;
    // The bird and its ancestors, through the links left after cutting loops.
    std::vector<char> ancestor(m_keys.size(), 0);
    std::vector<int> stack;
    // An unknown bird leaves the stack and the column empty, and every partner gets 0.
    if (fixed >= 0)
        stack.push_back(fixed);
    while (!stack.empty()) {
        const int b = stack.back();
        stack.pop_back();
        if (ancestor[size_t(b)])
            continue;
        ancestor[size_t(b)] = 1;
        for (int parent : {m_father[size_t(b)], m_mother[size_t(b)]})
            if (parent >= 0)
                stack.push_back(parent);
    }
    // f(bird, c) by partner side (index, generations left), NaN until worked out.
    std::vector<double> column(fixed < 0 ? 0 : m_keys.size() * size_t(m_generations), std::nan(""));
    auto withBird = [&](auto &self, int c, int rc) -> double {
        if (c < 0 || fixed < 0)
            return 0;
        // A partner in the bird's own line may be its ancestor, which the rank rule forbids
        // expanding, so kin decides the pair.
        if (ancestor[size_t(c)])
            return kin(fixed, top, c, rc);
        rc = known(c, rc);
        // The bird stays at top generations throughout, so the partner's index and generations
        // alone key the column.
        double &value = column[size_t(c) * size_t(m_generations) + size_t(rc)];
        if (std::isnan(value))
            value = rc > 0 ? 0.5 * (self(self, m_father[size_t(c)], rc - 1) + self(self, m_mother[size_t(c)], rc - 1))
                           : 0;
        return value;
    };
    QList<double> result;
    result.reserve(partners.size());
    // A partner missing from the map gets index -1 and so 0.
    for (qint64 partner : partners)
        result << withBird(withBird, indexOf(partner), top);
    return result;
}

QList<Kinship::Share> Kinship::sorted(const Parts &parts) const
{
    QList<Share> shares;
    for (auto it = parts.cbegin(); it != parts.cend(); ++it)
        if (it.value() > 0)
            shares << Share{m_keys[size_t(it.key())], it.value()};
    std::sort(shares.begin(), shares.end(), [](const Share &l, const Share &r) {
        // Largest part first; equal parts are ordered by record key.
        return l.contribution != r.contribution ? l.contribution > r.contribution : l.refFiche < r.refFiche;
    });
    return shares;
}

QList<Kinship::Share> Kinship::sharesOfProduct(qint64 father, qint64 mother)
{
    const int top = m_generations - 1;
    return sorted(parts(indexOf(father), top, indexOf(mother), top));
}

QList<Kinship::Share> Kinship::sharesOfBird(qint64 bird)
{
    const int b = indexOf(bird);
    const int top = m_generations - 1;
    return b < 0 ? QList<Share>() : sorted(parts(m_father[b], top, m_mother[b], top));
}
