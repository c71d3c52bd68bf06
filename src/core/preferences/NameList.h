#pragma once

#include <QString>

// One of the name lists a breeder edits: a table, its name field, an optional number
// field (prize points, aviary boxes) and, for characteristic values, the characteristic.
// Table and field names come only from the constants below, never from user input.
struct NameList
{
    QString table;
    QString nameField;
    QString extraField;    // empty when the list has none
    int characteristic = 0; // 1..13 for Caracteristiques, else 0

    static NameList strains() { return {QStringLiteral("Souches"), QStringLiteral("nomSouche")}; }
    static NameList varieties() { return {QStringLiteral("Varietes"), QStringLiteral("nomVariete")}; }
    static NameList exhibitions() { return {QStringLiteral("Expositions"), QStringLiteral("nomExpo")}; }
    static NameList championships() { return {QStringLiteral("Championats"), QStringLiteral("nomChampionat")}; }
    static NameList prizes() { return {QStringLiteral("Prix"), QStringLiteral("nomPrix"), QStringLiteral("equivPoints")}; }
    static NameList aviaries()
    {
        return {QStringLiteral("Volieres"), QStringLiteral("nomVoliere"), QStringLiteral("nombreMaxCase")};
    }
    static NameList characteristicValues(int n)
    {
        return {QStringLiteral("Caracteristiques"), QStringLiteral("nomCaracteristique"), QString(), n};
    }
};
