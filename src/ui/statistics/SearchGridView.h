#pragma once

#include <QTableView>

class SearchGridModel;

// The read-only grid of a search's records (ring, sex, variety, the 13 characteristics).
// Its columns fit their captions and values, and it asks for the width that shows them all,
// so a screen opens wide enough to compare every characteristic; when records loaded later
// need wider columns, its child window grows within the main window. Beyond that it scrolls.
class SearchGridView : public QTableView
{
    Q_OBJECT
public:
    SearchGridView(const QString &name, SearchGridModel *model, QWidget *parent);

    // The other grid keeps the same column widths and scrolls sideways with this one, so that a
    // characteristic stands at the same place in both.
    void pairWith(SearchGridView *other);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns();
    void measureValues();
    int contentWidth(int column) const;
    void widenWindow();

    SearchGridModel *m_model;
    SearchGridView *m_partner = nullptr;
    // The widest value of each column, once measured while shown; empty until then.
    QList<int> m_valueWidths;
};
