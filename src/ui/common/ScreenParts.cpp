#include "common/ScreenParts.h"

#include <QLabel>
#include <QPushButton>

namespace ScreenParts {

QLabel *title(QWidget *parent, const QString &text, int pointGrowth)
{
    QLabel *label = fixedCaption(text, parent);
    label->setObjectName(QStringLiteral("lblTitre"));
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + pointGrowth);
    label->setFont(font);
    return label;
}

QLabel *fixedCaption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("Tag", QStringLiteral("0"));
    return label;
}

QPushButton *closeCross(QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("X"), parent);
    button->setObjectName(QStringLiteral("cmdCroix"));
    button->setFixedSize(26, 24);
    button->setAutoDefault(false);
    return button;
}

} // namespace ScreenParts
