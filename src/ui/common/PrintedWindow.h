#pragma once

#include <QPicture>

class QPainter;
class QWidget;

// A window printed as it shows itself: its contents kept as a picture, so that texts stay
// texts on paper and in a PDF, then drawn as large as the page allows.
namespace PrintedWindow {

// The widget and its visible children as drawn on screen.
QPicture picture(QWidget *widget);
// Draws the picture from the top left of the painter's page, scaled to the page with its
// proportions kept.
void fitToPage(QPainter &painter, const QPicture &picture);

} // namespace PrintedWindow
