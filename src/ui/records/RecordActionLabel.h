#pragma once

#include <QLabel>

// A label used as a button (status pictures, photo box, "Nouvelle image"...): a click
// with the left button emits clicked().
class RecordActionLabel : public QLabel
{
    Q_OBJECT
public:
    explicit RecordActionLabel(const QString &text = {}, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
