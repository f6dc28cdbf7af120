#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// Percentage bar: a background with a fill over the done part.
class ProcessCtrl : public QWidget
{
    Q_OBJECT
public:
    explicit ProcessCtrl(QWidget* parent = nullptr);

    void setPixmap(QString path);
    void setProcess(int percent);
    int getProcess();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_fill;
    QPixmap m_background;
    int m_percent = 5;
};
