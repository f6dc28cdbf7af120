#pragma once

#include <QWidget>

class QLabel;

// The connection page: covers the window below its top strip while no
// supported keyboard is connected, and tells how to connect one.
class ViewConnect : public QWidget
{
public:
    explicit ViewConnect(QWidget* parent = nullptr);
    ~ViewConnect() override;

    // The default texts (UI texts 1201, 1202 and 1203).
    void resetLanguage();
    // The texts shown while an arriving keyboard is being opened; the second
    // line wraps over the room of both lines.
    void setConnecting();
    // The texts shown while a supported keyboard is plugged in but this user
    // may not open it.
    void setAccessMissing();

    QString titleText() const;
    QString secondLineText() const;
    QString thirdLineText() const;

private:
    void useTwoLines();

    QLabel* m_background = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_line2 = nullptr;
    QLabel* m_line3 = nullptr;
};
