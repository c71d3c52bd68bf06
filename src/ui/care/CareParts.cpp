#include "care/CareParts.h"

#include "common/ScreenParts.h"

#include <QLabel>
#include <QPushButton>

namespace CareParts {

QPushButton *menuButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text.trimmed());
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #1c4f8c; font-weight: bold; padding: 4px 8px; }"
                                         "QPushButton:hover { color: #c0392b; text-decoration: underline; }"));
    return button;
}

QLabel *caption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
{
    QLabel *label = ScreenParts::fixedCaption(text, parent);
    label->setObjectName(name);
    if (buddy) {
        label->setBuddy(buddy);
        buddy->setAccessibleName(text.trimmed());
    }
    return label;
}

QLabel *dataLabel(const QString &name, QWidget *parent, const QString &accessibleName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    ScreenParts::readAsValue(label, accessibleName);
    label->setMinimumWidth(40);
    return label;
}

} // namespace CareParts
