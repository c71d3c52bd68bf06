#pragma once

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// A printout that can be drawn a page at a time: a preview lays it out for its printer's page
// and draws only the pages it shows; printing draws them all.
class PagedDocument
{
public:
    virtual ~PagedDocument() = default;

    // The page orientation it is drawn for; a preview opens on it.
    virtual QPageLayout::Orientation orientation() const = 0;
    // Lays it out for the device's page (size, orientation, resolution), as far as counting its
    // pages needs, and answers that count. The device must outlive the layout.
    virtual int layOut(QPagedPaintDevice &device) = 0;
    // Draws one page of the last layout (from 0) with a painter whose device has the layout
    // device's resolution, the top left corner of the device's paintable area at the origin.
    virtual void paintPage(QPainter &painter, int index) const = 0;
    // Prints every page on the device, laid out for it.
    virtual void print(QPagedPaintDevice &device) const = 0;
};
