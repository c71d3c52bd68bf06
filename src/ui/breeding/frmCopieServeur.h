#pragma once

#include "core/breeding/BreedingCopy.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <functional>

class QLabel;
class QProgressBar;

// The progress of a breeding being copied to or from a server: the table under way, a bar and
// "Annuler" (which stops the copy and leaves the target as it was).
class frmCopieServeur : public QDialog
{
    Q_OBJECT
public:
    explicit frmCopieServeur(const QString &what, QWidget *parent = nullptr);

    // Shows the window while work copies, then hides it; work's verdict.
    Verdict run(const std::function<Verdict(BreedingCopy &)> &work);
    // "12 lignes (Identites : 10, Couples : 2)": the rows copied, table by table.
    QString copied() const;

private:
    void progressed(const QString &table, qint64 rowsDone, qint64 rowsInAll);

    BreedingCopy m_copy;
    QLabel *lblTable;
    QProgressBar *barCopie;
    QList<QPair<QString, qint64>> m_tables; // rows copied per table, in copy order
    qint64 m_done = 0;
};
