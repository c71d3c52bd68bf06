/*
 * Links a record to the couple's mating of its birth year. declare runs a fixed sequence: it finds
 * the couple from the parents' rings, has the caller save the record, finds the child, and picks
 * the mating. The first step that fails ends the call with its Outcome, and message() turns each
 * Outcome into the screen's text. Steps already done are not undone.
 */
#include "core/reproduction/ProductDeclaration.h"

qint64 ProductDeclaration::onlyCouple(qint64 male, qint64 female)
{
    const QList<qint64> refs = m_couples.couplesOf(male, female);
    // Only a single couple is accepted. With several, the ambiguity is reported through m_notify
    // and 0 is returned. With none, 0 is returned silently.
    if (refs.size() == 1)
        return refs.first();
    if (refs.size() > 1 && m_notify)
        m_notify(QStringLiteral("l'enregistrement est superieur a 1 et inferieur a zero"));
    return 0;
}

ProductDeclaration::Outcome ProductDeclaration::declare(const Request &request, const SaveRecord &saveRecord,
                                                        const ChooseMating &chooseMating)
{
    const qint64 male = m_records.onlyRecord(request.maleRing, m_notify);
    const qint64 female = m_records.onlyRecord(request.femaleRing, m_notify);
    const qint64 couple = onlyCouple(male, female);
    // The couple is checked before the record is saved, so NoCouple means nothing was written.
    if (couple == 0)
        return Outcome::NoCouple;

    // If no saveRecord is given, this counts as a failed save.
    if (!saveRecord || !saveRecord())
        return Outcome::RecordNotSaved;

    // The child is looked up only after the save, since the save may be what creates its record.
    const qint64 child = m_records.onlyRecord(request.childRing, m_notify);
    if (child != 0 && m_records.isProduct(child))
        return Outcome::AlreadyProduct;

    const QList<qint64> matings = m_couples.matingKeys(couple, request.year);
    if (matings.isEmpty())
        return Outcome::NoMatingThatYear;
    if (child == 0)
        return Outcome::RecordMissing;
    qint64 mating = 0;
    if (matings.size() == 1) {
        mating = matings.first();
    } else {
        // If no chooser is given, or the chooser returns nullopt or 0, the result is
        // MatingNotChosen.
        if (chooseMating)
            mating = chooseMating(couple, request.year).value_or(0);
        if (mating == 0)
            return Outcome::MatingNotChosen;
    }
    m_records.addProduct(child, couple, mating);
    return Outcome::Declared;
}

QString ProductDeclaration::message(Outcome outcome, const QString &year, const QString &ringLabel)
{
    switch (outcome) {
    case Outcome::NoCouple:
        return QStringLiteral(" Ce couple n'éxiste pas  ");
    case Outcome::RecordNotSaved:
        return QStringLiteral(" l'enregistrement n'a pu être effectué");
    case Outcome::AlreadyProduct:
        return QStringLiteral("Cette fiche a déja été déclaré par un couple de geniteur, abandon de l'enregistrement");
    case Outcome::NoMatingThatYear:
        return QStringLiteral(" Ce couple n'a aucun accouplement enregistré pour l'année ") + year +
               QStringLiteral(", la fiche a été enregistrée sans ses parents");
    case Outcome::RecordMissing:
        return QStringLiteral(" Cette fiche n'existe pas ,si vous souhaitez enregistrer ce numero de ") + ringLabel +
               QStringLiteral(" décochez l'option concernée ");
    case Outcome::MatingNotChosen:
        return QStringLiteral(
            " La fiche à été enregistrée mais les parents n'ont pas été identifiés, pour identifier les parents "
            "il vous faut cocher l'option (Cette fiche existe déjà...) en indiquant les numéros de bagues des "
            "fiches Male et Femelle puis cliquez sur enregistrer");
    case Outcome::Declared:
        break;
    }
    // Declared leaves the switch and lands on the success text.
    return QStringLiteral("Nouveau Produit enregistré");
}
