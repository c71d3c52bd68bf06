/*
 * Declares a record as the product of a couple. It resolves the male, female and child ring
 * numbers to single records, the pair to a single couple and the year to a single mating, and
 * returns the Outcome of the first step that fails. Ambiguous matches are reported through notify
 * and then treated as not found.
 */
#include "records/ProductDeclaration.h"

qint64 ProductDeclaration::onlyRecord(const QString &ring)
{
    const QList<Record> found = m_records.recordsWithRing(ring);
    if (found.size() == 1)
        return found.first().refFiche;
    if (found.size() > 1)
        notify(Notice::SeveralRecords);
    return 0;
}

qint64 ProductDeclaration::onlyCouple(qint64 male, qint64 female)
{
    const QList<qint64> refs = m_couples.couplesOf(male, female);
    if (refs.size() == 1)
        return refs.first();
    if (refs.size() > 1)
        notify(Notice::SeveralCouples);
    return 0;
}

ProductDeclaration::Outcome ProductDeclaration::declare(const Request &request, const SaveRecord &saveRecord,
                                                        const ChooseMating &chooseMating)
{
    const qint64 male = onlyRecord(request.maleRing);
    const qint64 female = onlyRecord(request.femaleRing);
    const qint64 couple = onlyCouple(male, female);
    if (couple == 0)
        return Outcome::NoCouple;

    // The record is saved before the child is looked up, so that the lookup below sees the saved
    // record.
    if (!saveRecord || !saveRecord())
        return Outcome::RecordNotSaved;

    const qint64 child = onlyRecord(request.childRing);
    if (child != 0 && m_records.isProduct(child))
        return Outcome::AlreadyProduct;

    const QList<qint64> matings = m_couples.matingKeys(couple, request.year);
    if (matings.isEmpty())
        return Outcome::NoMatingThatYear;
    // The mating test comes before the missing-child test, so a year without any mating is
    // reported even when the child is unknown.
    if (child == 0)
        return Outcome::RecordMissing;
    qint64 mating = 0;
    if (matings.size() == 1) {
        mating = matings.first();
    } else {
        // Several matings end as MatingNotChosen when there is no chooser, or when it returns
        // nullopt or 0.
        if (chooseMating)
            mating = chooseMating(couple, request.year).value_or(0);
        if (mating == 0)
            return Outcome::MatingNotChosen;
    }
    m_records.addProduct(child, couple, mating);
    return Outcome::Declared;
}
