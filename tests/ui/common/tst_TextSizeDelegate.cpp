#include "core/common/TextTableModel.h"
#include "ui/common/TextSizeDelegate.h"

#include "support/TestMain.h"
#include <QTableView>

#include <QtTest>

// The sizes the delegate remembers are the ones the usual delegate measures, for the font the
// view has now.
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
};

NIDAREL_TEST_MAIN(tst_TextSizeDelegate)
#include "tst_TextSizeDelegate.moc"
