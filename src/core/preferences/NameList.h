#pragma once

#include <QString>

// One of the name lists a breeder edits: a table, its name field, an optional number
// field (prize points, aviary boxes) and, for characteristic values, the characteristic.
// Table and field names come only from the constants below, never from user input.
struct NameList
{
    QString table;
    QString nameField;
    QString extraField;     // empty when the list has none
    int characteristic = 0; // 1..13 for Caracteristiques, else 0
    QString keyField;       // the table's key, so an entry is edited by key, not by name

    static NameList strains()
    {
        return {QStringLiteral("Souches"), QStringLiteral("nomSouche"), {}, 0, QStringLiteral("refSouche")};
    }
    static NameList varieties()
    {
        return {QStringLiteral("Varietes"), QStringLiteral("nomVariete"), {}, 0, QStringLiteral("refVariete")};
    }
    static NameList exhibitions()
    {
        return {QStringLiteral("Expositions"), QStringLiteral("nomExpo"), {}, 0, QStringLiteral("refExpo")};
    }
    static NameList championships()
    {
        return {QStringLiteral("Championats"), QStringLiteral("nomChampionat"), {}, 0, QStringLiteral("refChampionat")};
    }
    static NameList prizes()
    {
        return {QStringLiteral("Prix"), QStringLiteral("nomPrix"), QStringLiteral("equivPoints"), 0,
                QStringLiteral("refPrix")};
    }
    static NameList aviaries()
    {
        return {QStringLiteral("Volieres"), QStringLiteral("nomVoliere"), QStringLiteral("nombreMaxCase"), 0,
                QStringLiteral("refVoliere")};
    }
    static NameList characteristicValues(int n)
    {
        return {QStringLiteral("Caracteristiques"), QStringLiteral("nomCaracteristique"), QString(), n,
                QStringLiteral("refCaracteristique")};
    }

    bool hasExtra() const { return !extraField.isEmpty(); }
    // Aviaries count whole boxes; prize points may have decimals.
    bool extraIsWhole() const { return extraField == QLatin1String("nombreMaxCase"); }
};
