#pragma once

#include <QColor>

class QWidget;
class Session;

// Fills a screen's characteristic names, chart colours and fixed captions, recognising
// the screen by its "Tag" property: "2" record consultation, "7" hit parade, "8" chart
// settings, "12" points.
// Reloads the user labels first (creating missing preference files).
void AppliquePreferences(Session &session, QWidget *screen);

// Colour of chart slot j (1..9).
QColor chartSlotColour(int j);
