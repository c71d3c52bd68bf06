#pragma once

#include <QDialog>
#include <memory>

class PagePreview;
class PagedDocument;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;

// The print preview of a document drawn a page at a time: its pages under a tool bar to go
// from page to page, zoom, turn the page, set it up and print. It opens on the document's
// orientation; printing takes every page, on the page as the user left it.
class PagePreviewDialog : public QDialog
{
    Q_OBJECT
public:
    // The printer and the document must outlive the dialog.
    PagePreviewDialog(QPrinter &printer, std::shared_ptr<PagedDocument> document, QWidget *parent = nullptr);

    PagePreview *preview() const { return m_preview; }

private:
    void showPosition();
    void print();
    void setUpPage();

    QPrinter &m_printer;
    std::shared_ptr<PagedDocument> m_document;
    PagePreview *m_preview;
    QToolBar *m_bar;
    QLineEdit *m_page;
    QLabel *m_count;
};
