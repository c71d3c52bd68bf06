#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

// One animal record (a row of Identites). Fields that may be NULL are optionals.
struct Record
{
    qint64 refFiche = 0;
    QString numeroBague;
    QString sexe; // "Male", "Femelle", "?" or empty
    QString variete;
    QString souche;
    QString photographie;
    std::optional<int> jourNaissance;
    std::optional<int> moisNaissance;
    std::optional<int> anneeNaissance;
    std::optional<bool> vivant;
    std::optional<bool> vente;
    std::optional<bool> consomation;
    QVariant refPharmacie;
    QString memo; // MemoIdentites

    bool operator==(const Record &) const = default;
};

// The 13 characteristic values of a record (Liaisons.Car1..Car13), index 0 = Car1.
struct CharacteristicValues
{
    bool hasRow = false; // a Liaisons row exists
    std::array<QString, 13> values;
};
