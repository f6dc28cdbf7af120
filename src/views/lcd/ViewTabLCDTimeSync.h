#pragma once

#include <QDialog>
#include <QPoint>

class MButton;
class QButtonGroup;
class QLabel;
class QRadioButton;

// The time-sync dialog: the screen's date format (Month/Day or Day/Month)
// and time format (24 or 12 hours). Modal; the LCD tab reads dataMode and
// timeMode after it has closed, however it was closed.
class ViewTabLCDTimeSync : public QDialog
{
    Q_OBJECT
public:
    explicit ViewTabLCDTimeSync(QWidget* parent = nullptr);
    ~ViewTabLCDTimeSync() override;

    void init_ui(int dataMode, int timeMode);

    int dataMode = 0;
    int timeMode = 0;

    QRadioButton* monthDayRadio() const { return m_radio_month_day; }
    QRadioButton* dayMonthRadio() const { return m_radio_day_month; }
    QRadioButton* hours24Radio() const { return m_radio_24; }
    QRadioButton* hours12Radio() const { return m_radio_12; }
    MButton* applyButton() const { return m_btn_apply; }

public slots:
    void slot_click_apply();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_drag_height = 200;
    QPoint m_drag_offset;
    bool m_dragging = false;
    QLabel* m_background = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_date_caption = nullptr;
    QButtonGroup* m_date_group = nullptr;
    QRadioButton* m_radio_month_day = nullptr;
    QRadioButton* m_radio_day_month = nullptr;
    QLabel* m_time_caption = nullptr;
    QButtonGroup* m_time_group = nullptr;
    QRadioButton* m_radio_24 = nullptr;
    QRadioButton* m_radio_12 = nullptr;
    MButton* m_btn_apply = nullptr;
};
