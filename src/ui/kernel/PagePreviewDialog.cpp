/*
 * Builds the preview dialog: the printer takes the document's orientation, then a PagePreview is
 * made on that printer, with a tool bar above it. Three local lambdas make the actions: add
 * connects an action to a slot, checkable also puts it in an exclusive group, and arrow also gives
 * it an icon only. The page field and the page count label follow the preview through
 * previewChanged and showPosition. Page setup and printing act on the same printer the preview
 * lays out for.
 */
#include "ui/kernel/PagePreviewDialog.h"

#include "core/printing/PagedDocument.h"
#include "ui/kernel/PagePreview.h"

#include <QAction>
#include <QActionGroup>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

PagePreviewDialog::PagePreviewDialog(QPrinter &printer, std::shared_ptr<PagedDocument> document, QWidget *parent)
    : QDialog(parent), m_printer(printer), m_document(std::move(document))
{
    setObjectName(QStringLiteral("apercuAvantImpression"));
    // Must come before the preview is made, since PagePreview lays the document out in its
    // constructor.
    m_printer.setPageOrientation(m_document->orientation());
    m_preview = new PagePreview(m_printer, m_document, this);

    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("barApercu"));
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each connection has the dialog as its context, so it ends with the dialog.
    auto add = [this](const char *name, const QString &text, auto slot) {
        QAction *action = m_bar->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Captures add by reference; these lambdas are only called inside this constructor.
    auto checkable = [&](const char *name, const QString &text, QActionGroup *group, auto slot) {
        QAction *action = add(name, text, slot);
        action->setCheckable(true);
        group->addAction(action);
        return action;
    };

    auto *zooms = new QActionGroup(this);
    checkable("actAjusterPage", QStringLiteral("Page entière"), zooms, [this] {
        m_preview->setZoom(PagePreview::Zoom::FitInView);
    })->setChecked(true);
    checkable("actAjusterLargeur", QStringLiteral("Pleine largeur"), zooms,
              [this] { m_preview->setZoom(PagePreview::Zoom::FitToWidth); });
    // An exclusive group keeps one action checked, so the zoom buttons check this hidden one to
    // uncheck both fit buttons.
    QAction *custom = new QAction(zooms); // checked by the zoom buttons, shown nowhere
    custom->setCheckable(true);
    add("actZoomAvant", QStringLiteral("Zoom +"), [this, custom] {
        m_preview->zoomIn();
        custom->setChecked(true);
    })->setToolTip(QStringLiteral("Zoom avant"));
    add("actZoomArriere", QStringLiteral("Zoom −"), [this, custom] {
        m_preview->zoomOut();
        custom->setChecked(true);
    })->setToolTip(QStringLiteral("Zoom arrière"));
    m_bar->addSeparator();

    auto *orientations = new QActionGroup(this);
    // Read after setPageOrientation above, so the checked button matches the document's
    // orientation.
    const bool landscape = m_printer.pageLayout().orientation() == QPageLayout::Landscape;
    checkable("actPortrait", QStringLiteral("Portrait"), orientations, [this] {
        m_preview->setOrientation(QPageLayout::Portrait);
    })->setChecked(!landscape);
    checkable("actPaysage", QStringLiteral("Paysage"), orientations, [this] {
        m_preview->setOrientation(QPageLayout::Landscape);
    })->setChecked(landscape);
    m_bar->addSeparator();

    // The arrows show their pictures; their texts are what a screen reader says.
    auto arrow = [&](const char *name, const QString &text, QStyle::StandardPixmap picture, auto slot) {
        QAction *action = add(name, text, slot);
        action->setIcon(style()->standardIcon(picture));
        // widgetForAction gives the button the bar made; it shows the icon alone while the bar's
        // style stays text only.
        if (auto *button = qobject_cast<QToolButton *>(m_bar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    };
    arrow("actPremierePage", QStringLiteral("Première page"), QStyle::SP_MediaSkipBackward,
          [this] { m_preview->setCurrentPage(1); });
    arrow("actPagePrecedente", QStringLiteral("Page précédente"), QStyle::SP_MediaSeekBackward,
          [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    m_page = new QLineEdit(this);
    m_page->setObjectName(QStringLiteral("txtPage"));
    m_page->setAccessibleName(QStringLiteral("Page"));
    m_page->setAlignment(Qt::AlignRight);
    m_page->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    // Only 1 to 99999 can be typed; a number above the page count is clamped by setCurrentPage.
    m_page->setValidator(new QIntValidator(1, 99999, m_page));
    // editingFinished comes on Enter or when the field loses focus.
    connect(m_page, &QLineEdit::editingFinished, this, [this] { m_preview->setCurrentPage(m_page->text().toInt()); });
    m_bar->addWidget(m_page);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblNombrePages"));
    m_bar->addWidget(m_count);
    arrow("actPageSuivante", QStringLiteral("Page suivante"), QStyle::SP_MediaSeekForward,
          [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    arrow("actDernierePage", QStringLiteral("Dernière page"), QStyle::SP_MediaSkipForward,
          [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    m_bar->addSeparator();
    add("actMiseEnPage", QStringLiteral("Mise en page…"), [this] { setUpPage(); });
    add("actImprimer", QStringLiteral("Imprimer…"), [this] { print(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    // The stretch of 1 gives the preview all the height the bar does not use; the bar is the
    // column's first item.
    column->addWidget(m_preview, 1);

    connect(m_preview, &PagePreview::previewChanged, this, &PagePreviewDialog::showPosition);
    // Fills the field and the label before any previewChanged arrives.
    showPosition();
}

void PagePreviewDialog::showPosition()
{
    m_count->setText(QStringLiteral(" / %1 ").arg(m_preview->pageCount()));
    // While the user types a page number, scrolling does not overwrite it.
    if (!m_page->hasFocus())
        m_page->setText(QString::number(m_preview->currentPage()));
}

void PagePreviewDialog::setUpPage()
{
    QPageSetupDialog setup(&m_printer, this);
    if (setup.exec() != QDialog::Accepted)
        return;
    // The new paper size or margins need a new layout; the current page is not kept here.
    m_preview->updatePreview();
    const bool landscape = m_printer.pageLayout().orientation() == QPageLayout::Landscape;
    // Page setup may have turned the page, so the matching orientation button is checked; it is
    // found by the object name given in the constructor.
    findChild<QAction *>(QLatin1String(landscape ? "actPaysage" : "actPortrait"))->setChecked(true);
}

void PagePreviewDialog::print()
{
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Prints on the printer as the print dialog left it, then closes the preview.
    m_document->print(m_printer);
    accept();
}
