#include "core/common/TextTableModel.h"
#include "ui/common/TextSizeDelegate.h"

#include "support/TestMain.h"
#include <QStandardItemModel>
#include <QTableView>

#include <QtTest>

// The sizes the delegate remembers are the ones the usual delegate measures, for the font the
// view has now; the cells it draws from the layouts it keeps are the ones the usual delegate draws.
class tst_TextSizeDelegate : public QObject
{
    Q_OBJECT

    static QList<QSize> sizes(QTableView &view, const QAbstractItemDelegate &delegate)
    {
        QList<QSize> result;
        QStyleOptionViewItem option;
        option.initFrom(&view);
        option.widget = &view;
        option.font = view.font();
        for (int r = 0; r < view.model()->rowCount(); ++r)
            result << delegate.sizeHint(option, view.model()->index(r, 0));
        return result;
    }

private slots:
    void remembersWhatTheUsualDelegateMeasures()
    {
        TextTableModel model({QStringLiteral("Texte")});
        // Repeated texts, an empty one, accents, a long one with blanks.
        model.setRows({{QStringLiteral("12/05/2024")},
                       {QStringLiteral("Vermifuge")},
                       {QStringLiteral("12/05/2024")},
                       {QString()},
                       {QStringLiteral("Tout les 15 Jours ")},
                       {QStringLiteral("Éœ")},
                       {QStringLiteral("Vermifuge")},
                       {QStringLiteral("Traitement préventif contre la coccidiose des jeunes")}});
        QTableView view;
        view.setModel(&model);
        auto *delegate = new TextSizeDelegate(&view);
        view.setItemDelegate(delegate);
        const QStyledItemDelegate usual;

        // Back to the first font after another: nothing measured in the other one is reused.
        for (int pointSize : {9, 16, 9}) {
            QFont font = view.font();
            font.setPointSize(pointSize);
            view.setFont(font);
            const QList<QSize> expected = sizes(view, usual);
            QCOMPARE(sizes(view, *delegate), expected);
            QCOMPARE(sizes(view, *delegate), expected); // the second time from what it remembers
        }
    }

    // Left, right and centred texts, short, empty, accented and too long for their column, a
    // selected row and the cell with the focus, in a grid that wraps its texts and in one that does
    // not: drawn to the pixel as the usual delegate draws them, again from what it keeps, and after
    // the columns narrow.
    void drawsWhatTheUsualDelegateDraws_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("wrapping") << true;
        QTest::newRow("one line") << false;
    }
    void drawsWhatTheUsualDelegateDraws()
    {
        QFETCH(bool, wrap);
        const QStringList texts{QStringLiteral("FR-24-0012"), QString(), QStringLiteral("Écaillé bleu œil"),
                                QStringLiteral("Traitement préventif contre la coccidiose des jeunes"),
                                QStringLiteral("12/05/2024")};
        QStandardItemModel model(int(texts.size()), 3);
        const Qt::Alignment alignments[3] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                                             Qt::AlignHCenter | Qt::AlignTop};
        for (int r = 0; r < texts.size(); ++r)
            for (int c = 0; c < 3; ++c) {
                auto *item = new QStandardItem(texts[r]);
                item->setTextAlignment(alignments[c]);
                model.setItem(r, c, item);
            }
        QTableView view;
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setWordWrap(wrap);
        view.resize(600, 200);
        for (int c = 0; c < 3; ++c)
            view.setColumnWidth(c, 170);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setFocus();
        view.setCurrentIndex(model.index(2, 1));

        auto *delegate = new TextSizeDelegate(&view);
        for (int width : {170, 60}) {
            for (int c = 0; c < 3; ++c)
                view.setColumnWidth(c, width);
            auto *usual = new QStyledItemDelegate(&view);
            view.setItemDelegate(usual);
            const QImage expected = view.grab().toImage();
            view.setItemDelegate(delegate);
            QCOMPARE(view.grab().toImage(), expected);
            QCOMPARE(view.grab().toImage(), expected); // the second time from the layouts kept
            delete usual;
        }
    }
};

NIDAREL_TEST_MAIN(tst_TextSizeDelegate)
#include "tst_TextSizeDelegate.moc"
