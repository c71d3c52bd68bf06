#pragma once

#include "core/care/CareStore.h"

#include <QAbstractTableModel>
#include <QDate>

#include <optional>

// The follow-up grid of running individual or collective treatments. With "today only", the
// treatments due today fill the top rows and the rows left over stay blank, one per running
// treatment. The collective grid's first column holds the hidden treatment key.
class TreatmentFollowUpModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Kind { Individual, Collective };

    explicit TreatmentFollowUpModel(Kind kind, QObject *parent = nullptr);

    // Replaces the rows: every treatment read, or only those due today.
    void setTreatments(const QList<Treatment> &treatments, bool todayOnly, const QDate &today);
    // The treatment shown on a row; nullptr on a blank row.
    const Treatment *treatmentAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "Tout les 15 Jours", "Tout les 2 Mois", empty for any other unit.
    static QString periodicityText(const QString &code);

private:
    // What a shown row's cells say, worked out once when the rows are set: the grid asks for
    // each cell many times (to size its columns, to paint).
    struct Cells
    {
        QString period, next, last;
        std::optional<QDate> nextDate, lastDate;
    };

    Kind m_kind;
    QList<Treatment> m_shown;
    QList<Cells> m_cells;
    int m_rows = 0;
};
